#pragma once
#include "compiler/CompileError.h"
#include "compiler/CompileFilter.h"
#include "compiler/NormalizeSource.h"
#include "filters/FilterDecoder.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// The text after every pass, by pass name, as compile --stages prints it.
inline std::map<std::string, std::string> StagesOf(const std::string& source)
{
    std::map<std::string, std::string> stages;
    CompilerState state;
    CompileSource(state, source, [&](const std::string& pass, const std::string& text) { stages[pass] = text; });
    return stages;
}

inline std::vector<std::string> LinesOf(const std::string& source)
{
    CompilerState state;
    CompileSource(state, source);
    return state.InstructionLines;
}

// The reason of the compile error the source gives, or "" when it compiles.
inline std::string FailureOf(const std::string& source)
{
    try {
        LinesOf(source);
    } catch (const CompileError& error) {
        return error.Reason();
    }
    return "";
}

// The file Create writes for a source (lines ended by LF), without a description.
inline std::string CompiledFileOf(const std::string& source)
{
    CompilerState state;
    CompileSource(state, UnifyLineBreaks(source));
    return FormatFilterFile("", state.InstructionLines, state.Parameters);
}

// The parameters the decoder reads back from a file; none, failing the test, when it
// refuses the file.
inline std::vector<FilterParameter> ParametersReadBack(const std::string& file)
{
    FilterRecord record;
    std::string problem;
    EXPECT_TRUE(DecodeFilterProgram(file, record, &problem)) << problem;
    return record.Parameters;
}

struct Program {
    const char* Source;
    std::vector<std::string> Lines;
};

// A program folder of its own with an empty Filters folder and no list.
struct ProgramFolder : TempFolder {
    ProgramFolder() { std::filesystem::create_directory(*this / "Filters"); }
};
