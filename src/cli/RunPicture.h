#pragma once
#include "document/ColorQuad.h"
#include "document/PhotoInformation.h"
#include "state/FilterProgram.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// What `run` takes besides its pictures.
struct RunOptions {
    std::string Program, Mask;
    std::optional<uint32_t> Seed;
    std::optional<ColorQuad> Primary, Secondary;
    // Runs on when the first pixels all end on the step budget, instead of stopping.
    bool KeepGoing = false;
    int JpegQuality = 92;  // 1 to 100
    // --strip writes the pixels and the colour profile only; --strip-location leaves the
    // location out of the information kept.
    PhotoKeeping Keeping{};
    // --set NAME=VALUE as given, then the values they make for the program's parameters.
    std::vector<std::pair<std::string, std::string>> Settings;
    std::optional<std::vector<float>> ParameterValues;
};

// The values of the program's parameters from --set, in the order it declares them: a name
// given matches a parameter's regardless of case, one not given takes its default. False
// with the reason in error for an unknown name, a value that is not a number or lies
// outside the parameter's range.
bool ChooseParameterValues(const FilterRecord& program, const RunOptions& options, std::vector<float>& values,
                           std::string& error);
// Puts the values --set chooses into options before any picture is read: 0, or 2 (wrong
// usage) after saying what is wrong. A program that cannot be read is left to the run.
int TakeParameterSettings(RunOptions& options);

// Reads --mask, --seed, --primary, --secondary, --quality and --set (each with its value),
// --keep-going, --strip and --strip-location
// into options and every other argument into positional. False on wrong usage; for a value
// an option cannot take, problem says which and what it takes.
bool ParseRunOptions(const std::vector<std::string>& args, RunOptions& options, std::vector<std::string>& positional,
                     std::string& problem);

// The program file PROGRAM names: a bare name is looked up as the window's filter library
// is made (FilterProgramPath beside this program).
std::string RunProgramPath(const std::string& given);

// The program a run applies, read and decoded; one that holds no instruction (an empty file)
// is refused, as the window refuses an empty filter. False with the reason in error.
bool ReadRunProgram(const std::string& path, FilterRecord& program, std::string& error);

// The single-picture run: opens input as File > Open does, loads the mask as Load Selection
// Mask does, applies the program as Apply Filter does to the whole picture and writes output
// as Save does. Returns 0, or 1 after a message naming the file on errors. The progress of
// the run goes to errors only when showProgress is set.
int RunPicture(const RunOptions& options, const std::string& input, const std::string& output,
               std::ostream& errors, bool showProgress);

// The batch form, `run PROGRAM.fil INPUT... --out-dir DIR [--format EXT] [--force]`.
int BatchRunCommand(const std::vector<std::string>& args);

// True when args hold an option only the batch form takes.
bool IsBatchRun(const std::vector<std::string>& args);
