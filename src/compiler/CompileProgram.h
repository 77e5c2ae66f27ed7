#pragma once
#include "compiler/CompileError.h"
#include "state/FilterProgram.h"

#include <string>

// A source compiled in memory, decoded as the library would decode its file; no file is
// written. Error holds the compiler's reason with its line and column when Ok is false,
// Place the place alone.
struct CompiledProgram {
    bool Ok = false;
    FilterRecord Program;
    std::string Error;
    SourcePlace Place;
};

CompiledProgram CompileToProgram(const std::string& source);
