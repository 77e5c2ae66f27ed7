#pragma once
#include "compiler/LanguageForms.h"
#include "compiler/MappedText.h"

// Each statement of a block (a function body or the main block, its control flow lowered)
// that holds several calls of the program's functions, a call nested in another's
// arguments, or a call of a function of several parameters gets them into registers first:
// arguments of a function of several parameters that are more than one operand, the
// argument of a one-parameter function that holds parentheses, and, when the statement
// holds several calls, every call's result ("red=half(red)+half(green)" becomes
// "r39=half(red);r38=half(green);red=r39+r38"). A call with the wrong number of arguments
// throws CompileError. Statements with one simple call stay as written.
MappedText HoistCalls(FormsContext& context, const MappedText& body);
