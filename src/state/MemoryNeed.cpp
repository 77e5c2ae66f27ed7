/*
 * Estimates the bytes a document of a given size will hold and weighs them against the memory the
 * system says is available, giving an empty string when it fits and a refusal text otherwise.
 * DocumentBytes gives the need, MemAvailableIn reads the MemAvailable field of a /proc/meminfo
 * text, and MemoryRefusal joins the two, with AmountText writing both amounts.
 */
#include "state/MemoryNeed.h"

#include "state/AppState.h"
#include "document/PictureLimit.h"
#include "document/ProcField.h"

#include <cstdio>

uint64_t DocumentBytes(int64_t columns, int64_t rows)
{
    // A size with no pixels needs nothing, so MemoryRefusal never refuses it.
    if (columns <= 0 || rows <= 0) return 0;
    const auto w = static_cast<uint64_t>(columns), h = static_cast<uint64_t>(rows);
    const uint64_t cells = w * h;
    const uint64_t bordered = (w + 2 * SourceBorder) * (h + 2 * SourceBorder);
    // The weights sit on the pixels' corners, one more each way: 100 x 100 pixels give 10201
    // weights, so the picture's three copies take 120000 bytes and the two weight grids 81608,
    // plus the bordered copy.
    const uint64_t weights = (w + 1) * (h + 1);
    // picture, picture shown and its shadow; the filters' copy; weights and their shadow
    return 3 * cells * 4 + bordered * 4 + 2 * weights * 4;
}

std::optional<uint64_t> MemAvailableIn(std::string_view meminfo)
{
    const std::optional<std::string_view> field = ProcField(meminfo, "MemAvailable:");
    if (!field) return std::nullopt;
    uint64_t kilobytes = 0;
    size_t digits = 0;
    for (; digits < field->size() && (*field)[digits] >= '0' && (*field)[digits] <= '9'; ++digits) {
        // Checked before each digit so that the count, once multiplied by 1024 below, still fits
        // in 64 bits; a larger value gives nothing.
        if (kilobytes > (UINT64_MAX >> 10) / 10) return std::nullopt;
        kilobytes = kilobytes * 10 + uint64_t((*field)[digits] - '0');
    }
    // The digits must be followed by exactly " kB": "8123456 kB" gives 8123456 << 10 bytes.
    if (digits == 0 || field->substr(digits) != " kB") return std::nullopt;
    return kilobytes << 10;
}

std::optional<uint64_t> SystemAvailableMemory()
{
    // The "e" flag opens the file close-on-exec.
    std::FILE* file = std::fopen("/proc/meminfo", "re");
    if (!file) return std::nullopt;
    // Only the first 8192 bytes are read; a MemAvailable field beyond them is not found and gives
    // nothing.
    char text[8192];
    const size_t length = std::fread(text, 1, sizeof text, file);
    std::fclose(file);
    return MemAvailableIn(std::string_view(text, length));
}

namespace {

// 6.4 GB, 512 MB: one decimal from a gigabyte on.
std::string AmountText(uint64_t bytes)
{
    constexpr uint64_t MB = uint64_t{1} << 20, GB = uint64_t{1} << 30;
    char text[32];
    // From 1 GB on, one decimal; below it, whole megabytes rounded up, so 1 byte shows as "1 MB".
    if (bytes >= GB)
        std::snprintf(text, sizeof text, "%.1f GB", double(bytes) / double(GB));
    else
        std::snprintf(text, sizeof text, "%llu MB", static_cast<unsigned long long>((bytes + MB - 1) / MB));
    return text;
}

}  // namespace

std::string MemoryRefusal(int64_t columns, int64_t rows, std::optional<uint64_t> available)
{
    const uint64_t needed = DocumentBytes(columns, rows);
    // An unknown amount never refuses.
    if (!available || needed <= *available) return {};
    return "There is not enough memory for a picture of " + std::to_string(columns) + " x " + std::to_string(rows) +
           " pixels: it needs about " + AmountText(needed) + ", and the system can give " + AmountText(*available) +
           ".";
}

std::optional<uint64_t> AvailableMemory(const AppState& state)
{
    return state.MemoryGauge ? state.MemoryGauge() : SystemAvailableMemory();
}

std::string MemoryRefusal(const AppState& state, int64_t columns, int64_t rows)
{
    return MemoryRefusal(columns, rows, AvailableMemory(state));
}
