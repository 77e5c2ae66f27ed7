#pragma once
#include "filters/FilterProgram.h"

#include <string>

// A source compiled in memory, decoded as the library would decode its file; no file is
// written. Error holds the compiler's reason when Ok is false.
struct CompiledProgram {
    bool Ok = false;
    FilterRecord Program;
    std::string Error;
};

CompiledProgram CompileToProgram(const std::string& source);
