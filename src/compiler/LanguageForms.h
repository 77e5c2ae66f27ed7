#pragma once
#include "compiler/CompilerState.h"
#include "compiler/MappedText.h"

#include <map>
#include <string>

// Registers 23 to 39 carry what a statement must hold while other statements run: the
// results of calls when a statement holds several, arguments of functions of several
// parameters, repeat counters. They are taken from 39 downwards; maths calls take theirs
// from 23 upwards, below the lowest of these.
inline constexpr int FirstHeldRegister = 23, LastHeldRegister = 39;
// The most parameters a function may take.
inline constexpr int MostParameters = 8;
// The whole-number counts a repeat loop takes.
inline constexpr int MostRepeats = 10'000;

// What the lowering of the newer forms knows of the program and hands on.
struct FormsContext {
    std::map<std::string, int> Functions;  // name -> number of parameters
    bool ElseIsKeyword = true, WhileIsKeyword = true, RepeatIsKeyword = true;
    int NextLabel = 1;
    int NextHeld = LastHeldRegister;  // the next one to take, counting down
    int LowestHeld = LastHeldRegister + 1;
    bool Changed = false;

    int NewLabel() { return NextLabel++; }
    // Throws CompileError (placed at the text the register stands for) when none is left.
    MappedText TakeHeld(const MappedText& standsFor);
    bool IsFunction(const std::string& name) const { return Functions.count(name) > 0; }
};

// Pass 2b, on the bound program, before ifs and functions are expanded: lowers else and
// else if, conditions with >=, <=, ==, &&, || and ! or an expression on either side, while
// and repeat loops into compares, jumps ("jse>3" forward, "jmp<3" backward to the label
// statement "#3") and labels; statements with several calls, nested calls or calls of
// functions of several parameters get their calls and arguments into registers first. A
// program that uses none of these comes back unchanged. Sets state.LowestHeldRegister.
MappedText LowerLanguageForms(CompilerState& state, const MappedText& bound);
