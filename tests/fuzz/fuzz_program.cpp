// Any .fil text is read within the size bound (here a small one, so that inputs of a few KB
// reach it) and decodes, and the decoded program runs over a small picture without reading
// or writing outside its registers and grids.
#include "QuietShell.h"

#include "state/DocumentCommands.h"
#include "files/ProgramText.h"
#include "filters/ApplyFilter.h"
#include "filters/FilterDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QuietShell shell;
    AppState state;
    state.Ui = &shell;
    state.FixedRandomSeed = 1;
    state.ImageLoaded = true;
    // One pixel, half selected: a backward loop costs the whole step budget per pixel.
    if (!CreateDocument(state, 0, 0)) return 0;
    state.ImagePixels(0, 0) = ColorQuad{10, 20, 30, 40};
    state.SelectionMask(0, 0) = 0.5f;

    constexpr uint64_t bound = 2048;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string text;
    const ProgramTextRead read = ReadProgramText(in, text, bound);
    const bool holdsNul = std::memchr(data, 0, size) != nullptr;
    if ((read == ProgramTextRead::TooLarge) != (size > bound)) __builtin_trap();
    if (size <= bound && (read == ProgramTextRead::HoldsNul) != holdsNul) __builtin_trap();
    if (read != ProgramTextRead::Read) return 0;

    FilterRecord record;
    DecodeFilterProgram(text, record);
    if (record.InstructionCount != static_cast<int32_t>(record.Instructions.size())) __builtin_trap();
    state.FilterTable.push_back(record);
    state.FilterCount = 1;
    ApplyFilter(state, 1);
    return 0;
}
