#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct AppState;

// Whether the system can give what a picture of a new size takes, judged before the
// command that makes it (New, Open, Resize, Canvas Size, Paste as New) starts, so that a
// vast size is refused in words instead of pushing the system into swap or the kernel's
// out-of-memory killer.

// The bytes a document of columns x rows holds once in use: the picture, the filters' copy
// with its border, the picture shown, the selection's weights, and the history's shadows
// of the picture and the weights.
uint64_t DocumentBytes(int64_t columns, int64_t rows);

// MemAvailable of a /proc/meminfo text, in bytes; nothing when it has none.
std::optional<uint64_t> MemAvailableIn(std::string_view meminfo);

// The system's MemAvailable now; nothing when it cannot be read.
std::optional<uint64_t> SystemAvailableMemory();

// "" when a document of columns x rows fits in what is available (or that is unknown);
// otherwise why not, with both amounts.
std::string MemoryRefusal(int64_t columns, int64_t rows, std::optional<uint64_t> available);

// What the state's gauge says is available (the system's unless a test set another).
std::optional<uint64_t> AvailableMemory(const AppState& state);

// The same against the state's gauge.
std::string MemoryRefusal(const AppState& state, int64_t columns, int64_t rows);
