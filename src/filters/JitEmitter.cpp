#include "filters/JitFrame.h"
#include "filters/JitProgram.h"
#include "filters/Interpreter.h"
#include "filters/JitRegisterCache.h"
#include "filters/Opcodes.h"

#include <xbyak/xbyak.h>

#include <bit>
#include <cmath>
#include <limits>
#include <map>

namespace {

using namespace Xbyak;

// vcmpps predicates: ordered and quiet, so NaN compares false as in C++.
constexpr uint8_t CmpEqual = 0x00, CmpLess = 0x11, CmpGreater = 0x1E, CmpUnordered = 0x03, CmpOrdered = 0x07;

bool SpecialRegister(int32_t n) { return (n >= 1 && n <= 4) || (n >= 6 && n <= 8) || n == 19 || n == 20; }

class Emitter : public CodeGenerator {
public:
    Emitter(const std::vector<PreparedSlot>& slots, const ProgramAnalysis& analysis)
        : CodeGenerator(4096 + slots.size() * 96, AutoGrow), Slots(slots), Analysis(analysis),
          Cache(*this, [this](int32_t n) { return Uniform(n) ? Start(n) : Reg(n); },
                [this](int32_t n) { return Loops || n <= 4 || LastRead[static_cast<size_t>(n)] >= Current; }),
          Loops(!analysis.ForwardOnly)
    {
        for (int32_t s = 1; s <= static_cast<int32_t>(slots.size()); ++s) {
            const PreparedSlot& in = slots[static_cast<size_t>(s - 1)];
            for (const PreparedOperand* o : {&in.A, &in.B})
                if (o->Kind == 1 && o->Register >= 0 && o->Register < 100) LastRead[static_cast<size_t>(o->Register)] = s;
        }
    }

    // Fills program; false when some slot cannot be expressed.
    bool Generate(JitProgram& program)
    {
        const int32_t n = static_cast<int32_t>(Slots.size());
        TargetIndex.assign(static_cast<size_t>(n) + 2, -1);
        auto makeTarget = [&](int32_t slot) {
            if (slot <= n && TargetIndex[static_cast<size_t>(slot)] < 0) TargetIndex[static_cast<size_t>(slot)] = Targets++;
        };
        for (int32_t s = 1; s <= n; ++s) {
            const int32_t resume = ResumeOf(s);
            if (resume == 0 || resume == s + 1) continue;
            makeTarget(resume);
            if (resume <= s) makeTarget(s + 1);  // where the lanes that leave the loop wait
        }
        TargetLabels.resize(static_cast<size_t>(Targets));
        NextTarget.assign(static_cast<size_t>(n) + 2, -1);
        for (int32_t s = n; s >= 1; --s)
            NextTarget[static_cast<size_t>(s)] = TargetIndex[static_cast<size_t>(s)] >= 0 ? TargetIndex[static_cast<size_t>(s)]
                                                                                       : NextTarget[static_cast<size_t>(s) + 1];
        for (const PreparedSlot& slot : Slots)
            if (slot.Opcode == OpCmp) HasCompare = true;
        SegmentEnd.assign(static_cast<size_t>(n) + 2, n);
        for (int32_t s = n - 1; s >= 1; --s)
            SegmentEnd[static_cast<size_t>(s)] = EndsSegment(s) || TargetIndex[static_cast<size_t>(s) + 1] >= 0
                                                     ? s
                                                     : SegmentEnd[static_cast<size_t>(s) + 1];

        Prologue();
        for (int32_t s = 1; s <= n; ++s) {
            Current = s;
            if (!EmitSlot(s)) return false;
        }
        Current = n + 1;
        Cache.Release();
        L(BlockEnd);
        StorePixels();
        L(NextBlock);
        add(r13, 32);
        add(r14, 32);
        add(r15, qword[rbx + offsetof(JitFrame, WeightStep)]);
        add(dword[rbx + offsetof(JitFrame, X)], 8);
        dec(rbp);
        jnz(BlockLoop, T_NEAR);
        L(Exit);
        Epilogue();
        if (Loops) {
            L(Bail);
            mov(qword[rbx + offsetof(JitFrame, Blocks)], rbp);
            mov(dword[rbx + offsetof(JitFrame, Bailed)], 1);
            jmp(Exit, T_NEAR);
        }
        readyRE();

        program.Constants.resize(Pool.size());
        for (const auto& [bits, index] : Pool)
            std::fill(std::begin(program.Constants[static_cast<size_t>(index)].Bits),
                      std::end(program.Constants[static_cast<size_t>(index)].Bits), bits);
        program.Targets = Targets;
        program.Entry = getCode<void (*)(JitFrame*)>();
        return true;
    }

private:
    const std::vector<PreparedSlot>& Slots;
    const ProgramAnalysis& Analysis;
    std::vector<int32_t> TargetIndex;  // per slot: its pending-lane block, or -1
    std::vector<int32_t> NextTarget;   // per slot: the block of the first target at or after it
    std::vector<Label> TargetLabels;
    int32_t Targets = 0;
    bool HasCompare = false;
    bool Partial = false;  // some lane may have left the straight path: writes are masked
    std::map<uint32_t, int32_t> Pool;  // constant bits -> block after the start blocks
    Label BlockLoop, BlockEnd, NextBlock, Exit;
    std::array<int32_t, 100> LastRead{};  // per register: the last slot that reads it, 0 for none
    int32_t Current = 0;                  // the slot being emitted
    int32_t ComparedAt = -1;              // the slot of the last cmp emitted
    JitRegisterCache Cache;
    // A program with loops counts each lane's steps, slot by slot as the interpreter does,
    // a run of slots at a time: the run from a slot to the end of its segment (the next jump
    // made, end, or the slot before a target).
    bool Loops = false;
    bool SegmentOpen = false;
    std::vector<int32_t> SegmentEnd;
    Label Bail;  // a lane may run out of steps: the block is left to the interpreter

    bool EndsSegment(int32_t s) const
    {
        const PreparedSlot& in = Slots[static_cast<size_t>(s - 1)];
        const int32_t resume = ResumeOf(s);
        return in.Opcode == OpEnd || (resume != 0 && resume != s + 1);
    }

    void CountSteps(int32_t s)
    {
        SegmentOpen = true;
        if (!Loops) return;
        const int32_t slots = SegmentEnd[static_cast<size_t>(s)] - s + 1;
        vpand(ymm0, ymm14, Const(static_cast<uint32_t>(slots)));
        vpaddd(ymm0, ymm0, Frame(offsetof(JitFrame, Steps)));
        vmovdqa(Frame(offsetof(JitFrame, Steps)), ymm0);
    }

    int32_t ResumeOf(int32_t s) const
    {
        const PreparedSlot& in = Slots[static_cast<size_t>(s - 1)];
        if (in.Opcode < OpJmp || in.Opcode > OpJse || in.Target < 0) return 0;
        return in.Target + 1;
    }

    Address Reg(int32_t n) { return yword[rbx + offsetof(JitFrame, Registers) + 32 * n]; }
    Address Frame(size_t offset) { return yword[rbx + offset]; }
    Address Start(int32_t n) { return yword[r12 + 32 * n]; }
    Address Pending(int32_t index) { return yword[rbx + sizeof(JitFrame) + 32 * static_cast<size_t>(index)]; }
    Address Const(uint32_t bits)
    {
        auto [it, added] = Pool.try_emplace(bits, static_cast<int32_t>(Pool.size()));
        return yword[r12 + 32 * (JitStartBlocks + it->second)];
    }
    Address ConstFloat(float v) { return Const(std::bit_cast<uint32_t>(v)); }

    // A register whose value is the run's own in every lane: read straight from the pool.
    bool Uniform(int32_t n) const { return !SpecialRegister(n) && !Analysis.Writes[n]; }

    // The label the code goes on at when no lane runs slot s + 1 onwards: the next slot
    // that lanes may wait for, else the block's end.
    Label& After(int32_t s)
    {
        const int32_t index = NextTarget[static_cast<size_t>(s) + 1];
        return index >= 0 ? TargetLabels[static_cast<size_t>(index)] : BlockEnd;
    }

    void ReloadMasks()
    {
        vmovaps(ymm14, Frame(offsetof(JitFrame, Active)));
        vmovaps(ymm15, Frame(offsetof(JitFrame, Live)));
        vmovaps(ymm13, Const(0xFF));
    }

    // The channel byte at byteOffset from each lane's pixel as a number.
    bool LoadPixel(const Ymm& dst, ptrdiff_t byteOffset)
    {
        const ptrdiff_t channel = ((byteOffset % 4) + 4) % 4;
        const ptrdiff_t cell = byteOffset - channel;
        if (cell > std::numeric_limits<int32_t>::max() / 2 || cell < std::numeric_limits<int32_t>::min() / 2) return false;
        // Every lane of a block is a pixel of the rect (JitRange.cpp), so its neighbours within
        // the reach may be read whole; the load goes into the first operation.
        const Address words = ptr[r13 + static_cast<int32_t>(cell)];
        if (channel == 0) {
            vpand(dst, ymm13, words);
        } else {
            vpsrld(dst, words, static_cast<uint8_t>(8 * channel));
            if (channel != 3) vpand(dst, dst, ymm13);
        }
        vcvtdq2ps(dst, dst);
        return true;
    }

    void ExtractByte(const Ymm& dst, const Ymm& words, int32_t byte)
    {
        if (byte != 0) vpsrld(dst, words, static_cast<uint8_t>(8 * byte));
        else if (dst.getIdx() != words.getIdx()) vmovdqa(dst, words);
        if (byte != 3) vpand(dst, dst, ymm13);
        vcvtdq2ps(dst, dst);
    }

    // The operand's value: its register's ymm register, or loaded into scratch. Null when
    // it cannot be expressed.
    const Ymm* Operand(const PreparedOperand& o, const Ymm& scratch)
    {
        switch (o.Kind) {
        case 1: return &Cache.Get(o.Register);
        case 2: vmovaps(scratch, ConstFloat(o.Value)); return &scratch;
        case 3: return LoadPixel(scratch, o.ByteOffset) ? &scratch : nullptr;
        default: return nullptr;
        }
    }

    // ymm0 into register dest, in the running lanes only once lanes may have parted.
    void StoreResult(int32_t dest)
    {
        if (Partial) {
            const Ymm& old = Cache.Get(dest);
            vblendvps(old, old, ymm0, ymm14);
            Cache.MarkDirty(dest);
        } else {
            vmovaps(Cache.Define(dest), ymm0);
        }
    }

    void Prologue()
    {
        for (const Reg64& r : {rbx, rbp, r12, r13, r14, r15}) push(r);
        sub(rsp, 8);  // the stack 16-byte aligned at the calls
        mov(rbx, rdi);
        mov(r12, qword[rbx + offsetof(JitFrame, Pool)]);
        mov(r13, qword[rbx + offsetof(JitFrame, Source)]);
        mov(r14, qword[rbx + offsetof(JitFrame, Target)]);
        mov(r15, qword[rbx + offsetof(JitFrame, Weights)]);
        mov(rbp, qword[rbx + offsetof(JitFrame, Blocks)]);
        test(rbp, rbp);
        jz(Exit, T_NEAR);

        L(BlockLoop);
        vmovaps(ymm15, Frame(offsetof(JitFrame, Live)));
        vmovups(ymm0, ptr[r15]);
        vmovaps(Frame(offsetof(JitFrame, Weight)), ymm0);
        vxorps(ymm1, ymm1, ymm1);
        vcmpps(ymm1, ymm0, ymm1, CmpGreater);
        vandps(ymm1, ymm1, ymm15);
        vmovaps(Frame(offsetof(JitFrame, Selected)), ymm1);
        vptest(ymm1, ymm1);
        jz(NextBlock, T_NEAR);
        vmovaps(ymm13, Const(0xFF));

        // The pixel's own channels into r1..r4: alpha is byte 3, red 2, green 1, blue 0.
        vmovdqu(ymm2, ptr[r13]);
        for (int32_t r = 1; r <= 4; ++r) {
            ExtractByte(ymm0, ymm2, 4 - r);
            vmovaps(Reg(r), ymm0);
        }
        for (int32_t r = 5; r <= 99; ++r)
            if (Analysis.Reads[r] && Analysis.Writes[r] && !SpecialRegister(r)) {
                vmovaps(ymm0, Start(r));
                vmovaps(Reg(r), ymm0);
            }
        if (Analysis.Reads[19]) {
            vpbroadcastd(ymm0, dword[rbx + offsetof(JitFrame, X)]);
            vpaddd(ymm0, ymm0, LaneNumbers());
            vcvtdq2ps(ymm0, ymm0);
            vmovaps(Reg(19), ymm0);
        }
        if (Analysis.Reads[20]) {
            vcvtsi2ss(xmm0, xmm0, dword[rbx + offsetof(JitFrame, Y)]);
            vbroadcastss(ymm0, xmm0);
            vmovaps(Reg(20), ymm0);
        }
        for (int32_t which = 0; which < 3; ++which)
            if (Analysis.Reads[6 + which]) {
                vzeroupper();
                mov(rdi, rbx);
                mov(esi, which);
                mov(rax, reinterpret_cast<size_t>(&PictavoJitRandom));
                call(rax);
            }
        vmovaps(ymm15, Frame(offsetof(JitFrame, Live)));
        vmovaps(ymm13, Const(0xFF));
        if (HasCompare) {
            vmovaps(ymm0, Const(JitNoFlags));
            vmovaps(Frame(offsetof(JitFrame, Flags)), ymm0);
        }
        if (Loops) {
            // Only the selected lanes run, so that one whose result is thrown away cannot
            // run out of steps; the steps start at none.
            vmovaps(ymm14, Frame(offsetof(JitFrame, Selected)));
            vpxor(ymm0, ymm0, ymm0);
            vmovdqa(Frame(offsetof(JitFrame, Steps)), ymm0);
        } else {
            vpcmpeqd(ymm14, ymm14, ymm14);  // every lane runs from the first slot
        }
        Partial = false;
        SegmentOpen = false;
    }

    // 0, 1, ..., 7 as whole numbers: not a broadcast constant, so kept apart in the pool's
    // first start block (register 0 does not exist).
    Address LaneNumbers() { return yword[r12]; }

    void Epilogue()
    {
        vzeroupper();
        add(rsp, 8);
        for (const Reg64& r : {r15, r14, r13, r12, rbp, rbx}) pop(r);
        ret();
    }

    void CallOut(int32_t op, const PreparedSlot& in, const Ymm& a, const Ymm* b)
    {
        vmovaps(Frame(offsetof(JitFrame, TempA)), a);
        if (b) vmovaps(Frame(offsetof(JitFrame, TempB)), *b);
        vmovaps(Frame(offsetof(JitFrame, Active)), ymm14);
        Cache.Release();
        vzeroupper();
        mov(rdi, rbx);
        mov(esi, op);
        mov(rax, reinterpret_cast<size_t>(&PictavoJitCall));
        call(rax);
        ReloadMasks();
        vmovaps(ymm0, Frame(offsetof(JitFrame, Out)));
        StoreResult(in.DestRegister);
    }

    // ymm0 = FilterMin or FilterMax of a and b (Interpreter.h).
    void MinMax(bool minimum, const Ymm& a, const Ymm& b)
    {
        // a < b ? a : b (a > b for max): b when a is NaN or both are equal, as there.
        if (minimum) vminps(ymm2, a, b);
        else vmaxps(ymm2, a, b);
        // Where b is NaN the result is a.
        vcmpps(ymm3, b, b, CmpUnordered);
        vblendvps(ymm0, ymm2, a, ymm3);
    }

    void Compare(const Ymm& a, const Ymm& b)
    {
        vcmpps(ymm2, a, b, CmpEqual);
        vcmpps(ymm3, a, b, CmpGreater);
        vcmpps(ymm4, a, b, CmpLess);
        // The three masks stay in ymm2..ymm4 for a jump right after.
        vandps(ymm0, ymm2, Const(14));
        vandps(ymm1, ymm3, Const(5));
        vorps(ymm0, ymm0, ymm1);
        vandps(ymm1, ymm4, Const(9));
        vorps(ymm0, ymm0, ymm1);
        if (Partial) {
            vmovaps(ymm1, Frame(offsetof(JitFrame, Flags)));
            vblendvps(ymm0, ymm1, ymm0, ymm14);
        }
        vmovaps(Frame(offsetof(JitFrame, Flags)), ymm0);
        ComparedAt = Current;
    }

    // The lanes whose flags have the bit, from the masks of a cmp in the slot just before
    // with no lanes joining in between: its lanes are the running ones. Else from the flags.
    const Ymm& FlagLanes(int32_t s, int32_t bit)
    {
        if (ComparedAt == s - 1 && TargetIndex[static_cast<size_t>(s)] < 0) {
            switch (bit) {
            case 2: return ymm2;                                // equal
            case 1: vorps(ymm0, ymm3, ymm4); return ymm0;       // greater or less
            case 4: vorps(ymm0, ymm2, ymm3); return ymm0;       // equal or greater
            default: vorps(ymm0, ymm2, ymm4); return ymm0;      // equal or less
            }
        }
        vmovdqa(ymm0, Frame(offsetof(JitFrame, Flags)));
        vpand(ymm0, ymm0, Const(static_cast<uint32_t>(bit)));
        vpxor(ymm1, ymm1, ymm1);
        vpcmpeqd(ymm0, ymm0, ymm1);
        vpcmpeqd(ymm1, ymm1, ymm1);
        vpxor(ymm0, ymm0, ymm1);
        return ymm0;
    }

    void Jump(int32_t s, const PreparedSlot& in)
    {
        const int32_t resume = ResumeOf(s);
        if (resume == 0 || resume == s + 1) return;  // never made, or to the next slot anyway
        const int32_t n = static_cast<int32_t>(Slots.size());
        const int32_t bit = in.Opcode == OpJeq ? 2 : in.Opcode == OpJne ? 1 : in.Opcode == OpJge ? 4 : in.Opcode == OpJse ? 8 : 0;
        if (bit == 0) {
            vmovaps(ymm1, ymm14);
            vxorps(ymm14, ymm14, ymm14);
        } else {
            const Ymm& jumping = FlagLanes(s, bit);
            vandps(ymm1, jumping, ymm14);
            vandnps(ymm14, jumping, ymm14);
        }
        Partial = true;
        SegmentOpen = false;
        if (resume <= s) {
            JumpBack(s, resume);
            return;
        }
        if (resume <= n) {
            const Address pending = Pending(TargetIndex[static_cast<size_t>(resume)]);
            vorps(ymm1, ymm1, pending);
            vmovaps(pending, ymm1);
        }
        Cache.WriteBack();
        if (bit == 0) {
            jmp(After(s), T_NEAR);
        } else {
            vptest(ymm14, ymm14);
            jz(After(s), T_NEAR);
        }
    }

    // Lanes ymm1 go back to slot resume, those in ymm14 wait at s + 1 meanwhile; a lane that
    // might pass the step budget before its next jump back leaves the block to the interpreter.
    void JumpBack(int32_t s, int32_t resume)
    {
        Label none;
        Cache.WriteBack();  // on both ways: the cache takes the registers as written home
        vptest(ymm1, ymm1);
        jz(none, T_NEAR);
        const int32_t n = static_cast<int32_t>(Slots.size());
        vmovdqa(ymm0, Frame(offsetof(JitFrame, Steps)));
        vpcmpgtd(ymm0, ymm0, Const(static_cast<uint32_t>(MaxStepsPerPixel - n)));
        vptest(ymm0, ymm1);
        jnz(Bail, T_NEAR);
        const Address back = Pending(TargetIndex[static_cast<size_t>(resume)]);
        vorps(ymm1, ymm1, back);
        vmovaps(back, ymm1);
        if (s + 1 <= n) {
            const Address wait = Pending(TargetIndex[static_cast<size_t>(s) + 1]);
            vorps(ymm14, ymm14, wait);
            vmovaps(wait, ymm14);
        }
        vxorps(ymm14, ymm14, ymm14);
        jmp(TargetLabels[static_cast<size_t>(TargetIndex[static_cast<size_t>(resume)])], T_NEAR);
        L(none);
    }

    bool EmitSlot(int32_t s)
    {
        if (const int32_t index = TargetIndex[static_cast<size_t>(s)]; index >= 0) {
            Cache.Release();
            L(TargetLabels[static_cast<size_t>(index)]);
            vorps(ymm14, ymm14, Pending(index));
            vxorps(ymm0, ymm0, ymm0);
            vmovaps(Pending(index), ymm0);
            vptest(ymm14, ymm14);
            jz(After(s), T_NEAR);
            Partial = true;  // lanes arrive here from elsewhere, or again
            CountSteps(s);
        } else if (!SegmentOpen) {
            CountSteps(s);
        }
        const PreparedSlot& in = Slots[static_cast<size_t>(s - 1)];
        switch (in.Opcode) {
        case OpAdd: case OpSub: case OpMul: case OpDiv: case OpMin: case OpMax: case OpCmp:
        case OpExp: case OpAtan2: case OpAlphaAt: case OpRedAt: case OpGreenAt: case OpBlueAt:
        {
            if (in.A.Kind == 0 || in.B.Kind == 0) return true;
            const Ymm* a = Operand(in.A, ymm0);
            const Ymm* b = a ? Operand(in.B, ymm1) : nullptr;
            if (!b) return false;
            switch (in.Opcode) {
            case OpAdd: vaddps(ymm0, *a, *b); break;
            case OpSub: vsubps(ymm0, *a, *b); break;
            case OpMul: vmulps(ymm0, *a, *b); break;
            case OpDiv: vdivps(ymm0, *a, *b); break;
            case OpMin: MinMax(true, *a, *b); break;
            case OpMax: MinMax(false, *a, *b); break;
            case OpCmp: Compare(*a, *b); return true;
            default: CallOut(in.Opcode, in, *a, b); return true;
            }
            StoreResult(in.DestRegister);
            return true;
        }
        case OpMov: case OpSin: case OpCos: case OpAbs: case OpSqrt: case OpFloor: case OpLog:
        {
            if (in.A.Kind == 0) return true;
            const Ymm* a = Operand(in.A, ymm0);
            if (!a) return false;
            switch (in.Opcode) {
            case OpMov: if (a->getIdx() != 0) vmovaps(ymm0, *a); break;
            case OpAbs: vandps(ymm0, *a, Const(0x7FFFFFFF)); break;
            case OpSqrt: vsqrtps(ymm0, *a); break;
            case OpFloor: vroundps(ymm0, *a, 9); break;  // down, raising no inexact flag
            default: CallOut(in.Opcode, in, *a, nullptr); return true;
            }
            StoreResult(in.DestRegister);
            return true;
        }
        case OpJmp: case OpJeq: case OpJne: case OpJge: case OpJse:
            Jump(s, in);
            return true;
        case OpEnd:
            vxorps(ymm14, ymm14, ymm14);
            Partial = true;
            SegmentOpen = false;
            Cache.WriteBack();
            jmp(After(s), T_NEAR);
            return true;
        default:
            return true;
        }
    }

    // Each lane's result mixed into its old pixel by its weight, as MixChannel does, and
    // stored for the selected lanes; the flags of the last selected lane that ran a cmp kept.
    void StorePixels()
    {
        vmovaps(ymm15, Frame(offsetof(JitFrame, Live)));
        vmovaps(ymm13, Const(0xFF));
        vmovdqu(ymm5, ptr[r14]);
        vmovaps(ymm6, Frame(offsetof(JitFrame, Weight)));
        vmovaps(ymm7, ConstFloat(1.0f));
        vsubps(ymm7, ymm7, ymm6);
        vxorps(ymm8, ymm8, ymm8);
        vxorps(ymm12, ymm12, ymm12);
        const int32_t order[4][2] = {{4, 0}, {3, 1}, {2, 2}, {1, 3}};  // register, byte
        for (const auto& [reg, byte] : order) {
            vmovaps(ymm0, Reg(reg));
            vcmpps(ymm1, ymm0, ymm0, CmpOrdered);
            vandps(ymm0, ymm0, ymm1);  // NaN counts as 0
            vmulps(ymm0, ymm6, ymm0);
            ExtractByte(ymm1, ymm5, byte);
            vmulps(ymm1, ymm7, ymm1);
            vaddps(ymm0, ymm0, ymm1);
            vmaxps(ymm0, ymm0, ymm12);  // v > 0 ? v : 0, NaN included
            vminps(ymm0, ymm0, ConstFloat(255.0f));
            vcvtps2dq(ymm0, ymm0);      // nearest, halves to even, in the default mode
            if (byte != 0) vpslld(ymm0, ymm0, static_cast<uint8_t>(8 * byte));
            vpor(ymm8, ymm8, ymm0);
        }
        vmovaps(ymm1, Frame(offsetof(JitFrame, Selected)));
        // A masked store costs many times a plain one: kept for blocks with lanes left out.
        Label masked, stored;
        vmovmskps(eax, ymm1);
        cmp(eax, 0xFF);
        jne(masked, T_NEAR);
        vmovdqu(ptr[r14], ymm8);
        jmp(stored, T_NEAR);
        L(masked);
        vpmaskmovd(ptr[r14], ymm1, ymm8);
        L(stored);
        Label same;
        vpxor(ymm0, ymm8, ymm5);
        vptest(ymm0, ymm1);
        jz(same, T_NEAR);
        mov(dword[rbx + offsetof(JitFrame, Changed)], 1);
        L(same);
        if (!HasCompare) return;
        Label none;
        vmovdqa(ymm0, Frame(offsetof(JitFrame, Flags)));
        vpcmpeqd(ymm0, ymm0, Const(JitNoFlags));
        vandnps(ymm0, ymm0, ymm1);
        vmovmskps(eax, ymm0);
        test(eax, eax);
        jz(none, T_NEAR);
        bsr(ecx, eax);
        mov(edx, dword[rbx + offsetof(JitFrame, Flags) + rcx * 4]);
        mov(dword[rbx + offsetof(JitFrame, LastFlags)], edx);
        add(ecx, dword[rbx + offsetof(JitFrame, X)]);
        mov(dword[rbx + offsetof(JitFrame, LastFlaggedX)], ecx);
        L(none);
    }
};

}  // namespace

bool ProcessorHasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

std::string JitRefusal(const ProgramAnalysis& analysis)
{
    if (analysis.CarriesFlags) return "its flags pass from pixel to pixel";
    if (!analysis.RegistersInRange) return "it names registers out of range";
    if (!RunsBatched(analysis)) return "it has more slots than the step budget";
    if (!ProcessorHasAvx2()) return "the processor has no AVX2";
    return {};
}

std::shared_ptr<const JitProgram> BuildJitProgram(const std::vector<PreparedSlot>& slots,
                                                  const ProgramAnalysis& analysis, std::string* whyNot)
{
    std::string refusal = JitRefusal(analysis);
    if (refusal.empty()) {
        try {
            auto emitter = std::make_shared<Emitter>(slots, analysis);
            auto program = std::make_shared<JitProgram>();
            if (emitter->Generate(*program)) {
                program->Code = emitter;
                return program;
            }
            refusal = "a slot the generator does not cover";
        } catch (const std::exception&) {
            refusal = "its code could not be built";
        }
    }
    if (whyNot) *whyNot = refusal;
    return nullptr;
}
