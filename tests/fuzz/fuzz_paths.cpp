// Random programs run on the three paths: the batched path and the generated machine code
// must each give the scalar interpreter's pictures byte for byte and leave the same compare
// flags. Programs the analysis keeps on
// the scalar path are not run (both sides would be the scalar path).
#include "QuietShell.h"

#include "state/DocumentCommands.h"
#include "filters/ApplyFilter.h"
#include "filters/Opcodes.h"
#include "filters/AnalyseProgram.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr float Constants[] = {0, 1, -1, 0.5f, 2.5f, 127.5f, 128.5f, 255, 256, -0.0f, 1e30f, -1e30f, 3.1415f,
                               std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN(), 1e-40f, 9, 0.299f};
constexpr int32_t Opcodes[] = {OpAdd, OpSub, OpMul, OpDiv, OpMov, OpExp, OpSin, OpCos, OpAbs, OpCmp, OpSqrt, OpFloor, OpLog,
                               OpAtan2, OpMin, OpMax, OpAlphaAt, OpRedAt, OpGreenAt, OpBlueAt,
                               OpJmp, OpJeq, OpJne, OpJge, OpJse, OpEnd, OpEmpty, 42};
// The registers a program touches most: the channels, the random numbers, x and y, and a
// few working ones, so that values flow from one instruction to the next.
constexpr int32_t Registers[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 19, 20, 21, 40, 41, 50, 99};

FilterOperand MakeOperand(FuzzedDataProvider& in)
{
    FilterOperand o;
    switch (in.ConsumeIntegralInRange(0, 9)) {
    case 0: break;  // no source
    case 1: case 2: case 3: case 4:
        o.Kind = 1;
        o.Register = in.PickValueInArray(Registers);
        break;
    case 5: case 6:
        o.Kind = 2;
        o.Value = in.ConsumeBool() ? in.PickValueInArray(Constants) : static_cast<float>(in.ConsumeIntegralInRange(-300, 300));
        break;
    default:
        o.Kind = 3;
        o.Channel = in.ConsumeIntegralInRange(0, 4);
        o.OffsetX = static_cast<float>(in.ConsumeIntegralInRange(-9, 9));
        o.OffsetY = static_cast<float>(in.ConsumeIntegralInRange(-9, 9));
        break;
    }
    return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QuietShell shell;
    FuzzedDataProvider in(data, size);

    FilterRecord record;
    const int32_t slots = in.ConsumeIntegralInRange(0, 24);
    for (int32_t slot = 1; slot <= slots; ++slot) {
        FilterInstruction ins;
        ins.Opcode = in.PickValueInArray(Opcodes);
        if (ins.Opcode >= OpJmp && ins.Opcode <= OpJse) {
            ins.Operand1.Kind = 2;
            // Mostly forward, sometimes beyond the end, sometimes back.
            ins.Operand1.Value = static_cast<float>(in.ConsumeIntegralInRange(slot - 3, slots + 2));
        } else {
            ins.DestRegister = in.PickValueInArray(Registers);
            ins.Operand1 = MakeOperand(in);
            ins.Operand2 = MakeOperand(in);
        }
        record.Instructions.push_back(ins);
    }
    record.InstructionCount = slots;
    // A parameter in one of the working registers: it starts there at its value.
    if (in.ConsumeBool()) record.Parameters.push_back({50, "p", -1e30f, 1e30f, in.PickValueInArray(Constants)});
    if (record.Parameters.size() && !(record.Parameters[0].Default >= -1e30f && record.Parameters[0].Default <= 1e30f))
        record.Parameters[0].Default = 0;
    if (!RunsBatched(AnalyseProgram(record))) return 0;

    AppState state;
    state.Ui = &shell;
    state.ImageLoaded = true;
    const int32_t width = in.ConsumeIntegralInRange(0, 20), height = in.ConsumeIntegralInRange(0, 12);
    if (!CreateDocument(state, width, height)) return 0;
    constexpr float Weights[] = {1, 0, 0.5f, 0.3f, 1, 0.99f, -1};
    for (int32_t x = 0; x <= width; ++x)
        for (int32_t y = 0; y <= height; ++y) {
            const uint32_t bits = in.ConsumeIntegral<uint32_t>();
            std::memcpy(&state.ImagePixels(x, y), &bits, sizeof bits);
            state.SelectionMask(x, y) = in.PickValueInArray(Weights);
        }
    state.FilterTable = {record};
    state.FilterCount = 1;
    state.FixedRandomSeed = in.ConsumeIntegral<uint32_t>();
    state.PrimaryColor = ColorQuad{1, 2, 3, 4};
    const int32_t flags = in.PickValueInArray({0, 5, 9, 14});
    const int64_t chunk = in.ConsumeIntegralInRange<int64_t>(0, 40);
    const PixelGrid before = state.ImagePixels;

    state.FilterRun.CompareFlags = flags;
    state.FilterRun.ScalarOnly = true;
    ApplyFilter(state, 1);
    const PixelGrid reference = state.ImagePixels;
    const int32_t referenceFlags = state.FilterRun.CompareFlags;

    state.FilterRun.ScalarOnly = false;
    state.FilterRun.ChunkPixels = chunk;
    for (bool batchedOnly : {true, false}) {
        state.ImagePixels = before;
        state.FilterRun.CompareFlags = flags;
        state.FilterRun.BatchedOnly = batchedOnly;
        ApplyFilter(state, 1);
        if (std::memcmp(reference.Data(), state.ImagePixels.Data(), reference.Size() * sizeof(ColorQuad)) != 0 ||
            referenceFlags != state.FilterRun.CompareFlags)
            __builtin_trap();
    }
    return 0;
}
