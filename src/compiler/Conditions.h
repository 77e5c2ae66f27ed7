#pragma once
#include "compiler/LanguageForms.h"
#include "compiler/MappedText.h"

// Where a jump of a condition goes: the label statement "#N", before the jump or after it.
struct JumpTarget {
    int Label = 0;
    bool Backward = false;
};

// Whether a bound if condition needs the newer lowering: >=, <=, ==, &&, ||, a lone "!",
// an operator or a group outside every call's parentheses, or more than one call of the
// program's functions. Anything else is a condition the plain if lowering always took.
bool IsNewerCondition(const FormsContext& context, const MappedText& condition);

// The statements that jump to target when condition holds (when is true) or fails (when
// is false) and otherwise go on: compares ("cmp,LEFT,RIGHT", each side any expression),
// jumps ("jse>4", "jmp<2") and labels of their own ("#5"), each ended by ";". && and ||
// decide on their first comparison when it settles the whole. Throws CompileError at a
// condition without a comparison or with a side missing.
MappedText JumpWhen(FormsContext& context, const MappedText& condition, bool when, JumpTarget target);

// "#N": the label statement a jump targets (with its ";").
MappedText LabelStatement(int label, const MappedText& standsFor);
