#pragma once
#include "compiler/CompilerState.h"
#include "compiler/MappedText.h"

// Parameters: "param NAME(MIN,MAX,DEFAULT);" among the declarations. Each is read into
// state.Parameters and its declaration rewritten as "varNAME;", so that it takes the next
// variable register in the order declared and binds like a variable. Throws CompileError
// at a malformed declaration, a range whose smallest value is not below its largest, or a
// default outside the range.
MappedText TakeParameterDeclarations(CompilerState& state, const MappedText& declarations);

// After the name table is filled: gives each parameter its register, and throws at one
// that has a predefined name or is declared twice.
void BindParameterRegisters(CompilerState& state, const MappedText& declarations);

// After ifs and functions are expanded into one statement after another: throws at the
// first statement that assigns to a parameter.
void CheckNoParameterAssigned(const CompilerState& state, const MappedText& statements);

// The labels in the user's spelling, from the source the offsets point into.
void LabelParameters(CompilerState& state, const std::string& source);
