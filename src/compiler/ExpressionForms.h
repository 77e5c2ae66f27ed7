#pragma once
#include "compiler/CompilerState.h"
#include "compiler/MappedText.h"

// Unary minus, in the statements after calls are lowered: each "-" where an operand must
// stand becomes a subtraction from 0 in a group of its own, taking the operand after it
// and any "^" that follows (-x^2 is -(x^2), 2*-x is 2*(0-x)). An assignment left with one
// operation loses the group: red = -x gives red=0-x.
MappedText LowerUnaryMinus(const MappedText& statements);

// A compare whose side is more than one operand ("cmp,r02+r03,200") gets each such side
// computed into a temporary first. Compares of two operands stay as they are.
MappedText ReduceCompareSides(CompilerState& state, const MappedText& statements);
