#pragma once
#include "compiler/CompilerState.h"
#include "compiler/MappedText.h"

#include <string>

// The first register of declared variables and the most there can be.
constexpr int FirstVariableRegister = 50;
constexpr int LastVariableRegister = 99;

// Pass 2: reads the declarations into the name table, cuts the text off at "main()" and
// replaces every predefined or declared name by its register reference (r02, r50).
std::string BindNames(CompilerState& state, const std::string& normalized);
MappedText BindNames(CompilerState& state, const MappedText& normalized);

// The 1-based position of the first whole-word occurrence of name in text, or 0. An
// occurrence right after "return" counts as whole ("returnred" holds the word "red").
size_t FindWholeWord(const std::string& text, const std::string& name);
