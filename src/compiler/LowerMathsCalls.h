#pragma once
#include "compiler/CompilerState.h"
#include "compiler/MappedText.h"

#include <string_view>

// The maths functions an expression may call anywhere an operand stands, and how many
// arguments each takes: sin, cos, abs, sqrt, floor, log (one); atan2, min, max and the
// reads redat, greenat, blueat, alphaat (two).
int MathsArguments(std::string_view name);  // 0 for any other name

// After ifs and functions are expanded into one statement after another: each call of a
// maths function goes into statements of its own before the statement it stands in, an
// argument that is more than one operand first into a register, the result into another;
// the call's place then reads that register. They are registers 23 to 39, which nothing
// else uses, counted afresh for each statement: a statement reads them right after they
// are set. A maths line reads "sqrt,r23,r50" or "atan2,r24,r23,2". Throws CompileError at
// a call with the wrong number of arguments, a call that is assigned to, a call of a name
// that is a declared variable, and a statement with more calls than registers.
MappedText LowerMathsCalls(const CompilerState& state, const MappedText& statements);
