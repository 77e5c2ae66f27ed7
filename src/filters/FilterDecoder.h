#pragma once
#include "files/ProgramText.h"
#include "state/FilterProgram.h"

#include <cstdint>
#include <string>
#include <string_view>

// More slots than any written program needs; a file of separators alone would otherwise
// decode into as many empty slots as it has bytes.
inline constexpr int32_t MaxProgramSlots = 1'000'000;

// A parameter's label is a name: a letter, then letters, digits and "_".
bool IsParameterLabel(std::string_view label);

// A number as a filter file writes it: an optional sign, digits with an optional point and
// exponent, rounded once to single precision; beyond its range an infinity, below its
// smallest step a zero, each with the number's sign.
bool ReadFilterNumber(std::string_view text, float& value);

// Decodes the text of a .fil program into record's Instructions, InstructionCount and
// Description (Name is left alone). Nothing inside a program is reported: an unknown
// mnemonic is an empty slot, an unrecognised source an operand of kind 0, and an
// instruction whose items cannot be converted (or name a register outside 1..99) an empty
// slot. "param" lines give the record its Parameters; where they end the text they are
// not slots of the program. False, with the record left without a program, for a text of
// more than MaxProgramSlots slots, or a damaged parameter line (then problem, when given,
// says which line and what is wrong).
bool DecodeFilterProgram(const std::string& text, FilterRecord& record, std::string* problem = nullptr);

// Reads and decodes a .fil file; false, with a reason in error and the record left without a
// program, when the file cannot be read, is a folder, is longer than maxBytes, holds a NUL
// byte, has too many slots, or memory runs out.
bool DecodeFilterFile(const std::string& path, FilterRecord& record, std::string& error,
                      uint64_t maxBytes = MaxProgramTextBytes);
