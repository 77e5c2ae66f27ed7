#include "document/SelectionOutline.h"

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
    const auto closeUpright = [&](size_t x, int32_t y) {
        if (openSince[x] < 0) return;
        edges.push_back({left + int32_t(x), bottom + openSince[x], left + int32_t(x), bottom + y});
        openSince[x] = -1;
    };
    for (int32_t y = 0; y <= rows; ++y) {
        if (y < rows) {
            const float* weights = rowWeights(y);
            for (size_t x = 0; x < across; ++x) here[x] = weights[x] >= 0.5f;
        } else {
            std::fill(here.begin(), here.end(), 0);
        }
        // Level edges along the boundary under this row.
        int32_t runFrom = -1;
        for (size_t x = 0; x <= across; ++x) {
            const bool edge = x < across && here[x] != below[x];
            if (edge && runFrom < 0) runFrom = int32_t(x);
            if (!edge && runFrom >= 0) {
                edges.push_back({left + runFrom, bottom + y, left + int32_t(x), bottom + y});
                runFrom = -1;
            }
        }
        // Upright edges beside this row's pixels.
        for (size_t x = 0; x <= across; ++x) {
            const bool edge = y < rows && (x == 0 ? here[0] : x == across ? here[across - 1] : here[x - 1] != here[x]);
            if (edge && openSince[x] < 0) openSince[x] = y;
            if (!edge) closeUpright(x, y);
        }
        std::swap(below, here);
    }
    return edges;
}
