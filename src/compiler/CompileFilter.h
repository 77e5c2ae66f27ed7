#pragma once
#include "compiler/CompileError.h"
#include "compiler/CompilerState.h"

#include <functional>
#include <string>
#include <vector>

// Receives the text after each pass: its name and the text it returned.
using StageObserver = std::function<void(const std::string& pass, const std::string& text)>;

// The whole compiler, pass after pass; the instruction lines end up in
// state.InstructionLines. Throws CompileError, placed in the source.
void CompileSource(CompilerState& state, const std::string& source, const StageObserver& observe = nullptr);

// The .fil text: the des line, then one line of quoted fields per instruction line; for a
// program with parameters an "end" line, then a line "param", register, smallest value,
// largest value, default, label for each.
std::string FormatFilterFile(const std::string& description, const std::vector<std::string>& instructionLines,
                             const std::vector<DeclaredParameter>& parameters = {});

struct CompileResult {
    bool Ok = false;
    std::string Reason;     // what went wrong, when not Ok
    bool Compiled = false;  // the source was right; only writing the file failed
    SourcePlace Place;      // where in the source, for a compile error
};

// Compiles the source without writing anything: Ok, or the reason and the place.
CompileResult CheckSource(const std::string& source);

// Compiles the source and writes the filter file at path (through a temporary file, so
// a failure leaves an older file of that name as it was). Shows nothing.
CompileResult CompileFilter(const std::string& source, const std::string& description, const std::string& path);
