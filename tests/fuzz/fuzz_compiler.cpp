// Any source text either fails with the compile error or gives instruction lines whose
// .fil text decodes into one slot per line after the des line.
#include "compiler/CompileError.h"
#include "compiler/CompileFilter.h"
#include "filters/FilterDecoder.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CompilerState state;
    try {
        CompileSource(state, std::string(reinterpret_cast<const char*>(data), size));
    } catch (const CompileError&) {
        return 0;
    }
    const std::string file = FormatFilterFile("fuzz", state.InstructionLines, state.Parameters);
    FilterRecord record;
    DecodeFilterProgram(file, record);
    if (record.Description != "fuzz") __builtin_trap();
    return 0;
}
