/*
 * Compiles a source in memory and decodes the filter text it would produce into a FilterRecord.
 * Every exception becomes an Error text, so nothing escapes.
 */
#include "compiler/CompileProgram.h"

#include "compiler/CompileError.h"
#include "compiler/CompileFilter.h"
#include "compiler/Diagnostic.h"
#include "filters/FilterDecoder.h"

CompiledProgram CompileToProgram(const std::string& source)
{
    CompiledProgram compiled;
    try {
        CompilerState state;
        CompileSource(state, source);
        // Through the file's text, so the program is exactly what Create would list.
        DecodeFilterProgram(FormatFilterFile("", state.InstructionLines, state.Parameters), compiled.Program);
        // Set only after decoding succeeds, so a decoder that throws leaves Ok false.
        compiled.Ok = true;
    } catch (const CompileError& error) {
        // PlaceAndReason joins the line and column with the reason in the user's words.
        compiled.Error = PlaceAndReason(error.Place(), error.Reason());
        compiled.Place = error.Place();
    } catch (const std::exception& error) {
        compiled.Error = std::string("internal compiler error: ") + error.what();
    }
    return compiled;
}
