/*
 * Test helpers for the filter tests: GoogleTest finds the PrintTo overloads by argument type and
 * uses them to show an operand or instruction when an expectation fails, the builders write the
 * expected side of decoder tables, and Program decodes .fil text into a named FilterRecord.
 */
#pragma once
#include "state/DocumentCommands.h"
#include "filters/FilterDecoder.h"
#include "state/FilterProgram.h"
#include "support/FakeShell.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

inline void PrintTo(const FilterOperand& o, std::ostream* os)
{
    *os << "{kind " << o.Kind << " value " << o.Value << " reg " << o.Register << " dx " << o.OffsetX << " dy "
        << o.OffsetY << " ch " << o.Channel << "}";
}

inline void PrintTo(const FilterInstruction& i, std::ostream* os)
{
    *os << "{op " << i.Opcode << " dest " << i.DestRegister << " ";
    PrintTo(i.Operand1, os);
    *os << " ";
    PrintTo(i.Operand2, os);
    *os << "}";
}

// Operand and slot builders for the expected side of decoder tables.
inline FilterOperand NoSource() { return {}; }
// Reg, Const and Pix give kinds 1, 2 and 3 and set only the fields that kind uses; Pix takes the
// channel first but stores it last.
inline FilterOperand Reg(int32_t n) { return {1, 0, n, 0, 0, 0}; }
inline FilterOperand Const(float v) { return {2, v, 0, 0, 0, 0}; }
inline FilterOperand Pix(int32_t channel, float dx, float dy) { return {3, 0, 0, dx, dy, channel}; }
inline FilterInstruction Slot(int32_t op, int32_t dest = 0, FilterOperand a = {}, FilterOperand b = {})
{
    return {op, dest, a, b};
}

// A decoded program from .fil text, named as the library would name it.
inline FilterRecord Program(const std::string& text, const std::string& name = "Test")
{
    FilterRecord record;
    record.Name = name;
    DecodeFilterProgram(text, record);
    return record;
}

