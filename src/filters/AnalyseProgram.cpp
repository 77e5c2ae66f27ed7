/*
 * Walks a filter program's slots once and records what it reads, writes and reaches. It notes
 * which registers are read and written, whether pixels are read and how far off, whether any jump
 * goes back, and whether flags can carry from one pixel to the next. RunsBatched decides from
 * these findings, and DescribeAnalysis writes them as one line. Slots are numbered from 1, and a
 * jump resumes at the slot after its rounded, clamped constant operand. Flag carry is found by a
 * reachability walk from slot 1 that stops at each flag-setting cmp and at end, so any conditional
 * jump reached first marks the carry.
 */
#include "filters/AnalyseProgram.h"

#include "document/Rounding.h"
#include "filters/Interpreter.h"
#include "filters/Opcodes.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Jump opcodes are taken as one contiguous range from OpJmp to OpJse, with the conditional ones
// running from OpJeq.
bool IsJump(int32_t opcode) { return opcode >= OpJmp && opcode <= OpJse; }
bool IsConditionalJump(int32_t opcode) { return opcode >= OpJeq && opcode <= OpJse; }

// The count of source operands an opcode reads. Opcodes not listed, jumps included, read none
// here.
int32_t SourcesUsed(int32_t opcode)
{
    switch (opcode) {
    case OpAdd: case OpSub: case OpMul: case OpDiv: case OpExp: case OpCmp:
    case OpAtan2: case OpMin: case OpMax: case OpAlphaAt: case OpRedAt: case OpGreenAt: case OpBlueAt: return 2;
    case OpMov: case OpSin: case OpCos: case OpAbs: case OpSqrt: case OpFloor: case OpLog: return 1;
    default: return 0;
    }
}

bool HasValue(const FilterOperand& operand)
{
    // Kind 1 reads Register and Kind 2 uses Value. Kind 3 has a value only with Channel 1 to 4.
    return operand.Kind == 1 || operand.Kind == 2 || (operand.Kind == 3 && operand.Channel >= 1 && operand.Channel <= 4);
}

// The slot a jump of slot `slot` continues with, as the interpreter finds it; 0 when the
// jump can never be made.
int32_t JumpResume(const FilterInstruction& in, int32_t count)
{
    // Only a constant operand (Kind 2) gives a jump target. With 10 slots, 3.4 rounds to 3 and
    // resumes at slot 4; 50 clamps to 10 and resumes at 11, the end; a negative value clamps to 0
    // and resumes at slot 1.
    if (!IsJump(in.Opcode) || in.Operand1.Kind != 2) return 0;
    return std::clamp(RoundToInt(in.Operand1.Value), 0, count) + 1;
}

// A cmp that sets the flags: both its sources have a value.
bool SetsFlags(const FilterInstruction& in)
{
    // A cmp with an operand that has no value does not count, so the walk carries on past it.
    return in.Opcode == OpCmp && HasValue(in.Operand1) && HasValue(in.Operand2);
}

void NoteRegister(ProgramAnalysis& a, std::bitset<100>& set, int32_t number)
{
    // Registers outside 1 to 99 clear RegistersInRange instead of being recorded; bit 0 is never
    // set.
    if (number >= 1 && number <= 99) set.set(static_cast<size_t>(number));
    else a.RegistersInRange = false;
}

void AppendRegisters(std::string& text, const std::bitset<100>& set)
{
    bool any = false;
    for (int32_t n = 1; n <= 99; ++n) {
        // Only the first register of a run is handled: {2, 3, 4, 40} gives "r2-r4 r40".
        if (!set[n] || (n > 1 && set[n - 1])) continue;
        int32_t last = n;
        while (last < 99 && set[last + 1]) ++last;
        text += any ? " r" : "r";
        text += std::to_string(n);
        if (last > n) text += "-r" + std::to_string(last);
        any = true;
    }
    if (!any) text += "none";
}

}  // namespace

// The program needs no flags carried between pixels, every register in 1 to 99, and no more slots
// than the step budget.
bool RunsBatched(const ProgramAnalysis& analysis)
{
    // The batched path counts each lane's steps when a jump goes back, as the scalar path
    // counts them.
    return !analysis.CarriesFlags && analysis.RegistersInRange && analysis.SlotCount <= MaxStepsPerPixel;
}

ProgramAnalysis AnalyseProgram(const FilterRecord& program)
{
    ProgramAnalysis a;
    // The count is clamped to the instructions actually present, so a larger InstructionCount
    // never indexes past them.
    const int32_t n = std::clamp<int32_t>(program.InstructionCount, 0, static_cast<int32_t>(program.Instructions.size()));
    a.SlotCount = n;

    for (int32_t slot = 1; slot <= n; ++slot) {
        const FilterInstruction& in = program.Instructions[static_cast<size_t>(slot - 1)];
        const int32_t used = SourcesUsed(in.Opcode);
        // Every opcode with a source writes DestRegister, except cmp, which only sets flags.
        if (used > 0 && in.Opcode != OpCmp) NoteRegister(a, a.Writes, in.DestRegister);
        for (int32_t i = 0; i < used; ++i) {
            const FilterOperand& operand = i == 0 ? in.Operand1 : in.Operand2;
            if (operand.Kind == 1) NoteRegister(a, a.Reads, operand.Register);
            if (operand.Kind == 3 && HasValue(operand)) {
                a.ReadsPixels = true;
                // The reach is the largest rounded absolute offset over all pixel operands.
                // Offsets (-2, 1) and (1, -3) give ReachX 2 and ReachY 3.
                a.ReachX = std::max(a.ReachX, std::abs(RoundToInt(operand.OffsetX)));
                a.ReachY = std::max(a.ReachY, std::abs(RoundToInt(operand.OffsetY)));
            }
        }
        if (SampledChannel(in.Opcode) != 0) a.ReadsPixels = a.SamplesAnywhere = true;
        const int32_t resume = JumpResume(in, n);
        // A jump at or before its own slot counts as backward: a jump at slot 5 with operand 4
        // resumes at slot 5 itself.
        if (resume != 0 && resume <= slot) a.ForwardOnly = false;
    }
    // Registers 6 to 8 are the ones PrepareRegisters fills from FilterRandom.
    a.ReadsRandom = a.Reads[6] || a.Reads[7] || a.Reads[8];

    // Which slots can be reached with no cmp run yet in this pixel; slot n + 1 is the end.
    std::vector<char> fresh(static_cast<size_t>(n) + 2, 0);
    // Slot n + 1 fits in fresh but is never marked, since reach ignores it.
    std::vector<int32_t> work;
    auto reach = [&](int32_t slot) {
        if (slot >= 1 && slot <= n && !fresh[slot]) {
            fresh[slot] = 1;
            work.push_back(slot);
        }
    };
    reach(1);
    while (!work.empty()) {
        const int32_t slot = work.back();
        work.pop_back();
        const FilterInstruction& in = program.Instructions[static_cast<size_t>(slot - 1)];
        // A conditional jump reached before any flag-setting cmp would read flags left over from
        // the previous pixel. A jump that can never be made reads none.
        if (IsConditionalJump(in.Opcode) && JumpResume(in, n) != 0) a.CarriesFlags = true;
        // Past a flag-setting cmp, flags are fresh on this path; end finishes the pixel. Either
        // way the walk does not go on from here.
        if (SetsFlags(in) || in.Opcode == OpEnd) continue;
        const int32_t resume = JumpResume(in, n);
        if (resume != 0) reach(resume);
        // A jmp that can be made never falls through. Every other slot does, including a jmp whose
        // target is unusable.
        if (in.Opcode != OpJmp || resume == 0) reach(slot + 1);
    }
    return a;
}

std::string DescribeAnalysis(const ProgramAnalysis& a)
{
    std::string text = "# path: ";
    text += RunsBatched(a) ? "batched" : "scalar";
    text += "; reads ";
    AppendRegisters(text, a.Reads);
    text += "; writes ";
    AppendRegisters(text, a.Writes);
    text += "; flags: ";
    text += a.CarriesFlags ? "carried from pixel to pixel" : "fresh per pixel";
    text += "; jumps: ";
    // "backward" means some jump resumes at or before its own slot.
    text += a.ForwardOnly ? "forward" : "backward";
    text += "; random: ";
    text += a.ReadsRandom ? "yes" : "no";
    text += "; reach: ";
    text += a.SamplesAnywhere ? std::string("anywhere")
            : a.ReadsPixels   ? "x " + std::to_string(a.ReachX) + ", y " + std::to_string(a.ReachY)
                              : "no pixel operands";
    if (!a.RegistersInRange) text += "; registers out of range";
    if (a.SlotCount > MaxStepsPerPixel) text += "; more slots than the step budget";
    text += '\n';
    return text;
}
