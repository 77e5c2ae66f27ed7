#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One source operand of a decoded instruction.
struct FilterOperand {
    int32_t Kind = 0;  // 0 none, 1 register, 2 constant, 3 pixel operand
    float Value = 0;   // the constant; for the jumps the target slot
    int32_t Register = 0;
    float OffsetX = 0;
    float OffsetY = 0;
    int32_t Channel = 0;  // 1 alpha, 2 red, 3 green, 4 blue

    friend bool operator==(const FilterOperand&, const FilterOperand&) = default;
};

// One decoded instruction slot; all zero is the empty slot that does nothing.
struct FilterInstruction {
    int32_t Opcode = 0;
    int32_t DestRegister = 0;
    FilterOperand Operand1;
    FilterOperand Operand2;

    friend bool operator==(const FilterInstruction&, const FilterInstruction&) = default;
};

// A setting a filter declares: the register the program reads it from, its name as the
// user wrote it, its range and the value it takes when none is chosen.
struct FilterParameter {
    int32_t Register = 0;
    std::string Label;
    float Min = 0, Max = 0, Default = 0;

    friend bool operator==(const FilterParameter&, const FilterParameter&) = default;
};

// One installed filter: its decoded program and what the list shows of it.
struct FilterRecord {
    std::vector<FilterInstruction> Instructions;  // slot n is Instructions[n - 1]
    int32_t InstructionCount = 0;
    std::vector<FilterParameter> Parameters;  // in the order they were declared
    std::string Name;
    std::string Description;
    std::string Folder;  // the library it was listed in: its Filters folder holds its files
    // The list item's file could not be read or holds no instructions: nothing to run.
    bool Missing = false;
};
