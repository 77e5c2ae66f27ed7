#pragma once
#include "compiler/MappedText.h"

#include <cstddef>
#include <string>

// Functions that call each other more than once multiply the program at every level; no
// program longer than this is built.
inline constexpr size_t MaxExpandedLength = 1'000'000;
// Expanding a function reads the whole text once; the characters read by all of them
// together stay below this, so that any source compiles or fails within a fraction of a second.
inline constexpr size_t MaxExpansionWork = 200'000'000;

// Pass 3: lowers every if block into a compare, a pseudo-jump (xjse1) and a target label
// (tar1), takes each function definition out and copies its body in front of every
// statement that calls it, and removes the frame of the main block. Takes the bound
// program, which begins with "main(){".
std::string ExpandIfsAndFunctions(const std::string& bound);
MappedText ExpandIfsAndFunctions(const MappedText& bound);

// Lowers the if block whose "if" stands at index at, with label number label, and every
// if block after it; later blocks are numbered on in the order of the text.
std::string LowerIf(const std::string& text, size_t at, int label);
MappedText LowerIf(const MappedText& text, size_t at, int label);

// Replaces the first whole-word occurrence of word (the ends of the text count as
// delimiters); an empty word changes nothing.
std::string ReplaceWholeWord(const std::string& text, const std::string& word, const std::string& replacement);
