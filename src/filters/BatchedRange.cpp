#include "filters/BatchedRange.h"

#include "filters/FilterRandom.h"
#include "filters/Interpreter.h"
#include "filters/Opcodes.h"
#include "filters/OpenMp.h"
#include "filters/PictureSampler.h"
#include "filters/PixelMix.h"
#include "filters/RowRanges.h"
#include "filters/RunThreads.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>


namespace {

// A source operand of the batched path: a register's lanes, one value for every lane, or
// a channel byte at a fixed distance from each lane's own pixel.
enum class Form : uint8_t { None, Lanes, Scalar, Pixel };
struct StripOperand {
    Form Kind = Form::None;
    int32_t Lanes = 0;  // index of the register's lanes
    float Value = 0;
    ptrdiff_t ByteOffset = 0;
};
struct StripSlot {
    int32_t Opcode = 0;
    int32_t Dest = 0;  // index of the destination's lanes
    StripOperand A, B;
    int32_t Resume = 0;  // the slot a jump continues with; 0 when it is never made
};

// How a register's lanes are set before the first slot of a strip.
enum class Start : uint8_t { None, Channel, Random, X, Uniform };
struct RegisterStart {
    Start Kind = Start::None;
    int32_t Lanes = 0;
    ptrdiff_t Byte = 0;  // Channel: the byte within the pixel
    int32_t Which = 0;   // Random: 0..2
    int32_t Register = 0;  // Uniform: the register whose starting value every lane takes
};

}  // namespace

// The program laid out for strips: only the registers it touches get lanes.
struct StripPlan {
    std::vector<StripSlot> Slots;  // slot n at [n - 1]
    std::vector<RegisterStart> Starts;
    int32_t LaneSets = 0;
    int32_t Output[5] = {};  // lanes of r1..r4
    int32_t YLanes = -1;     // r20 when read: the row, the same for every lane
    bool Loops = false;      // a jump goes back: each lane counts its steps against the budget
};

namespace {

// Pixels of one row run together; their registers stay in the first-level cache. The parts of
// a strip's run below are inlined: as calls, a slot of a short program costs a few per cent.
constexpr int32_t StripLength = 256;
// A range with less work than this (pixels x slots), and fewer pixels than ParallelFrom,
// runs on one thread: waking the others would cost more.
constexpr int64_t ParallelWork = int64_t{1} << 19;
// Flags of a lane whose pixel has run no cmp yet (no jump tests this bit).
constexpr int8_t NoFlags = 16;

// One thread's lanes.
struct Workspace {
    std::vector<float> Registers;  // LaneSets x StripLength
    float TempA[StripLength], TempB[StripLength];
    int32_t Wake[StripLength];  // the slot a lane runs next; beyond the last when it is done
    int32_t Steps[StripLength];  // slots a lane has run, for a program with loops
    uint8_t Active[StripLength];
    int8_t Flags[StripLength];
    bool Selected[StripLength];
    float Weight[StripLength];

    explicit Workspace(int32_t laneSets) : Registers(static_cast<size_t>(laneSets) * StripLength, 0.0f) {}
    float* Lanes(int32_t index) { return Registers.data() + static_cast<size_t>(index) * StripLength; }
};

// A source made ready for one slot: lanes to read, or one value for all.
struct Source {
    const float* Lanes = nullptr;
    float Value = 0;
};

// step: the bytes from one lane's pixel to the next one's.
inline Source Fetch(Workspace& ws, const StripOperand& o, const uint8_t* base, ptrdiff_t step, int32_t m, float* temp)
{
    switch (o.Kind) {
    case Form::Lanes: return {ws.Lanes(o.Lanes), 0};
    case Form::Scalar: return {nullptr, o.Value};
    case Form::Pixel: {
        const uint8_t* p = base + o.ByteOffset;
        for (int32_t i = 0; i < m; ++i) temp[i] = p[step * i];
        return {temp, 0};
    }
    default: return {nullptr, 0};
    }
}

// out[i] = f(a[i], b[i]) for the active lanes (all of them when active is null).
template <typename F>
inline void Binary(float* out, Source a, Source b, int32_t m, const uint8_t* active, F f)
{
    if (!active) {
        if (a.Lanes && b.Lanes) for (int32_t i = 0; i < m; ++i) out[i] = f(a.Lanes[i], b.Lanes[i]);
        else if (a.Lanes) for (int32_t i = 0; i < m; ++i) out[i] = f(a.Lanes[i], b.Value);
        else if (b.Lanes) for (int32_t i = 0; i < m; ++i) out[i] = f(a.Value, b.Lanes[i]);
        else std::fill(out, out + m, f(a.Value, b.Value));
        return;
    }
    if (a.Lanes && b.Lanes) for (int32_t i = 0; i < m; ++i) out[i] = active[i] ? f(a.Lanes[i], b.Lanes[i]) : out[i];
    else if (a.Lanes) for (int32_t i = 0; i < m; ++i) out[i] = active[i] ? f(a.Lanes[i], b.Value) : out[i];
    else if (b.Lanes) for (int32_t i = 0; i < m; ++i) out[i] = active[i] ? f(a.Value, b.Lanes[i]) : out[i];
    else {
        const float v = f(a.Value, b.Value);
        for (int32_t i = 0; i < m; ++i) out[i] = active[i] ? v : out[i];
    }
}

// A binary slot over all lanes with one pixel operand, its bytes read where they are used
// rather than gathered into lanes first: sums over neighbours are made of these.
template <typename F>
inline void BinaryWithPixel(float* out, Source other, const uint8_t* bytes, ptrdiff_t step, bool pixelFirst, int32_t m,
                            F f)
{
    if (other.Lanes && pixelFirst) for (int32_t i = 0; i < m; ++i) out[i] = f(static_cast<float>(bytes[step * i]), other.Lanes[i]);
    else if (other.Lanes) for (int32_t i = 0; i < m; ++i) out[i] = f(other.Lanes[i], static_cast<float>(bytes[step * i]));
    else if (pixelFirst) for (int32_t i = 0; i < m; ++i) out[i] = f(static_cast<float>(bytes[step * i]), other.Value);
    else for (int32_t i = 0; i < m; ++i) out[i] = f(other.Value, static_cast<float>(bytes[step * i]));
}

template <typename F>
inline void Unary(float* out, Source a, int32_t m, const uint8_t* active, F f)
{
    Binary(out, a, Source{nullptr, 0}, m, active, [f](float x, float) { return f(x); });
}

// The interpreter's arithmetic: in double precision, stored in single.
struct AddOp { float operator()(float a, float b) const { return static_cast<float>(double{a} + double{b}); } };
struct SubOp { float operator()(float a, float b) const { return static_cast<float>(double{a} - double{b}); } };
struct MulOp { float operator()(float a, float b) const { return static_cast<float>(double{a} * double{b}); } };
struct DivOp { float operator()(float a, float b) const { return static_cast<float>(double{a} / double{b}); } };
struct ExpOp { float operator()(float a, float b) const { return static_cast<float>(std::pow(double{a}, double{b})); } };

// The flags a cmp leaves: 14 for equal, 5 for greater, 9 for smaller, 0 when either is not a
// number. Sums of exclusive tests rather than branches, so a strip's compares vectorise.
inline int8_t CompareLane(float a, float b)
{
    return static_cast<int8_t>((a == b) * 14 + (a > b) * 5 + (a < b) * 9);
}

struct StripResult {
    bool Changed = false;
    int32_t LastFlagged = -1;  // the last lane whose pixel ran a cmp
    int8_t Flags = 0;          // the flags that lane left
    int32_t OutOfSteps = 0;    // pixels that ended on the step budget
};

// The distance from a pixel to the one above it in each grid of a run, in cells.
struct RowSteps {
    ptrdiff_t Source = 0, Weights = 0, Target = 0;
};

// Takes each lane's selection weight; a lane outside the selection never runs. Returns how
// many lanes are selected.
int32_t TakeLaneWeights(Workspace& ws, const float* weights, ptrdiff_t weightStep, int32_t m, int32_t slots)
{
    int32_t selected = 0;
    for (int32_t i = 0; i < m; ++i) {
        const float w = weights ? weights[weightStep * i] : 1.0f;
        ws.Weight[i] = w;
        ws.Selected[i] = w > 0;
        selected += ws.Selected[i];
        ws.Wake[i] = ws.Selected[i] ? 1 : slots + 1;
        ws.Flags[i] = NoFlags;
        ws.Steps[i] = 0;
    }
    return selected;
}

// Sets the lanes of every register the program reads before writing.
template <bool Down>
void StartRegisters(const StripPlan& plan, Workspace& ws, const FilterInputs& inputs, const std::array<float, 100>& start,
                    const uint8_t* base, ptrdiff_t step, int32_t x0, int32_t y0, int32_t m)
{
    for (const RegisterStart& s : plan.Starts) {
        float* r = ws.Lanes(s.Lanes);
        switch (s.Kind) {
        case Start::Channel:
            for (int32_t i = 0; i < m; ++i) r[i] = base[step * i + s.Byte];
            break;
        case Start::Random:
            for (int32_t i = 0; i < m; ++i)
                r[i] = FilterRandom(inputs.RandomKey, Down ? x0 : x0 + i, Down ? y0 + i : y0, s.Which);
            break;
        case Start::X:
            if (Down) std::fill(r, r + m, static_cast<float>(x0));
            else for (int32_t i = 0; i < m; ++i) r[i] = static_cast<float>(x0 + i);
            break;
        case Start::Uniform:
            if (Down && s.Lanes == plan.YLanes) for (int32_t i = 0; i < m; ++i) r[i] = static_cast<float>(y0 + i);
            else std::fill(r, r + m, s.Lanes == plan.YLanes ? static_cast<float>(y0) : start[s.Register]);
            break;
        default: break;
        }
    }
}

// Where a strip stands: every lane waits at a slot no earlier than the current one; all lanes
// run a slot when the latest of them waits for it, none when the earliest waits for a later one.
struct LaneWalk {
    int32_t MinWake = 1, MaxWake = 1;
};

// What a slot of arithmetic reads and where it writes, for the lanes that run it.
struct SlotLanes {
    Workspace& Ws;
    const uint8_t* Base;
    ptrdiff_t Step;
    int32_t M;
    const uint8_t* Active;  // null when every lane runs the slot
    float* Out;
    Source A(const StripSlot& in) const { return Fetch(Ws, in.A, Base, Step, M, Ws.TempA); }
    Source B(const StripSlot& in) const { return Fetch(Ws, in.B, Base, Step, M, Ws.TempB); }
};

[[gnu::always_inline]] inline void RunTwoPlaceCall(const StripSlot& in, const SlotLanes& l, const PictureSampler& sampler)
{
    if (in.A.Kind == Form::None || in.B.Kind == Form::None) return;
    const Source a = l.A(in), b = l.B(in);
    if (const int32_t channel = SampledChannel(in.Opcode); channel != 0)
        Binary(l.Out, a, b, l.M, l.Active, [&](float x, float y) { return sampler.Sample(x, y, channel); });
    else if (in.Opcode == OpAtan2)
        Binary(l.Out, a, b, l.M, l.Active, [](float u, float v) { return static_cast<float>(std::atan2(double{u}, double{v})); });
    else if (in.Opcode == OpMin)
        Binary(l.Out, a, b, l.M, l.Active, [](float u, float v) { return static_cast<float>(FilterMin(u, v)); });
    else
        Binary(l.Out, a, b, l.M, l.Active, [](float u, float v) { return static_cast<float>(FilterMax(u, v)); });
}

// One operand a channel byte of the lane's pixel, every lane running: read straight from the
// bytes, with no lanes filled first.
[[gnu::always_inline]] inline void RunArithmeticWithPixel(const StripSlot& in, const SlotLanes& l)
{
    const bool pixelFirst = in.A.Kind == Form::Pixel;
    const StripOperand& pixel = pixelFirst ? in.A : in.B;
    const Source other = Fetch(l.Ws, pixelFirst ? in.B : in.A, l.Base, l.Step, l.M, l.Ws.TempA);
    const uint8_t* bytes = l.Base + pixel.ByteOffset;
    switch (in.Opcode) {
    case OpAdd: BinaryWithPixel(l.Out, other, bytes, l.Step, pixelFirst, l.M, AddOp{}); break;
    case OpSub: BinaryWithPixel(l.Out, other, bytes, l.Step, pixelFirst, l.M, SubOp{}); break;
    case OpMul: BinaryWithPixel(l.Out, other, bytes, l.Step, pixelFirst, l.M, MulOp{}); break;
    case OpDiv: BinaryWithPixel(l.Out, other, bytes, l.Step, pixelFirst, l.M, DivOp{}); break;
    default: BinaryWithPixel(l.Out, other, bytes, l.Step, pixelFirst, l.M, ExpOp{}); break;
    }
}

[[gnu::always_inline]] inline void RunArithmetic(const StripSlot& in, const SlotLanes& l)
{
    if (in.A.Kind == Form::None || in.B.Kind == Form::None) return;
    if (!l.Active && in.Opcode != OpCmp && (in.A.Kind == Form::Pixel) != (in.B.Kind == Form::Pixel))
        return RunArithmeticWithPixel(in, l);
    const Source a = l.A(in), b = l.B(in);
    switch (in.Opcode) {
    case OpAdd: Binary(l.Out, a, b, l.M, l.Active, AddOp{}); break;
    case OpSub: Binary(l.Out, a, b, l.M, l.Active, SubOp{}); break;
    case OpMul: Binary(l.Out, a, b, l.M, l.Active, MulOp{}); break;
    case OpDiv: Binary(l.Out, a, b, l.M, l.Active, DivOp{}); break;
    case OpExp: Binary(l.Out, a, b, l.M, l.Active, ExpOp{}); break;
    default:
        for (int32_t i = 0; i < l.M; ++i) {
            const float av = a.Lanes ? a.Lanes[i] : a.Value, bv = b.Lanes ? b.Lanes[i] : b.Value;
            if (!l.Active || l.Active[i]) l.Ws.Flags[i] = CompareLane(av, bv);
        }
        break;
    }
}

[[gnu::always_inline]] inline void RunOnePlaceCall(const StripSlot& in, const SlotLanes& l)
{
    if (in.A.Kind == Form::None) return;
    const Source a = l.A(in);
    switch (in.Opcode) {
    case OpMov: Unary(l.Out, a, l.M, l.Active, [](float v) { return v; }); break;
    case OpSin: Unary(l.Out, a, l.M, l.Active, [](float v) { return static_cast<float>(std::sin(double{v})); }); break;
    case OpCos: Unary(l.Out, a, l.M, l.Active, [](float v) { return static_cast<float>(std::cos(double{v})); }); break;
    case OpSqrt: Unary(l.Out, a, l.M, l.Active, [](float v) { return static_cast<float>(std::sqrt(double{v})); }); break;
    case OpFloor: Unary(l.Out, a, l.M, l.Active, [](float v) { return static_cast<float>(std::floor(double{v})); }); break;
    case OpLog: Unary(l.Out, a, l.M, l.Active, [](float v) { return static_cast<float>(std::log(double{v})); }); break;
    default: Unary(l.Out, a, l.M, l.Active, [](float v) { return static_cast<float>(std::fabs(double{v})); }); break;
    }
}

bool IsJump(int32_t opcode)
{
    return opcode == OpJmp || opcode == OpJeq || opcode == OpJne || opcode == OpJge || opcode == OpJse;
}

// Sends each running lane to the slot it goes on with. True when the lanes may now wait at
// different slots; false when they all went one way and the walk says where.
[[gnu::always_inline]] inline bool RunJump(const StripSlot& in, int32_t s, Workspace& ws, int32_t m, const uint8_t* active, LaneWalk& walk)
{
    if (in.Resume == 0) return false;
    const int8_t bit = in.Opcode == OpJeq ? CompareEqual
                     : in.Opcode == OpJne ? CompareDiffer
                     : in.Opcode == OpJge ? CompareGreaterOrEqual
                     : in.Opcode == OpJse ? CompareSmallerOrEqual
                                          : 0;
    if (!active) {
        // Every lane stands at this slot: when they all go the same way (the usual case, as
        // at a test of the picture's edge) they stay together.
        int32_t taken = 0;
        for (int32_t i = 0; i < m; ++i) taken += bit == 0 || (ws.Flags[i] & bit) != 0;
        if (taken == 0 || taken == m) {
            walk.MinWake = walk.MaxWake = taken == 0 ? s + 1 : in.Resume;
            std::fill(ws.Wake, ws.Wake + m, walk.MinWake);
            return false;
        }
    }
    // A lane that does not jump goes on with the next slot; one that jumps back waits at a
    // slot before this one.
    for (int32_t i = 0; i < m; ++i) {
        const bool taken = bit == 0 || (ws.Flags[i] & bit) != 0;
        if (!active || active[i]) ws.Wake[i] = taken ? in.Resume : s + 1;
    }
    return true;
}

[[gnu::always_inline]] inline bool RunEnd(int32_t slots, Workspace& ws, int32_t m, const uint8_t* active, LaneWalk& walk)
{
    if (!active) {
        walk.MinWake = walk.MaxWake = slots + 1;
        std::fill(ws.Wake, ws.Wake + m, slots + 1);
        return false;
    }
    for (int32_t i = 0; i < m; ++i)
        if (active[i]) ws.Wake[i] = slots + 1;
    return true;
}

// As the scalar path counts: every slot a pixel runs is a step. True when a lane has now run
// its last.
[[gnu::always_inline]] inline bool CountSteps(Workspace& ws, int32_t m, const uint8_t* active)
{
    bool budgetEnds = false;
    for (int32_t i = 0; i < m; ++i)
        if (!active || active[i]) budgetEnds |= ++ws.Steps[i] == MaxStepsPerPixel;
    return budgetEnds;
}

// A lane that has run its last step stops; it ended on the budget unless the slot it would
// run next lies past the end. Returns how many ended on the budget.
int32_t StopLanesOutOfSteps(Workspace& ws, int32_t m, int32_t s, int32_t slots, bool wakeSet)
{
    int32_t outOfSteps = 0;
    for (int32_t i = 0; i < m; ++i) {
        if (ws.Steps[i] != MaxStepsPerPixel) continue;
        ws.Steps[i] = MaxStepsPerPixel + 1;
        const int32_t next = wakeSet ? ws.Wake[i] : s + 1;
        outOfSteps += next <= slots;
        ws.Wake[i] = slots + 1;
    }
    return outOfSteps;
}

// Lanes that ran slot s and did not jump go on with the next one; the walk spans them again.
void GatherWakes(Workspace& ws, int32_t m, int32_t s, int32_t slots, bool jumpSlot, LaneWalk& walk)
{
    walk.MinWake = slots + 1;
    walk.MaxWake = 0;
    for (int32_t i = 0; i < m; ++i) {
        const int32_t wake = ws.Wake[i] <= s && !jumpSlot ? s + 1 : ws.Wake[i];
        ws.Wake[i] = wake;
        walk.MinWake = std::min(walk.MinWake, wake);
        walk.MaxWake = std::max(walk.MaxWake, wake);
    }
}

// Runs the program's slots over the strip's lanes, jumps and loops included. Returns the
// pixels that ended on the step budget.
[[gnu::always_inline]] inline int32_t RunSlots(const StripPlan& plan, Workspace& ws, const PictureSampler& sampler, const uint8_t* base,
                 ptrdiff_t step, int32_t m, int32_t selected)
{
    const int32_t n = static_cast<int32_t>(plan.Slots.size());
    int32_t outOfSteps = 0;
    LaneWalk walk{1, selected == m ? 1 : n + 1};
    for (int32_t s = walk.MinWake; s <= n; ++s) {
        if (walk.MinWake > s) {
            s = walk.MinWake - 1;
            continue;
        }
        const StripSlot& in = plan.Slots[static_cast<size_t>(s - 1)];
        const uint8_t* active = nullptr;
        if (walk.MaxWake > s) {
            for (int32_t i = 0; i < m; ++i) ws.Active[i] = ws.Wake[i] <= s;
            active = ws.Active;
        }
        const SlotLanes lanes{ws, base, step, m, active, ws.Lanes(in.Dest)};
        const bool budgetEnds = plan.Loops && CountSteps(ws, m, active);
        const bool jumpSlot = in.Resume != 0 && IsJump(in.Opcode);
        bool jumps = false;
        switch (in.Opcode) {
        case OpAtan2: case OpMin: case OpMax: case OpAlphaAt: case OpRedAt: case OpGreenAt: case OpBlueAt:
            RunTwoPlaceCall(in, lanes, sampler);
            break;
        case OpAdd: case OpSub: case OpMul: case OpDiv: case OpExp: case OpCmp: RunArithmetic(in, lanes); break;
        case OpMov: case OpSin: case OpCos: case OpAbs: case OpSqrt: case OpFloor: case OpLog: RunOnePlaceCall(in, lanes); break;
        case OpJmp: case OpJeq: case OpJne: case OpJge: case OpJse: jumps = RunJump(in, s, ws, m, active, walk); break;
        case OpEnd: jumps = RunEnd(n, ws, m, active, walk); break;
        default: break;
        }
        if (budgetEnds) {
            outOfSteps += StopLanesOutOfSteps(ws, m, s, n, jumpSlot || in.Opcode == OpEnd);
            jumps = true;
        }
        if (jumps) GatherWakes(ws, m, s, n, jumpSlot, walk);
        // Back to the earliest slot a lane waits at, when a jump went back.
        if ((jumpSlot || jumps) && walk.MinWake <= s) s = walk.MinWake - 1;
    }
    return outOfSteps;
}

// Mixes r1..r4 into the target by each lane's weight. True when a pixel changed.
bool MixOutput(const StripPlan& plan, Workspace& ws, ColorQuad* target, ptrdiff_t targetStep, int32_t m)
{
    const float* r1 = ws.Lanes(plan.Output[1]);
    const float* r2 = ws.Lanes(plan.Output[2]);
    const float* r3 = ws.Lanes(plan.Output[3]);
    const float* r4 = ws.Lanes(plan.Output[4]);
    // Each pixel as one 32-bit word (blue in the low byte): the loop vectorises.
    static_assert(std::endian::native == std::endian::little && sizeof(ColorQuad) == 4);
    uint32_t differs = 0;
    for (int32_t i = 0; i < m; ++i) {
        uint32_t old;
        std::memcpy(&old, target + targetStep * i, sizeof old);
        const float w = ws.Weight[i], keep = 1.0f - w;
        const uint32_t mixed = uint32_t{MixChannel(w, keep, r4[i], static_cast<uint8_t>(old))} |
                               uint32_t{MixChannel(w, keep, r3[i], static_cast<uint8_t>(old >> 8))} << 8 |
                               uint32_t{MixChannel(w, keep, r2[i], static_cast<uint8_t>(old >> 16))} << 16 |
                               uint32_t{MixChannel(w, keep, r1[i], static_cast<uint8_t>(old >> 24))} << 24;
        const uint32_t stored = w > 0 ? mixed : old;
        differs |= stored ^ old;
        std::memcpy(static_cast<void*>(target + targetStep * i), &stored, sizeof stored);
    }
    return differs != 0;
}

// Runs one strip: lanes 0..m-1 are pixels (x0 + i, y0) along a row, or (x0, y0 + i) up a
// column when Down. A range narrower than a strip goes up its columns, so a long program is
// never run over strips of a pixel or two.
template <bool Down>
StripResult RunStrip(const StripPlan& plan, Workspace& ws, const FilterInputs& inputs,
                     const std::array<float, 100>& start, const FilterGrids& grids, const PictureSampler& sampler,
                     int32_t x0, int32_t y0, int32_t m, const RowSteps& rowSteps)
{
    StripResult result;
    const int32_t n = static_cast<int32_t>(plan.Slots.size());
    const ptrdiff_t step = Down ? rowSteps.Source * ptrdiff_t{sizeof(ColorQuad)} : ptrdiff_t{sizeof(ColorQuad)};
    const float* weights = grids.Weights ? &(*grids.Weights)(x0, y0) : nullptr;
    const int32_t selected = TakeLaneWeights(ws, weights, Down ? rowSteps.Weights : 1, m, n);
    if (selected == 0) return result;

    const uint8_t* base = reinterpret_cast<const uint8_t*>(&(*grids.Source)(x0, y0));
    StartRegisters<Down>(plan, ws, inputs, start, base, step, x0, y0, m);
    result.OutOfSteps = RunSlots(plan, ws, sampler, base, step, m, selected);
    result.Changed = MixOutput(plan, ws, &(*grids.Target)(x0, y0), Down ? rowSteps.Target : 1, m);
    for (int32_t i = m - 1; i >= 0; --i)
        if (ws.Flags[i] != NoFlags) {
            result.LastFlagged = i;
            result.Flags = ws.Flags[i];
            break;
        }
    return result;
}

}  // namespace

std::shared_ptr<const StripPlan> MakeStripPlan(const std::vector<PreparedSlot>& slots, const ProgramAnalysis& analysis)
{
    auto made = std::make_shared<StripPlan>();
    StripPlan& plan = *made;
    int32_t index[100];
    std::fill(std::begin(index), std::end(index), -1);
    for (int32_t n = 1; n <= 99; ++n) {
        const bool output = n <= 4;
        if (!output && !analysis.Reads[n] && !analysis.Writes[n]) continue;
        index[n] = plan.LaneSets++;
        RegisterStart s;
        s.Lanes = index[n];
        if (output) {
            s.Kind = Start::Channel;
            s.Byte = n == 1 ? offsetof(ColorQuad, Alpha)
                   : n == 2 ? offsetof(ColorQuad, Red)
                   : n == 3 ? offsetof(ColorQuad, Green)
                            : offsetof(ColorQuad, Blue);
        } else if (!analysis.Reads[n]) {
            s.Kind = Start::None;  // written but never read: its start does not matter
        } else if (n >= 6 && n <= 8) {
            s.Kind = Start::Random;
            s.Which = n - 6;
        } else if (n == 19) {
            s.Kind = Start::X;
        } else if (n == 20) {
            s.Kind = Start::Uniform;  // its value is set per row
            plan.YLanes = index[n];
        } else {
            s.Kind = Start::Uniform;  // its value is the run's own (StartingRegisters)
            s.Register = n;
        }
        if (s.Kind != Start::None) plan.Starts.push_back(s);
    }
    for (int32_t n = 1; n <= 4; ++n) plan.Output[n] = index[n];
    plan.Loops = !analysis.ForwardOnly;

    auto operand = [&](const PreparedOperand& p) {
        StripOperand o;
        switch (p.Kind) {
        case 1: o.Kind = Form::Lanes; o.Lanes = index[p.Register]; break;
        case 2: o.Kind = Form::Scalar; o.Value = p.Value; break;
        case 3: o.Kind = Form::Pixel; o.ByteOffset = p.ByteOffset; break;
        default: break;
        }
        return o;
    };
    plan.Slots.reserve(slots.size());
    for (const PreparedSlot& p : slots) {
        StripSlot s;
        s.Opcode = p.Opcode;
        s.Dest = p.DestRegister >= 1 && p.DestRegister <= 99 ? std::max(index[p.DestRegister], 0) : 0;
        s.A = operand(p.A);
        s.B = operand(p.B);
        s.Resume = p.Target >= 0 ? p.Target + 1 : 0;
        plan.Slots.push_back(s);
    }
    return made;
}

BatchedLayout LayOutBatchedRange(const PixelRect& rect, int64_t first, int64_t last, int64_t slots)
{
    BatchedLayout layout;
    const int64_t rows = rect.Rows();
    if (rows <= 0 || first >= last) return layout;
    // Along a row the strips are as long as the columns the range spans; up a column, as
    // long as the column. A program costs about the same per strip whatever its length, so
    // the longer ones win; rows where they tie, as they read the grids front to back.
    const int64_t across = ColumnsSpanned(rows, first, last);
    const int64_t alongRow = std::min<int64_t>(across, StripLength), upColumn = std::min<int64_t>(rows, StripLength);
    layout.Down = upColumn > alongRow;
    if (layout.Down) {
        for (int64_t column = first / rows; column <= (last - 1) / rows; ++column) {
            const int64_t from = std::max(first, column * rows), to = std::min(last, (column + 1) * rows);
            layout.Strips += (to - from + StripLength - 1) / StripLength;
        }
    } else {
        for (int64_t row = 0; row < rows; ++row) {
            int64_t from, to;
            RowColumns(rows, rect.Columns(), first, last, row, from, to);
            if (to >= from) layout.Strips += (to - from + StripLength) / StripLength;
        }
    }
    layout.Parallel = layout.Strips > 1 &&
                      ((last - first) >= ParallelFrom || (last - first) * std::max<int64_t>(slots, 1) >= ParallelWork);
    return layout;
}

namespace {

// The strips of a range laid out up its columns: each a run of one column's pixels.
struct ColumnStrip {
    int32_t X, Y, Count;
};

std::vector<ColumnStrip> ColumnStrips(const PixelRect& rect, int64_t first, int64_t last)
{
    std::vector<ColumnStrip> strips;
    const int64_t rows = rect.Rows();
    for (int64_t column = first / rows; column <= (last - 1) / rows; ++column) {
        const int64_t to = std::min(last, (column + 1) * rows);
        for (int64_t k = std::max(first, column * rows); k < to; k += StripLength)
            strips.push_back({rect.Left + static_cast<int32_t>(column), rect.Bottom + static_cast<int32_t>(k % rows),
                              static_cast<int32_t>(std::min<int64_t>(StripLength, to - k))});
    }
    return strips;
}

// What one thread found: whether it changed a pixel, the pixels that ended on the step
// budget, and the flags of the last pixel of the documented order that ran a cmp.
struct ThreadFindings {
    bool Changed = false;
    int64_t OutOfSteps = 0;
    int64_t FlaggedPixel = -1;
    int32_t Flags = 0;

    void Take(const StripResult& strip, int64_t pixelOfLane0, int64_t pixelsPerLane)
    {
        Changed |= strip.Changed;
        OutOfSteps += strip.OutOfSteps;
        if (strip.LastFlagged < 0) return;
        const int64_t k = pixelOfLane0 + strip.LastFlagged * pixelsPerLane;
        if (k > FlaggedPixel) {
            FlaggedPixel = k;
            Flags = strip.Flags;
        }
    }
};

}  // namespace

bool RunBatchedRange(const ReadyProgram& program, const FilterInputs& inputs, const FilterGrids& grids,
                     const PixelRect& rect, int64_t first, int64_t last, int32_t& compareFlags, int64_t& outOfSteps)
{
    const BatchedLayout layout = LayOutBatchedRange(rect, first, last, static_cast<int64_t>(program.Slots.size()));
    [[maybe_unused]] const int threads = layout.Parallel ? RangeThreads(std::max(last - first, ParallelFrom)) : 1;
    const std::shared_ptr<const StripPlan> own = program.Strips ? nullptr : MakeStripPlan(program.Slots, program.Analysis);
    const StripPlan& plan = program.Strips ? *program.Strips : *own;
    const std::array<float, 100> start = StartingRegisters(inputs);
    const PictureSampler sampler = PictureSampler::Over(*grids.Source, inputs.ImageWidth, inputs.ImageHeight);
    const int64_t rows = rect.Rows(), columns = rect.Columns();
    const RowSteps rowSteps{grids.Source->Columns, grids.Weights ? grids.Weights->Columns : 0, grids.Target->Columns};
    const std::vector<ColumnStrip> upColumns = layout.Down ? ColumnStrips(rect, first, last) : std::vector<ColumnStrip>{};
    ThreadFindings found;
    found.Flags = compareFlags;

    PICTAVO_OMP(omp parallel if (layout.Parallel) num_threads(threads))
    {
        Workspace ws(plan.LaneSets);
        ThreadFindings local;
        if (layout.Down) {
            PICTAVO_OMP(omp for schedule(dynamic, 1) nowait)
            for (size_t i = 0; i < upColumns.size(); ++i) {
                const ColumnStrip& c = upColumns[i];
                const StripResult strip = RunStrip<true>(plan, ws, inputs, start, grids, sampler, c.X, c.Y, c.Count, rowSteps);
                local.Take(strip, int64_t{c.X - rect.Left} * rows + (c.Y - rect.Bottom), 1);
            }
        } else {
            // Row by row: in each row the pixels of the range are one run of columns.
            PICTAVO_OMP(omp for schedule(dynamic, 4) nowait)
            for (int64_t row = 0; row < rows; ++row) {
                int64_t from, to;
                RowColumns(rows, columns, first, last, row, from, to);
                const int32_t y = rect.Bottom + static_cast<int32_t>(row);
                for (int64_t column = from; column <= to; column += StripLength) {
                    const int32_t m = static_cast<int32_t>(std::min<int64_t>(StripLength, to - column + 1));
                    const int32_t x0 = rect.Left + static_cast<int32_t>(column);
                    const StripResult strip = RunStrip<false>(plan, ws, inputs, start, grids, sampler, x0, y, m, rowSteps);
                    local.Take(strip, column * rows + row, rows);
                }
            }
        }
        PICTAVO_OMP(omp critical)
        {
            found.Changed |= local.Changed;
            found.OutOfSteps += local.OutOfSteps;
            if (local.FlaggedPixel > found.FlaggedPixel) {
                found.FlaggedPixel = local.FlaggedPixel;
                found.Flags = local.Flags;
            }
        }
    }
    compareFlags = found.Flags;
    outOfSteps = found.OutOfSteps;
    return found.Changed;
}
