#pragma once
#include "compiler/MappedText.h"

// Before expressions are split, while every operator still stands beside its neighbours:
// throws CompileError at the first two operators (+ - * / ^) with no operand between them
// ("0 + * green"), naming both. A unary minus is lowered before this check, so a "-" here
// is an operator too.
void CheckNoOperandMissing(const MappedText& statements);
