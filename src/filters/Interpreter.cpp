/*
 * Runs filter programs in two stages. PrepareSlots turns each FilterInstruction into a
 * PreparedSlot once. Pixel operands become byte offsets from the pixel's own cell, and jump
 * targets are rounded and clamped. RunSlots then drives a Machine through the slots with a 1-based
 * counter, so slot s sits at index s-1. Because the loop adds one after every step, a jump to
 * target t goes on at slot t+1. PrepareFilterProgram must fill run.Program before
 * RunPreparedProgram reads it, and the compare flags are copied back into FilterRunState after
 * each pixel.
 */
#include "filters/Interpreter.h"

#include "document/Rounding.h"
#include "filters/Opcodes.h"
#include "filters/AnalyseProgram.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// What one step needs, held in locals by the run loop: the registers, the counter, the
// flags and the first byte of the source pixel under the pixel being filtered.
struct Machine {
    float* Registers;
    int32_t ProgramCounter;
    int32_t CompareFlags;
    const uint8_t* Center;
    int32_t InstructionCount;
    const PictureSampler* Sampler;
};

// Maps channel numbers 1..4 to the byte of alpha, red, green or blue inside a ColorQuad. Any other
// number gives -1, which leaves the operand at Kind 0, so every instruction reading it does
// nothing.
ptrdiff_t ChannelByte(int32_t channel)
{
    switch (channel) {
    case 1: return offsetof(ColorQuad, Alpha);
    case 2: return offsetof(ColorQuad, Red);
    case 3: return offsetof(ColorQuad, Green);
    case 4: return offsetof(ColorQuad, Blue);
    default: return -1;
    }
}

PreparedOperand PrepareOperand(const FilterOperand& operand, ptrdiff_t rowLength)
{
    PreparedOperand prepared;
    switch (operand.Kind) {
    case 1:
        prepared.Kind = 1;
        prepared.Register = operand.Register;
        break;
    case 2:
        prepared.Kind = 2;
        prepared.Value = operand.Value;
        break;
    case 3:
        // The decoder keeps offsets within -9..9, inside the border of SourcePixels.
        if (const ptrdiff_t channel = ChannelByte(operand.Channel); channel >= 0) {
            prepared.Kind = 3;
            // Offsets are rounded before use: OffsetY -1 and OffsetX 2 on a row of 100 cells give
            // -100 + 2 = -98 cells. That count is scaled by the cell size, and the channel's byte
            // is added.
            const ptrdiff_t cells = RoundToInt(operand.OffsetY) * rowLength + RoundToInt(operand.OffsetX);
            prepared.ByteOffset = cells * static_cast<ptrdiff_t>(sizeof(ColorQuad)) + channel;
        }
        break;
    default:
        break;
    }
    return prepared;
}

bool IsJump(int32_t opcode) { return opcode >= OpJmp && opcode <= OpJse; }

PreparedSlot PrepareSlot(const FilterInstruction& in, ptrdiff_t rowLength, int32_t instructionCount)
{
    PreparedSlot slot;
    slot.Opcode = in.Opcode;
    slot.DestRegister = in.DestRegister;
    slot.A = PrepareOperand(in.Operand1, rowLength);
    slot.B = PrepareOperand(in.Operand2, rowLength);
    // Only a jump whose first operand is a constant gets a target; a register or pixel target
    // keeps -1, so JumpIf never moves the counter for it. With 10 slots, 3.4 rounds to 3 and slot
    // 4 runs next. 15 is clamped to 10, and the loop's increment to 11 ends the run.
    if (IsJump(in.Opcode) && in.Operand1.Kind == 2) {
        // A negative target, like 0, continues with slot 1; one at or beyond the last slot
        // ends the run, so it is held there rather than counted on past the integer range.
        slot.Target = std::clamp(RoundToInt(in.Operand1.Value), 0, std::max(instructionCount, 0));
    }
    return slot;
}

// The value of a source; false when it has none.
inline bool SourceValue(const Machine& m, const PreparedOperand& operand, double& value)
{
    // Register indices are not checked here; they are used as the preparing step copied them.
    switch (operand.Kind) {
    case 1: value = m.Registers[operand.Register]; return true;
    case 2: value = operand.Value; return true;
    case 3: value = m.Center[operand.ByteOffset]; return true;
    default: return false;
    }
}

// The counter is set to the target itself, not target+1; the caller's increment supplies the +1.
inline void JumpIf(Machine& m, const PreparedSlot& in, bool taken)
{
    if (taken && in.Target >= 0) m.ProgramCounter = in.Target;
}

inline void Step(Machine& m, const PreparedSlot& in)
{
    // Each result is computed in double and rounded to float once, when it is stored into the
    // register.
    double a = 0, b = 0;
    float* const r = m.Registers;
    switch (in.Opcode) {
    case OpAdd:
        // When either source has Kind 0, SourceValue fails and the destination register keeps its
        // old value; the same holds for every arithmetic case below.
        if (SourceValue(m, in.A, a) && SourceValue(m, in.B, b)) r[in.DestRegister] = static_cast<float>(a + b);
        break;
    case OpSub:
        if (SourceValue(m, in.A, a) && SourceValue(m, in.B, b)) r[in.DestRegister] = static_cast<float>(a - b);
        break;
    case OpMul:
        if (SourceValue(m, in.A, a) && SourceValue(m, in.B, b)) r[in.DestRegister] = static_cast<float>(a * b);
        break;
    case OpDiv:
        if (SourceValue(m, in.A, a) && SourceValue(m, in.B, b)) r[in.DestRegister] = static_cast<float>(a / b);
        break;
    case OpMov:
        if (SourceValue(m, in.A, a)) r[in.DestRegister] = static_cast<float>(a);
        break;
    case OpExp:
        if (SourceValue(m, in.A, a) && SourceValue(m, in.B, b))
            r[in.DestRegister] = static_cast<float>(std::pow(a, b));
        break;
    case OpSin:
        if (SourceValue(m, in.A, a)) r[in.DestRegister] = static_cast<float>(std::sin(a));
        break;
    case OpCos:
        if (SourceValue(m, in.A, a)) r[in.DestRegister] = static_cast<float>(std::cos(a));
        break;
    case OpAbs:
        if (SourceValue(m, in.A, a)) r[in.DestRegister] = static_cast<float>(std::fabs(a));
        break;
    case OpSqrt:
        if (SourceValue(m, in.A, a)) r[in.DestRegister] = static_cast<float>(std::sqrt(a));
        break;
    case OpFloor:
        if (SourceValue(m, in.A, a)) r[in.DestRegister] = static_cast<float>(std::floor(a));
        break;
    case OpLog:
        if (SourceValue(m, in.A, a)) r[in.DestRegister] = static_cast<float>(std::log(a));
        break;
    case OpAtan2:
        if (SourceValue(m, in.A, a) && SourceValue(m, in.B, b)) r[in.DestRegister] = static_cast<float>(std::atan2(a, b));
        break;
    case OpMin:
        if (SourceValue(m, in.A, a) && SourceValue(m, in.B, b)) r[in.DestRegister] = static_cast<float>(FilterMin(a, b));
        break;
    case OpMax:
        if (SourceValue(m, in.A, a) && SourceValue(m, in.B, b)) r[in.DestRegister] = static_cast<float>(FilterMax(a, b));
        break;
    case OpAlphaAt: case OpRedAt: case OpGreenAt: case OpBlueAt:
        if (SourceValue(m, in.A, a) && SourceValue(m, in.B, b))
            r[in.DestRegister] = m.Sampler ? m.Sampler->Sample(a, b, SampledChannel(in.Opcode)) : 0.0f;
        break;
    case OpCmp:
        if (SourceValue(m, in.A, a) && SourceValue(m, in.B, b))
            m.CompareFlags = CompareValues(static_cast<float>(a), static_cast<float>(b));
        break;
    case OpJmp: JumpIf(m, in, true); break;
    case OpJeq: JumpIf(m, in, (m.CompareFlags & CompareEqual) != 0); break;
    case OpJne: JumpIf(m, in, (m.CompareFlags & CompareDiffer) != 0); break;
    case OpJge: JumpIf(m, in, (m.CompareFlags & CompareGreaterOrEqual) != 0); break;
    case OpJse: JumpIf(m, in, (m.CompareFlags & CompareSmallerOrEqual) != 0); break;
    // Setting the counter to InstructionCount makes the loop's increment land on count+1 and stop.
    case OpEnd: m.ProgramCounter = m.InstructionCount; break;
    default: break;
    }
}

Machine MachineFor(FilterRunState& run, const PixelGrid& source, int32_t instructionCount, const PictureSampler& sampler)
{
    // Center is the first byte of the source cell at CurrentX, CurrentY; pixel operands add their
    // ByteOffset to it.
    return Machine{run.FilterRegisters.data(), run.ProgramCounter, run.CompareFlags,
                   reinterpret_cast<const uint8_t*>(&source(run.CurrentX, run.CurrentY)), instructionCount, &sampler};
}

}  // namespace

int32_t CompareValues(float a, float b)
{
    // Equal gives 2|4|8 = 14, greater 1|4 = 5 and smaller 1|8 = 9. A NaN on either side fails all
    // three tests and gives 0, so no conditional jump is taken after it.
    if (a == b) return CompareEqual | CompareGreaterOrEqual | CompareSmallerOrEqual;
    if (a > b) return CompareDiffer | CompareGreaterOrEqual;
    if (a < b) return CompareDiffer | CompareSmallerOrEqual;
    return 0;
}

void ExecuteInstruction(FilterRunState& run, const FilterInstruction& instruction, const PixelGrid& source,
                        int32_t instructionCount)
{
    // Builds a sampler and prepares the slot on every call. Step never advances the counter past a
    // non-jump, so the caller must step it on.
    const PictureSampler sampler = SamplerOfSource(source);
    Machine m = MachineFor(run, source, instructionCount, sampler);
    Step(m, PrepareSlot(instruction, source.Columns, instructionCount));
    run.ProgramCounter = m.ProgramCounter;
    run.CompareFlags = m.CompareFlags;
}

std::vector<PreparedSlot> PrepareSlots(const FilterRecord& program, const PixelGrid& source)
{
    // Never trust the count beyond the slots that exist.
    const int32_t count = std::clamp<int32_t>(program.InstructionCount, 0,
                                              static_cast<int32_t>(program.Instructions.size()));
    std::vector<PreparedSlot> slots;
    slots.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) slots.push_back(PrepareSlot(program.Instructions[i], source.Columns, count));
    return slots;
}

void PrepareFilterProgram(FilterRunState& run, const FilterRecord& program, const PixelGrid& source)
{
    run.Program = PrepareSlots(program, source);
    run.Analysis = AnalyseProgram(program);
}

PictureSampler SamplerOfSource(const PixelGrid& source)
{
    // A negative LowX means the grid reaches left of the picture. With LowX -9 the border is 9,
    // and the sampler covers only HighX-9 by HighY-9.
    const int32_t border = source.LowX < 0 ? -source.LowX : 0;
    return PictureSampler::Over(source, source.HighX - border, source.HighY - border);
}

int32_t RunSlots(const PreparedSlot* slots, int32_t count, float* registers, const uint8_t* center, int32_t flags,
                 bool* outOfSteps, const PictureSampler* sampler)
{
    // The counter starts at 1, so slot 1 is at index 0.
    Machine m{registers, 1, flags, center, count, sampler};
    int32_t steps = 0;
    // Stops either when the counter passes count or after MaxStepsPerPixel steps, whichever comes
    // first.
    for (m.ProgramCounter = 1; m.ProgramCounter <= count && steps < MaxStepsPerPixel; ++m.ProgramCounter, ++steps)
        Step(m, slots[m.ProgramCounter - 1]);
    // The counter is still within the program only when the step budget, not an end or the last
    // slot, stopped the loop.
    if (outOfSteps) *outOfSteps = m.ProgramCounter <= count;
    return m.CompareFlags;
}

void RunPreparedProgram(FilterRunState& run, const PixelGrid& source)
{
    const int32_t count = static_cast<int32_t>(run.Program.size());
    const PictureSampler sampler = SamplerOfSource(source);
    run.CompareFlags = RunSlots(run.Program.data(), count, run.FilterRegisters.data(),
                                reinterpret_cast<const uint8_t*>(&source(run.CurrentX, run.CurrentY)), run.CompareFlags,
                                nullptr, &sampler);
    // The counter is left past the end, so the run state reads as finished even when the budget
    // cut the pixel short.
    run.ProgramCounter = count + 1;
}

void RunFilterProgram(FilterRunState& run, const FilterRecord& program, const PixelGrid& source)
{
    PrepareFilterProgram(run, program, source);
    // The slots are prepared again on every call; for many pixels, prepare once and call
    // RunPreparedProgram for each pixel.
    RunPreparedProgram(run, source);
}
