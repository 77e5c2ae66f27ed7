#pragma once
#include "compiler/LanguageForms.h"
#include "compiler/MappedText.h"

// A block's statements with every if chain that has an else, every if with a newer
// condition, and every while and repeat loop lowered into compares, jumps and labels;
// plain if blocks stay as written, their blocks lowered. Throws CompileError at a
// malformed new form (else without if, a loop without its block, a repeat count that is
// not a whole number from 1 to 10,000).
MappedText LowerBlocks(FormsContext& context, const MappedText& body);
