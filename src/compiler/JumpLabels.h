#pragma once
#include "compiler/MappedText.h"

#include <string>
#include <vector>

// The jumps and labels of the newer forms: "#3" is label 3; "jse>3" jumps forward to the
// first label 3 after it, "jmp<3" back to the last one before it, and "jne<3#500" is the
// back jump of a repeat loop of 500 rounds.
bool IsJumpOrLabel(const std::string& statement);

// Turns every such statement of the numbered lines into its instruction line: a label into
// "nop", a jump into its mnemonic and the label's statement number. Throws CompileError at
// a jump without its label, and at a repeat loop whose rounds, nested loops counted in,
// take more steps than a pixel may.
void ResolveJumpsAndLabels(std::vector<std::string>& lines, const std::vector<MappedText>& statements);
