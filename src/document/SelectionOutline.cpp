#include "document/SelectionOutline.h"

#include <algorithm>
#include <cstring>
#include <vector>

std::vector<OutlineEdge> OutlineOfBlock(int32_t left, int32_t bottom, int32_t columns, int32_t rows,
                                        const std::function<const float*(int32_t row)>& rowWeights)
{
    std::vector<OutlineEdge> edges;
    if (columns <= 0 || rows <= 0) return edges;
    const size_t across = static_cast<size_t>(columns);
    std::vector<uint8_t> below(across, 0), here(across, 0);
    // Each upright edge at column boundary x runs from openSince[x] while it goes on.
    std::vector<int32_t> openSince(across + 1, -1);
    std::vector<size_t> changed;  // the pixels of a row on the other side of 0.5 than below
    const auto closeUpright = [&](size_t x, int32_t y) {
        if (openSince[x] < 0) return;
        edges.push_back({left + int32_t(x), bottom + openSince[x], left + int32_t(x), bottom + y});
        openSince[x] = -1;
    };
    // A row on the same side of 0.5 as the one below, pixel by pixel, adds no level edge and
    // keeps every upright one open: most rows of a large selection are passed over. Which
    // rows those are is found on every core first.
    std::vector<uint8_t> likeBelow(static_cast<size_t>(rows), 0);
#pragma omp parallel for schedule(static) if (int64_t{columns} * rows >= (int64_t{1} << 20))
    for (int32_t y = 1; y < rows; ++y) {
        const float* weights = rowWeights(y);
        const float* under = rowWeights(y - 1);
        uint8_t differs = 0;
        for (size_t x = 0; x < across; ++x) differs |= uint8_t((weights[x] >= 0.5f) != (under[x] >= 0.5f));
        likeBelow[static_cast<size_t>(y)] = differs == 0;
    }
    for (int32_t y = 0; y <= rows; ++y) {
        if (y < rows) {
            if (likeBelow[static_cast<size_t>(y)]) continue;
            const float* weights = rowWeights(y);
            for (size_t x = 0; x < across; ++x) here[x] = weights[x] >= 0.5f;
        } else {
            std::fill(here.begin(), here.end(), 0);
        }
        // Only where a pixel changed sides since the row below is there a level edge, or an
        // upright one beside it that starts or ends: the rest of the row is passed over
        // eight pixels at a time.
        changed.clear();
        for (size_t x = 0; x < across; x += 8) {
            const size_t n = std::min<size_t>(8, across - x);
            uint64_t now = 0, before = 0;
            std::memcpy(&now, &here[x], n);
            std::memcpy(&before, &below[x], n);
            if (now == before) continue;
            for (size_t i = x; i < x + n; ++i)
                if (here[i] != below[i]) changed.push_back(i);
        }
        // Level edges along the boundary under this row, each run of changed pixels one.
        for (size_t k = 0; k < changed.size();) {
            size_t end = k + 1;
            while (end < changed.size() && changed[end] == changed[end - 1] + 1) ++end;
            edges.push_back({left + int32_t(changed[k]), bottom + y, left + int32_t(changed[end - 1] + 1), bottom + y});
            k = end;
        }
        // Upright edges beside this row's pixels, at the column boundaries beside a change.
        size_t next = 0;  // the first boundary not yet looked at
        for (const size_t c : changed)
            for (size_t x = std::max(c, next); x <= c + 1; ++x) {
                const bool edge = y < rows && (x == 0 ? here[0] : x == across ? here[across - 1] : here[x - 1] != here[x]);
                if (edge && openSince[x] < 0) openSince[x] = y;
                if (!edge) closeUpright(x, y);
                next = x + 1;
            }
        std::swap(below, here);
    }
    return edges;
}
