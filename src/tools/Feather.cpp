#include "tools/Feather.h"

#include <algorithm>
#include <cmath>

namespace {

// One pass of the kernel along rows (x) and one across them (y) over a columns x rows block,
// the block's edge weights going on beyond it.
void BlurBlock(float* cells, int64_t columns, int64_t rows, const std::vector<float>& kernel)
{
    const int64_t reach = static_cast<int64_t>(kernel.size() / 2);
    std::vector<float> line(static_cast<size_t>(std::max(columns, rows)));
    for (int64_t y = 0; y < rows; ++y) {
        float* row = cells + y * columns;
        for (int64_t x = 0; x < columns; ++x) {
            float sum = 0;
            for (int64_t j = -reach; j <= reach; ++j)
                sum += kernel[static_cast<size_t>(j + reach)] * row[std::clamp<int64_t>(x + j, 0, columns - 1)];
            line[static_cast<size_t>(x)] = sum;
        }
        std::copy(line.begin(), line.begin() + columns, row);
    }
    // Across the rows a whole row at a time, so every read runs along memory.
    std::vector<float> blurred(static_cast<size_t>(columns * rows));
    for (int64_t y = 0; y < rows; ++y) {
        float* out = blurred.data() + y * columns;
        for (int64_t j = -reach; j <= reach; ++j) {
            const float k = kernel[static_cast<size_t>(j + reach)];
            const float* in = cells + std::clamp<int64_t>(y + j, 0, rows - 1) * columns;
            for (int64_t x = 0; x < columns; ++x) out[x] += k * in[x];
        }
    }
    for (int64_t i = 0; i < columns * rows; ++i) cells[i] = std::clamp(blurred[static_cast<size_t>(i)], 0.0f, 1.0f);
}

}  // namespace

std::vector<float> FeatherKernel(double radius)
{
    if (!(radius > 0)) return {1.0f};
    const double sigma = std::min<double>(radius, MaximumFeatherRadius) / 2;
    const int64_t reach = static_cast<int64_t>(std::ceil(3 * sigma));
    std::vector<double> taps(static_cast<size_t>(2 * reach + 1));
    double total = 0;
    for (int64_t i = -reach; i <= reach; ++i)
        total += taps[static_cast<size_t>(i + reach)] = std::exp(-double(i * i) / (2 * sigma * sigma));
    std::vector<float> kernel;
    for (double t : taps) kernel.push_back(static_cast<float>(t / total));
    return kernel;
}

void FeatherShape(ShapeWeights& shape, double radius, const PixelRect& picture)
{
    if (shape.Weights.empty() || !(radius > 0)) return;
    const std::vector<float> kernel = FeatherKernel(radius);
    const int32_t reach = static_cast<int32_t>(kernel.size() / 2);
    ShapeWeights grown;
    grown.Area = PixelRect{std::max(shape.Area.Left - reach, picture.Left), std::max(shape.Area.Bottom - reach, picture.Bottom),
                           std::min(shape.Area.Right + reach, picture.Right), std::min(shape.Area.Top + reach, picture.Top)};
    grown.Weights.assign(static_cast<size_t>(grown.Area.Count()), 0.0f);
    for (int32_t y = shape.Area.Bottom; y <= shape.Area.Top; ++y) {
        const float* from = &shape.At(shape.Area.Left, y);
        std::copy(from, from + shape.Area.Columns(), &grown.At(shape.Area.Left, y));
    }
    // Where the grown area stops short of the picture's edge it is a reach away from any
    // weight, so going on with its zeros is what lies beyond.
    BlurBlock(grown.Weights.data(), grown.Area.Columns(), grown.Area.Rows(), kernel);
    shape = std::move(grown);
}

void FeatherSelection(WeightGrid& mask, const PixelRect& picture, double radius)
{
    if (picture.Empty() || !(radius > 0) || !mask.Contains(picture.Right, picture.Top)) return;
    ShapeWeights whole;
    whole.Area = picture;
    whole.Weights.resize(static_cast<size_t>(picture.Count()));
    for (int32_t y = picture.Bottom; y <= picture.Top; ++y)
        std::copy(&mask(picture.Left, y), &mask(picture.Left, y) + picture.Columns(), &whole.At(picture.Left, y));
    BlurBlock(whole.Weights.data(), picture.Columns(), picture.Rows(), FeatherKernel(radius));
    for (int32_t y = picture.Bottom; y <= picture.Top; ++y)
        std::copy(&whole.At(picture.Left, y), &whole.At(picture.Left, y) + picture.Columns(), &mask(picture.Left, y));
}
