#pragma once
#include "compiler/MappedText.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A parameter as declared: its name (lower case, as bound), its declaration (whose map
// gives the label the user's spelling), its register once bound, and its three numbers.
struct DeclaredParameter {
    std::string Name;
    MappedText Declaration;  // the whole declaration, to place errors at
    int32_t Register = 0;
    std::string Min, Max, Default;  // as the .fil file writes them
    std::string Label;
};

// The working state of one compilation, handed from pass to pass. A fresh one is made
// for every compilation, so nothing of an earlier one can leak into the next.
struct CompilerState {
    // Entry n holds the name bound to register n; entry 0 is unused.
    std::array<std::string, 100> NameTable;
    int32_t LastNameEntry = 0;
    // The next temporary register: 40 to 49 in rotation.
    int32_t TempCounter = 40;
    std::vector<DeclaredParameter> Parameters;  // in the order declared
    // The lowest register of 23 to 39 the program holds values in across statements (call
    // results, arguments, repeat counters); maths calls stay below it. 40: none.
    int32_t LowestHeldRegister = 40;
    // Statement n at [n - 1]; after translation, one instruction line each.
    std::vector<std::string> InstructionLines;
};
