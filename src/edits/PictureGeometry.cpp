#include "edits/PictureGeometry.h"

#include <algorithm>

namespace {

// Where new cell (x, y) of a columns x rows result comes from in a picture of the old size.
struct SourceOf {
    PictureTurn Turn;
    int32_t OldColumns, OldRows;
    IntPoint operator()(int32_t x, int32_t y) const
    {
        switch (Turn) {
        case PictureTurn::Clockwise: return {OldColumns - 1 - y, x};
        case PictureTurn::CounterClockwise: return {y, OldRows - 1 - x};
        case PictureTurn::HalfTurn: return {OldColumns - 1 - x, OldRows - 1 - y};
        case PictureTurn::FlipHorizontal: return {OldColumns - 1 - x, y};
        case PictureTurn::FlipVertical: return {x, OldRows - 1 - y};
        }
        return {x, y};
    }
};

bool SwapsSides(PictureTurn turn) { return turn == PictureTurn::Clockwise || turn == PictureTurn::CounterClockwise; }

// Fills the result cell by cell from the source in square blocks, so that a quarter turn
// reads and writes within a few pages at a time.
template <typename Cell>
void Remap(const Grid<Cell>& from, Grid<Cell>& to, int32_t columns, int32_t rows, const SourceOf& source)
{
    constexpr int32_t Block = 64;
    const int32_t blockRows = (rows + Block - 1) / Block;
#pragma omp parallel for schedule(dynamic, 1) if (int64_t{columns} * rows >= (1 << 16))
    for (int32_t by = 0; by < blockRows; ++by) {
        const int32_t y0 = by * Block, y1 = std::min(rows, y0 + Block);
        for (int32_t x0 = 0; x0 < columns; x0 += Block) {
            const int32_t x1 = std::min(columns, x0 + Block);
            for (int32_t y = y0; y < y1; ++y) {
                Cell* out = &to(0, y);
                for (int32_t x = x0; x < x1; ++x) {
                    const IntPoint at = source(x, y);
                    out[x] = from(at.x, at.y);
                }
            }
        }
    }
}

// The extra column and row of the weights stay wholly selected, as a new document has them.
void FillExtraWeights(WeightGrid& mask)
{
    for (int32_t y = 0; y <= mask.HighY; ++y) mask(mask.HighX, y) = 1.0f;
    std::fill(&mask(0, mask.HighY), &mask(mask.HighX, mask.HighY) + 1, 1.0f);
}

bool AllocateResult(PictureAndWeights& made, int32_t columns, int32_t rows)
{
    return columns > 0 && rows > 0 && made.Image.Allocate(0, columns - 1, 0, rows - 1) &&
           made.Mask.Allocate(0, columns, 0, rows);
}

// Where the old picture's bottom-left pixel lands on the new canvas.
IntPoint AnchorOffset(CanvasAnchor anchor, int64_t extraColumns, int64_t extraRows)
{
    const int index = static_cast<int>(anchor);
    const int column = index % 3, row = index / 3;  // row 0 is the top
    // Centred pictures lean to the left and the top by the odd pixel, as text centring does.
    const int64_t x = column == 0 ? 0 : column == 1 ? extraColumns / 2 : extraColumns;
    const int64_t fromBottom = row == 2 ? 0 : row == 1 ? extraRows - extraRows / 2 : extraRows;
    return {static_cast<int32_t>(x), static_cast<int32_t>(fromBottom)};
}

}  // namespace

PixelRect SelectedBounds(const PixelGrid& image, const WeightGrid& mask)
{
    PixelRect bounds{image.Columns, image.Rows, -1, -1};
    for (int32_t y = 0; y < image.Rows; ++y) {
        const float* row = &mask(0, y);
        int32_t first = 0;
        while (first < image.Columns && !(row[first] > 0)) ++first;
        if (first == image.Columns) continue;
        int32_t last = image.Columns - 1;
        while (!(row[last] > 0)) --last;
        bounds.Left = std::min(bounds.Left, first);
        bounds.Right = std::max(bounds.Right, last);
        bounds.Bottom = std::min(bounds.Bottom, y);
        bounds.Top = std::max(bounds.Top, y);
    }
    return bounds.Empty() ? PixelRect{} : bounds;
}

bool AllocateWeightsFor(WeightGrid& mask, int32_t columns, int32_t rows)
{
    WeightGrid made;
    if (!made.Allocate(0, columns, 0, rows)) return false;
    made.Fill(1.0f);
    mask = std::move(made);
    return true;
}

bool CropPicture(const PixelGrid& image, const WeightGrid& mask, const PixelRect& area, PictureAndWeights& result)
{
    if (area.Empty() || area.Left < 0 || area.Bottom < 0 || area.Right > image.HighX || area.Top > image.HighY)
        return false;
    PictureAndWeights made;
    const auto columns = static_cast<int32_t>(area.Columns()), rows = static_cast<int32_t>(area.Rows());
    if (!AllocateResult(made, columns, rows)) return false;
    for (int32_t y = 0; y < rows; ++y) {
        std::copy_n(&image(area.Left, area.Bottom + y), columns, &made.Image(0, y));
        std::copy_n(&mask(area.Left, area.Bottom + y), columns, &made.Mask(0, y));
    }
    FillExtraWeights(made.Mask);
    result = std::move(made);
    return true;
}

bool TurnPicture(const PixelGrid& image, const WeightGrid& mask, PictureTurn turn, PictureAndWeights& result)
{
    const int32_t columns = SwapsSides(turn) ? image.Rows : image.Columns;
    const int32_t rows = SwapsSides(turn) ? image.Columns : image.Rows;
    PictureAndWeights made;
    if (!AllocateResult(made, columns, rows)) return false;
    const SourceOf source{turn, image.Columns, image.Rows};
    Remap(image, made.Image, columns, rows, source);
    Remap(mask, made.Mask, columns, rows, source);
    FillExtraWeights(made.Mask);
    result = std::move(made);
    return true;
}

bool ExtendCanvas(const PixelGrid& image, const WeightGrid& mask, int32_t columns, int32_t rows,
                  CanvasAnchor anchor, ColorQuad fill, PictureAndWeights& result)
{
    PictureAndWeights made;
    if (!AllocateResult(made, columns, rows)) return false;
    made.Image.Fill(fill);
    made.Mask.Fill(1.0f);
    const IntPoint at = AnchorOffset(anchor, int64_t{columns} - image.Columns, int64_t{rows} - image.Rows);
    // The part of the old picture that the new canvas covers (all of it unless it shrinks).
    const int32_t fromX = std::max(0, -at.x), toX = std::min(image.Columns, columns - at.x);
    const int32_t fromY = std::max(0, -at.y), toY = std::min(image.Rows, rows - at.y);
    for (int32_t y = fromY; y < toY; ++y)
        if (toX > fromX) {
            std::copy(&image(fromX, y), &image(toX - 1, y) + 1, &made.Image(fromX + at.x, y + at.y));
            std::copy(&mask(fromX, y), &mask(toX - 1, y) + 1, &made.Mask(fromX + at.x, y + at.y));
        }
    result = std::move(made);
    return true;
}
