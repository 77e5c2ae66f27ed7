#include "edits/Resampling.h"

#include "document/Rounding.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Mitchell and Netravali's cubic (B = C = 1/3): sharp, with little ringing and little leak
// of detail finer than the new pixels.
double Mitchell(double x)
{
    x = std::fabs(x);
    if (x < 1) return (7 * x * x * x - 12 * x * x + 16.0 / 3) / 6;
    if (x < 2) return (-7.0 / 3 * x * x * x + 12 * x * x - 20 * x + 32.0 / 3) / 6;
    return 0;
}

double Tent(double x)
{
    x = std::fabs(x);
    return x < 1 ? 1 - x : 0;
}

// Past an edge the picture goes on as its mirror about the edge pixel (…2 1 0 1 2…), so
// that a fine pattern keeps its rhythm up to the border rather than ending in a band.
int32_t Mirrored(int64_t i, int32_t count)
{
    if (count == 1) return 0;
    const int64_t period = 2 * int64_t{count} - 2;
    i %= period;
    if (i < 0) i += period;
    return static_cast<int32_t>(i < count ? i : period - i);
}

// For each new pixel along one side, the old pixels it is made of and their weights, which
// add up to 1. The kernel widens with the shrink, so a shrink averages everything it covers.
struct Taps {
    std::vector<int32_t> First;  // per new pixel, into Index and Weight; one entry more at the end
    std::vector<int32_t> Index;
    std::vector<float> Weight;
};

Taps MakeTaps(int32_t from, int32_t to, Resampling how)
{
    Taps taps;
    taps.First.reserve(static_cast<size_t>(to) + 1);
    // A side whose size stays passes its pixels through: the cubic does not go through
    // its samples, and at scale 1 it would still blur them.
    if (from == to) {
        for (int32_t j = 0; j < to; ++j) {
            taps.First.push_back(j);
            taps.Index.push_back(j);
            taps.Weight.push_back(1.0f);
        }
        taps.First.push_back(to);
        return taps;
    }
    const double ratio = double(from) / to;
    const double stretch = std::max(1.0, ratio);
    const double radius = (how == Resampling::BestQuality ? 2.0 : 1.0) * stretch;
    std::vector<double> weights;
    for (int32_t j = 0; j < to; ++j) {
        taps.First.push_back(static_cast<int32_t>(taps.Index.size()));
        const double centre = (j + 0.5) * ratio - 0.5;
        const auto low = static_cast<int64_t>(std::ceil(centre - radius));
        const auto high = static_cast<int64_t>(std::floor(centre + radius));
        weights.clear();
        double total = 0;
        for (int64_t i = low; i <= high; ++i) {
            const double x = (double(i) - centre) / stretch;
            const double w = how == Resampling::BestQuality ? Mitchell(x) : Tent(x);
            weights.push_back(w);
            total += w;
        }
        for (int64_t i = low; i <= high; ++i) {
            const double w = weights[static_cast<size_t>(i - low)] / total;
            if (w == 0) continue;
            taps.Index.push_back(Mirrored(i, from));
            taps.Weight.push_back(static_cast<float>(w));
        }
    }
    taps.First.push_back(static_cast<int32_t>(taps.Index.size()));
    return taps;
}

// Each new row on its own: the old rows it is made of are mixed into one row of sums,
// which is then mixed along. Rows do not depend on each other, so they are spread over
// every core with results that never depend on how many there are.
template <int Channels, typename Cell, typename Store>
void Resample(const Grid<Cell>& from, int32_t fromColumns, Grid<Cell>& to, int32_t columns, int32_t rows,
              const Taps& across, const Taps& up, Store store)
{
    using Channel = std::conditional_t<Channels == 4, uint8_t, float>;
#pragma omp parallel
    {
        std::vector<float> sums(static_cast<size_t>(fromColumns) * Channels);
#pragma omp for schedule(static)
        for (int32_t y = 0; y < rows; ++y) {
            std::fill(sums.begin(), sums.end(), 0.0f);
            for (int32_t t = up.First[static_cast<size_t>(y)]; t < up.First[static_cast<size_t>(y) + 1]; ++t) {
                const float w = up.Weight[static_cast<size_t>(t)];
                const auto* in = reinterpret_cast<const Channel*>(&from(0, up.Index[static_cast<size_t>(t)]));
                float* sum = sums.data();
                const size_t count = sums.size();
                for (size_t i = 0; i < count; ++i) sum[i] += w * static_cast<float>(in[i]);
            }
            auto* out = reinterpret_cast<Channel*>(&to(0, y));
            for (int32_t x = 0; x < columns; ++x) {
                float mixed[Channels] = {};
                for (int32_t t = across.First[static_cast<size_t>(x)]; t < across.First[static_cast<size_t>(x) + 1]; ++t) {
                    const float w = across.Weight[static_cast<size_t>(t)];
                    const float* sum = &sums[static_cast<size_t>(across.Index[static_cast<size_t>(t)]) * Channels];
                    for (int c = 0; c < Channels; ++c) mixed[c] += w * sum[c];
                }
                for (int c = 0; c < Channels; ++c) out[x * Channels + c] = store(mixed[c]);
            }
        }
    }
}

template <typename Cell>
void PickNearest(const Grid<Cell>& from, int32_t fromColumns, int32_t fromRows, Grid<Cell>& to, int32_t columns,
                 int32_t rows)
{
    // The old pixel under each new pixel's centre, in whole numbers: (2x + 1) / 2 x old / new.
    std::vector<int32_t> sourceColumn(static_cast<size_t>(columns));
    for (int32_t x = 0; x < columns; ++x)
        sourceColumn[static_cast<size_t>(x)] = static_cast<int32_t>((int64_t{2} * x + 1) * fromColumns / (int64_t{2} * columns));
#pragma omp parallel for schedule(static)
    for (int32_t y = 0; y < rows; ++y) {
        const auto sourceRow = static_cast<int32_t>((int64_t{2} * y + 1) * fromRows / (int64_t{2} * rows));
        const Cell* in = &from(0, sourceRow);
        Cell* out = &to(0, y);
        for (int32_t x = 0; x < columns; ++x) out[x] = in[sourceColumn[static_cast<size_t>(x)]];
    }
}

}  // namespace

bool ResamplePicture(const PixelGrid& image, const WeightGrid& mask, int32_t columns, int32_t rows, Resampling how,
                     PictureAndWeights& result)
{
    if (columns <= 0 || rows <= 0 || image.Empty()) return false;
    PictureAndWeights made;
    if (!made.Image.Allocate(0, columns - 1, 0, rows - 1) || !made.Mask.Allocate(0, columns, 0, rows)) return false;
    if (how == Resampling::NearestNeighbour) {
        PickNearest(image, image.Columns, image.Rows, made.Image, columns, rows);
        PickNearest(mask, image.Columns, image.Rows, made.Mask, columns, rows);
    } else {
        const Taps across = MakeTaps(image.Columns, columns, how);
        const Taps up = MakeTaps(image.Rows, rows, how);
        // Every channel, alpha too, on its own: alpha is not opacity here.
        Resample<4>(image, image.Columns, made.Image, columns, rows, across, up,
                    [](float v) { return RoundToByte(v); });
        // The weights over the picture's own columns; a cubic overshoots at edges, and a
        // weight stays a share.
        Resample<1>(mask, image.Columns, made.Mask, columns, rows, across, up,
                    [](float v) { return std::clamp(v, 0.0f, 1.0f); });
    }
    for (int32_t y = 0; y <= rows; ++y) made.Mask(columns, y) = 1.0f;
    std::fill(&made.Mask(0, rows), &made.Mask(columns, rows) + 1, 1.0f);
    result = std::move(made);
    return true;
}
