#pragma once
#include "compiler/MappedText.h"

#include <string>
#include <string_view>

// alpha(DX,DY), red(DX,DY), green(DX,DY) and blue(DX,DY) read that channel of the source
// picture at x + DX, y + DY (y counts from the bottom), offsets -9..9. Binding turns each
// such read into one word that the passes carry like a register reference: "c", the
// channel letter, then each offset as a sign letter (m or p) and its digit, so red(-1,0)
// becomes crm1p0. The last pass writes it as the pixel operand cr-1+0.

// Takes the bound program (channel names are r01 to r04 by now). A channel under which the
// program defines a function of its own keeps its calls.
std::string BindNeighbourReads(const std::string& bound);
MappedText BindNeighbourReads(const MappedText& bound);

bool IsNeighbourRead(std::string_view word);
// The pixel operand of the instruction file for a word IsNeighbourRead accepts: crm1p0 gives cr-1+0.
std::string PixelOperand(std::string_view read);
