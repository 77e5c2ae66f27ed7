#pragma once
#include "compiler/CompilerState.h"
#include "compiler/MappedText.h"

#include <string>

// Pass 4: rewrites every statement with two or more operations into statements of one
// operation each, keeping intermediate results in the temporaries r40..r49.
std::string SplitExpressions(CompilerState& state, const std::string& text);
MappedText SplitExpressions(CompilerState& state, const MappedText& text);

// One step on one statement (without its ";"): extracts its first parenthesised group
// into the next temporary, or, when it has none, wraps the operator that binds most
// tightly in parentheses. Returns the statements that replace it, joined by ";".
std::string ReduceStatement(CompilerState& state, const std::string& statement);
MappedText ReduceStatement(CompilerState& state, const MappedText& statement);
