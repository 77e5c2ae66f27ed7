// The item reader must take any bytes: no crash, no endless loop, every byte consumed.
#include "filters/TextItems.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    ItemReader reader(text);
    size_t items = 0;
    while (!reader.AtEnd()) {
        reader.Next();
        if (++items > size + 1) __builtin_trap();  // each item consumes at least one byte
    }
    return 0;
}
