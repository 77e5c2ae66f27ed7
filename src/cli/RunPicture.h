#pragma once
#include "app/ColorQuad.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// What `run` takes besides its pictures.
struct RunOptions {
    std::string Program, Mask;
    std::optional<uint32_t> Seed;
    std::optional<ColorQuad> Primary, Secondary;
};

// Reads --mask, --seed, --primary and --secondary (each with its value) into options and
// every other argument into positional. False on wrong usage.
bool ParseRunOptions(const std::vector<std::string>& args, RunOptions& options, std::vector<std::string>& positional);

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
