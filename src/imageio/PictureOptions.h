#pragma once
#include "document/PhotoInformation.h"

#include <atomic>
#include <cstdint>
#include <optional>

struct DecodeOptions {
    // A picture whose file declares a side longer than this is refused before decoding;
    // 0 allows any picture up to the document limit.
    int32_t MaxSide = 0;
    // Set from another thread to stop a decode early; the decode then gives no picture.
    const std::atomic<bool>* Cancel = nullptr;
    // Where a decode that can tell says how far it is, 0 to 1, for a progress strip.
    std::atomic<float>* Progress = nullptr;
    // A PNG's own alpha is kept, nothing composited onto white (recovery copies).
    bool KeepAlpha = false;
    // The bytes the system can give: a picture whose document would need more is refused
    // before decoding (Open). Nothing: not judged.
    std::optional<uint64_t> MemoryAvailable = std::nullopt;
};

struct EncodeOptions {
    int Quality = 92;  // JPEG's, 1 to 100
    std::atomic<float>* Progress = nullptr;
    bool KeepAlpha = false;  // a PNG is written with the grid's alpha (recovery copies)
    // The opened file's information, written as far as the format holds it and as keeping says.
    const PhotoInformation* Photo = nullptr;
    PhotoKeeping Keeping{};
};

inline bool Cancelled(const DecodeOptions& options) { return options.Cancel && options.Cancel->load(); }

inline void TellProgress(std::atomic<float>* progress, double done)
{
    if (progress) progress->store(static_cast<float>(done), std::memory_order_relaxed);
}
