/*
 * Runs the compiler's passes in a fixed order over one source, then writes the result as a filter
 * file or just reports whether it compiled. CompileSource resets the state and runs RunPasses,
 * which threads one MappedText through every pass so that any CompileError can be placed in the
 * user's source. An optional observer sees the text at named stages. FormatFilterFile turns the
 * instruction lines and declared parameters into item lines. CompileFilter and CheckSource turn
 * every exception into a CompileResult instead of letting it escape.
 */
#include "compiler/CompileFilter.h"

#include "files/TextFiles.h"
#include "compiler/BindNames.h"
#include "compiler/CompileError.h"
#include "compiler/DeclaredParameters.h"
#include "compiler/ExpandIfsAndFunctions.h"
#include "compiler/ExpressionForms.h"
#include "compiler/LanguageForms.h"
#include "compiler/LowerMathsCalls.h"
#include "compiler/MissingOperands.h"
#include "compiler/NormalizeSource.h"
#include "compiler/SplitExpressions.h"
#include "compiler/TextRules.h"
#include "compiler/TranslateStatements.h"
#include "filters/TextItems.h"

#include <algorithm>
#include <functional>

namespace {

// Each line is followed by "\n", the last one too. No lines give "".
std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string joined;
    for (const std::string& line : lines) joined += line + "\n";
    return joined;
}

// Splits at every comma, with no quoting. "a,,b" gives "a", "", "b", and a line with no comma
// gives one field.
std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t end; (end = line.find(',', start)) != std::string::npos; start = end + 1)
        fields.push_back(line.substr(start, end - start));
    fields.push_back(line.substr(start));
    return fields;
}

}  // namespace

namespace {

using Show = std::function<void(const char* pass, const std::string& text)>;

// The order is fixed: each pass takes the text the previous one returned. CheckNoParameterAssigned
// and CheckNoOperandMissing only throw and change nothing. TranslateStatements leaves its result
// in state.
void RunPasses(CompilerState& state, const std::string& source, const Show& show)
{
    MappedText text = NormalizeMapped(source);
    show("normalised", text);
    text = BindNames(state, text);
    show("bound", text);
    text = LowerLanguageForms(state, text);
    text = ExpandIfsAndFunctions(text);
    show("ifs and functions expanded", text);
    CheckNoParameterAssigned(state, text);
    text = LowerMathsCalls(state, text);
    show("maths calls lowered", text);
    text = LowerUnaryMinus(text);
    text = ReduceCompareSides(state, text);
    CheckNoOperandMissing(text);
    text = SplitExpressions(state, text);
    show("expressions split", text);
    TranslateStatements(state, text);
}

}  // namespace

void CompileSource(CompilerState& state, const std::string& source, const StageObserver& observe)
{
    // Clears whatever an earlier compilation left in a state the caller passes back in.
    state = CompilerState{};
    // Wraps the optional observer, so the passes can call show without testing for null.
    const Show show = [&](const char* pass, const std::string& text) {
        if (observe) observe(pass, text);
    };
    try {
        RunPasses(state, source, show);
    } catch (CompileError& error) {
        // Converts the error's offsets into a line and column and quotes the user's own text
        // before it is rethrown. The catch is by reference, so the rethrown object carries that
        // place.
        error.PlaceIn(source);
        throw;
    }
    // Runs after the passes succeed, outside the try.
    LabelParameters(state, source);
    show("instruction lines", JoinLines(state.InstructionLines));
}

std::string FormatFilterFile(const std::string& description, const std::vector<std::string>& instructionLines,
                             const std::vector<DeclaredParameter>& parameters)
{
    // A double quote would end the item early when the file is read back.
    std::string safeDescription = description;
    std::replace(safeDescription.begin(), safeDescription.end(), '"', '\'');
    std::string file = FormatItemLine({"des", safeDescription});
    for (const std::string& line : instructionLines) {
        const std::vector<std::string> fields = SplitFields(line);
        // The error is raised on the instruction line itself.
        if (fields.size() > 4) throw CompileError("an instruction of more than four fields", line);
        file += FormatItemLine(fields);
    }
    // After an "end", so a reader that takes each of their items for an empty slot never
    // runs them, and every jump lands where it did.
    if (!parameters.empty()) file += FormatItemLine({"end"});
    // For each parameter, a "param" line gives its register, smallest value, largest value,
    // default and label, in declaration order.
    for (const DeclaredParameter& p : parameters)
        file += FormatItemLine({"param", RegisterReference(p.Register), p.Min, p.Max, p.Default, p.Label});
    return file;
}

// The whole file text is built before anything is written. A compile error returns with Compiled
// false, and only a failed write returns Compiled true.
CompileResult CompileFilter(const std::string& source, const std::string& description, const std::string& path)
{
    std::string content;
    try {
        CompilerState state;
        CompileSource(state, source, nullptr);
        content = FormatFilterFile(description, state.InstructionLines, state.Parameters);
    } catch (const CompileError& error) {
        return {false, error.Reason(), false, error.Place()};
    } catch (const std::exception& error) {
        // A slip of the compiler itself must still end as a failed compilation.
        return {false, std::string("internal compiler error: ") + error.what(), false, {}};
    }
    std::string error;
    // WriteFileReplacing fills error with the reason when it fails.
    if (!WriteFileReplacing(path, content, error)) return {false, "cannot write " + path + ": " + error, true, {}};
    return {true, {}, false, {}};
}

// Runs the same compilation as CompileFilter but writes nothing and formats no file.
CompileResult CheckSource(const std::string& source)
{
    try {
        CompilerState state;
        CompileSource(state, source, nullptr);
    } catch (const CompileError& error) {
        return {false, error.Reason(), false, error.Place()};
    } catch (const std::exception& error) {
        return {false, std::string("internal compiler error: ") + error.what(), false, {}};
    }
    return {true, {}, false, {}};
}
