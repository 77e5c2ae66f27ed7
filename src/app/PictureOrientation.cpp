#include "app/PictureOrientation.h"

#include <utility>

void UprightPicture(Picture& picture, int orientation)
{
    if (orientation < 2 || orientation > 8 || !picture.IsWhole()) return;
    const int64_t w = picture.Width, h = picture.Height;
    const bool swaps = orientation >= 5;
    const int64_t columns = swaps ? h : w, rows = swaps ? w : h;
    // Rows from the top here: new pixel (x, y) is old pixel at(x, y).
    const auto at = [&](int64_t x, int64_t y) -> std::pair<int64_t, int64_t> {
        switch (orientation) {
        case 2: return {w - 1 - x, y};
        case 3: return {w - 1 - x, h - 1 - y};
        case 4: return {x, h - 1 - y};
        case 5: return {y, x};
        case 6: return {y, h - 1 - x};
        case 7: return {w - 1 - y, h - 1 - x};
        default: return {w - 1 - y, x};  // 8
        }
    };
    ColorBuffer turned(picture.Colors.size());
#pragma omp parallel for schedule(static) if (columns * rows >= (1 << 16))
    for (int64_t y = 0; y < rows; ++y)
        for (int64_t x = 0; x < columns; ++x) {
            const auto [fromX, fromY] = at(x, y);
            turned[static_cast<size_t>(y * columns + x)] = picture.Colors[static_cast<size_t>(fromY * w + fromX)];
        }
    picture.Colors.swap(turned);
    picture.Width = static_cast<int32_t>(columns);
    picture.Height = static_cast<int32_t>(rows);
}
