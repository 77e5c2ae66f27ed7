#pragma once
#include "compiler/CompilerState.h"
#include "compiler/MappedText.h"

#include <string>

// Pass 5: cuts the text into statements (empty ones dropped) and turns each into one
// instruction line in state.InstructionLines: assignments by the assignment rule,
// compares by the compare rule, pseudo-jumps into numbered jumps to a "nop" line.
void TranslateStatements(CompilerState& state, const std::string& text);
void TranslateStatements(CompilerState& state, const MappedText& text);

// One statement of at most one operation that begins with "r": "mul,r2,r06,255".
std::string TranslateAssignment(const std::string& statement);
std::string TranslateAssignment(const MappedText& statement);

// "cmp,LEFT,RIGHT" with LEFT and RIGHT each a register reference or a number.
std::string TranslateCompare(const std::string& statement);
std::string TranslateCompare(const MappedText& statement);
