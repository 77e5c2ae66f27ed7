/*
 * Renders decoded filter records as text for inspection. Each slot becomes one line: its 1-based
 * number, the mnemonic, the destination register or "-", and two operands. Each parameter becomes
 * one "# parameter" line. Floats are written by to_chars in their shortest form that reads back to
 * the same value.
 */
#include "filters/FilterDump.h"

#include "document/Rounding.h"
#include "filters/Opcodes.h"

#include <charconv>

namespace {

// Zero gets '+', so an offset always shows a sign and its magnitude, e.g. 0 gives "+0".
void AppendSigned(std::string& text, float offset)
{
    const int64_t v = RoundToInt(offset);
    text += v < 0 ? '-' : '+';
    text += std::to_string(v < 0 ? -v : v);
}

// Kind 1 is a register, 2 a constant and 3 a channel read. The channel is written as its number
// rather than a letter, e.g. channel 2 at offsets 1 and -1 gives " c2+1-1". Any other kind prints
// "-".
void AppendOperand(std::string& text, const FilterOperand& operand)
{
    text += ' ';
    switch (operand.Kind) {
    case 1:
        text += 'r';
        text += std::to_string(operand.Register);
        break;
    case 2: {
        // 32 bytes hold the shortest form of any float, so to_chars cannot run out of room.
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, operand.Value);
        text.append(buffer, result.ptr);
        break;
    }
    case 3:
        text += 'c';
        text += std::to_string(operand.Channel);
        AppendSigned(text, operand.OffsetX);
        AppendSigned(text, operand.OffsetY);
        break;
    default:
        text += '-';
        break;
    }
}

std::string Shortest(float value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string DumpFilterSlot(int32_t slot, const FilterInstruction& instruction)
{
    std::string line = std::to_string(slot);
    line += ' ';
    line += MnemonicOf(instruction.Opcode);
    // Register 0 stands for no destination and prints as "-".
    if (instruction.DestRegister) {
        line += " r";
        line += std::to_string(instruction.DestRegister);
    } else {
        line += " -";
    }
    AppendOperand(line, instruction.Operand1);
    AppendOperand(line, instruction.Operand2);
    return line;
}

std::string DumpFilterProgram(const FilterRecord& record)
{
    std::string text;
    for (size_t i = 0; i < record.Instructions.size(); ++i) {
        // Slots are numbered from 1, so the first instruction is line "1 ...".
        text += DumpFilterSlot(static_cast<int32_t>(i + 1), record.Instructions[i]);
        text += '\n';
    }
    return text;
}

std::string DumpFilterParameters(const FilterRecord& record)
{
    std::string text;
    for (const FilterParameter& p : record.Parameters)
        text += "# parameter " + p.Label + ": r" + std::to_string(p.Register) + ", " + Shortest(p.Min) + " to " +
                Shortest(p.Max) + ", default " + Shortest(p.Default) + "\n";
    return text;
}
