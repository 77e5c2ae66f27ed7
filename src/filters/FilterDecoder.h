#pragma once
#include "filters/FilterProgram.h"

#include <string>

// Decodes the text of a .fil program into record's Instructions, InstructionCount and
// Description (Name is left alone). Nothing is ever reported: an unknown mnemonic is an
// empty slot, an unrecognised source an operand of kind 0, and an instruction whose items
// cannot be converted (or name a register outside 1..99) an empty slot.
void DecodeFilterProgram(const std::string& text, FilterRecord& record);

// Reads and decodes a .fil file; false, with the record left without a program, when the
// file cannot be read.
bool DecodeFilterFile(const std::string& path, FilterRecord& record);
