#include "filters/Interpreter.h"

#include "app/Rounding.h"
#include "filters/Opcodes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// What one step needs, held in locals by the run loop: the registers, the counter, the
// flags and the source pixel under the pixel being filtered.
struct Machine {
    float* Registers;
    int32_t ProgramCounter;
    int32_t CompareFlags;
    const ColorQuad* Center;
    ptrdiff_t Stride;
    int32_t InstructionCount;
};

// The value of a source; false when it has none (kind 0, or an unknown channel).
inline bool SourceValue(const Machine& m, const FilterOperand& operand, double& value)
{
    switch (operand.Kind) {
    case 1:
        value = m.Registers[operand.Register];
        return true;
    case 2:
        value = operand.Value;
        return true;
    case 3: {
        // The decoder keeps offsets within -9..9, inside the border of SourcePixels.
        const ColorQuad& pixel =
            m.Center[RoundToInt(operand.OffsetY) * m.Stride + RoundToInt(operand.OffsetX)];
        switch (operand.Channel) {
        case 1: value = pixel.Alpha; return true;
        case 2: value = pixel.Red; return true;
        case 3: value = pixel.Green; return true;
        case 4: value = pixel.Blue; return true;
        default: return false;
        }
    }
    default:
        return false;
    }
}

inline void JumpIf(Machine& m, const FilterInstruction& in, bool taken)
{
    if (!taken || in.Operand1.Kind != 2) return;
    const int32_t target = RoundToInt(in.Operand1.Value);
    // A negative target, like 0, continues with slot 1; one at or beyond the last slot ends
    // the run, so it is held there rather than counted on past the integer range.
    m.ProgramCounter = target < 0 ? 0 : std::min(target, m.InstructionCount);
}

inline void Step(Machine& m, const FilterInstruction& in)
{
    double a = 0, b = 0;
    float* const r = m.Registers;
    switch (in.Opcode) {
    case OpAdd:
        if (SourceValue(m, in.Operand1, a) && SourceValue(m, in.Operand2, b))
            r[in.DestRegister] = static_cast<float>(a + b);
        break;
    case OpSub:
        if (SourceValue(m, in.Operand1, a) && SourceValue(m, in.Operand2, b))
            r[in.DestRegister] = static_cast<float>(a - b);
        break;
    case OpMul:
        if (SourceValue(m, in.Operand1, a) && SourceValue(m, in.Operand2, b))
            r[in.DestRegister] = static_cast<float>(a * b);
        break;
    case OpDiv:
        if (SourceValue(m, in.Operand1, a) && SourceValue(m, in.Operand2, b))
            r[in.DestRegister] = static_cast<float>(a / b);
        break;
    case OpMov:
        if (SourceValue(m, in.Operand1, a)) r[in.DestRegister] = static_cast<float>(a);
        break;
    case OpExp:
        if (SourceValue(m, in.Operand1, a) && SourceValue(m, in.Operand2, b))
            r[in.DestRegister] = static_cast<float>(std::pow(a, b));
        break;
    case OpSin:
        if (SourceValue(m, in.Operand1, a)) r[in.DestRegister] = static_cast<float>(std::sin(a));
        break;
    case OpCos:
        if (SourceValue(m, in.Operand1, a)) r[in.DestRegister] = static_cast<float>(std::cos(a));
        break;
    case OpAbs:
        if (SourceValue(m, in.Operand1, a)) r[in.DestRegister] = static_cast<float>(std::fabs(a));
        break;
    case OpCmp:
        if (SourceValue(m, in.Operand1, a) && SourceValue(m, in.Operand2, b))
            m.CompareFlags = CompareValues(static_cast<float>(a), static_cast<float>(b));
        break;
    case OpJmp: JumpIf(m, in, true); break;
    case OpJeq: JumpIf(m, in, (m.CompareFlags & CompareEqual) != 0); break;
    case OpJne: JumpIf(m, in, (m.CompareFlags & CompareDiffer) != 0); break;
    case OpJge: JumpIf(m, in, (m.CompareFlags & CompareGreaterOrEqual) != 0); break;
    case OpJse: JumpIf(m, in, (m.CompareFlags & CompareSmallerOrEqual) != 0); break;
    case OpEnd: m.ProgramCounter = m.InstructionCount; break;
    default: break;
    }
}

Machine MachineFor(FilterRunState& run, const PixelGrid& source, int32_t instructionCount)
{
    return Machine{run.FilterRegisters.data(), run.ProgramCounter, run.CompareFlags,
                   &source(run.CurrentX, run.CurrentY), source.Columns, instructionCount};
}

}  // namespace

int32_t CompareValues(float a, float b)
{
    if (a == b) return CompareEqual | CompareGreaterOrEqual | CompareSmallerOrEqual;
    if (a > b) return CompareDiffer | CompareGreaterOrEqual;
    if (a < b) return CompareDiffer | CompareSmallerOrEqual;
    return 0;
}

void ExecuteInstruction(FilterRunState& run, const FilterInstruction& instruction, const PixelGrid& source,
                        int32_t instructionCount)
{
    Machine m = MachineFor(run, source, instructionCount);
    Step(m, instruction);
    run.ProgramCounter = m.ProgramCounter;
    run.CompareFlags = m.CompareFlags;
}

void RunFilterProgram(FilterRunState& run, const FilterRecord& program, const PixelGrid& source)
{
    // The bound is fixed for the pixel; never trust it beyond the slots that exist.
    const int32_t count = std::min<int32_t>(program.InstructionCount,
                                            static_cast<int32_t>(program.Instructions.size()));
    const FilterInstruction* const slots = program.Instructions.data();
    Machine m = MachineFor(run, source, count);
    int32_t steps = 0;
    for (m.ProgramCounter = 1; m.ProgramCounter <= count && steps < MaxStepsPerPixel; ++m.ProgramCounter, ++steps)
        Step(m, slots[m.ProgramCounter - 1]);
    run.ProgramCounter = m.ProgramCounter;
    run.CompareFlags = m.CompareFlags;
}
