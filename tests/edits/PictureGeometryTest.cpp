// The Image menu's exact moves: crop, canvas size and the turns, pixel by pixel on small
// hand-made pictures, with the selection weights moving along.
#include "edits/PictureGeometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A picture given as rows from the top, one letter a pixel; each letter is its own colour
// (its code in the red channel) and a weight of (code - 'a') / 10.
struct Drawn {
    // The picture's own pixels, with rows counted from the bottom.
    PixelGrid Image;
    // Selection weights, one column and one row larger than Image, as every mask here is.
    WeightGrid Mask;
};

// Turns rows given top first into a bottom-up grid, so row r lands at y = height - 1 - r; {"abc",
// "def"} puts d, e, f at y 0. Each letter's code goes in the red channel with alpha 7, and its
// weight is (code - 'a') / 10, so 'a' is 0 and 'f' is 0.5.
Drawn Draw(const std::vector<std::string>& rows)
{
    Drawn d;
    const auto columns = static_cast<int32_t>(rows[0].size()), height = static_cast<int32_t>(rows.size());
    EXPECT_TRUE(d.Image.Allocate(0, columns - 1, 0, height - 1));
    EXPECT_TRUE(d.Mask.Allocate(0, columns, 0, height));
    // Filling first leaves the mask's extra column and row at 1, because the loop below never
    // writes them.
    d.Mask.Fill(1.0f);
    for (int32_t r = 0; r < height; ++r)
        for (int32_t x = 0; x < columns; ++x) {
            const char c = rows[static_cast<size_t>(r)][static_cast<size_t>(x)];
            d.Image(x, height - 1 - r) = ColorQuad{0, 0, static_cast<uint8_t>(c), 7};
            d.Mask(x, height - 1 - r) = static_cast<float>(c - 'a') / 10.0f;
        }
    return d;
}

// The picture back as rows from the top, and the weights as the letters they stand for.
std::vector<std::string> Letters(const PixelGrid& image)
{
    std::vector<std::string> rows;
    // y runs down from HighY, so the first string is the top row, in the same order Draw takes.
    for (int32_t y = image.HighY; y >= 0; --y) {
        std::string row;
        for (int32_t x = 0; x <= image.HighX; ++x) row += static_cast<char>(image(x, y).Red);
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> WeightLetters(const PictureAndWeights& p)
{
    std::vector<std::string> rows;
    for (int32_t y = p.Image.HighY; y >= 0; --y) {
        std::string row;
        // Turns a weight back into its letter by rounding. A weight of 0.3 gives 3.5, which
        // truncates to 3, or 'd'; the added half also covers a weight stored just under a tenth.
        for (int32_t x = 0; x <= p.Image.HighX; ++x) row += static_cast<char>('a' + static_cast<int>(p.Mask(x, y) * 10 + 0.5f));
        rows.push_back(row);
    }
    return rows;
}

// Three columns and two rows, so a quarter turn changes the shape to two columns and three rows.
const std::vector<std::string> Sample = {"abc", "def"};

struct TurnCase {
    const char* Name;
    PictureTurn Turn;
    std::vector<std::string> Expected;
};

class Turns : public testing::TestWithParam<TurnCase> {};

TEST_P(Turns, MovePixelsAndWeightsExactly)
{
    const Drawn d = Draw(Sample);
    PictureAndWeights turned;
    // Pixels and weights must land in the same places, so one expected set of rows checks both.
    ASSERT_TRUE(TurnPicture(d.Image, d.Mask, GetParam().Turn, turned));
    EXPECT_EQ(Letters(turned.Image), GetParam().Expected);
    EXPECT_EQ(WeightLetters(turned), GetParam().Expected);
    // The turned mask must still be one column and one row larger than the turned picture.
    EXPECT_EQ(turned.Mask.HighX, turned.Image.HighX + 1);
    EXPECT_EQ(turned.Mask.HighY, turned.Image.HighY + 1);
    EXPECT_EQ(turned.Image(0, 0).Alpha, 7);
}

// Clockwise makes the left column, read from the bottom up (d then a), into the new top row "da".
// The flips keep the shape and reverse either the order of the rows or the letters within each
// row.
INSTANTIATE_TEST_SUITE_P(
    Image, Turns,
    testing::Values(TurnCase{"Clockwise", PictureTurn::Clockwise, {"da", "eb", "fc"}},
                    TurnCase{"CounterClockwise", PictureTurn::CounterClockwise, {"cf", "be", "ad"}},
                    TurnCase{"HalfTurn", PictureTurn::HalfTurn, {"fed", "cba"}},
                    TurnCase{"FlipHorizontal", PictureTurn::FlipHorizontal, {"cba", "fed"}},
                    TurnCase{"FlipVertical", PictureTurn::FlipVertical, {"def", "abc"}}),
    [](const testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.Name); });

TEST(Turns, FourQuarterTurnsEitherWayGiveTheOriginalBackOnALargePicture)
{
    // Larger than one block of the blocked copy, and not a multiple of it.
    Drawn d;
    // 201 x 131 pixels with a 202 x 132 mask. Colours and weights change with both x and y, so any
    // pixel moved to a wrong place would show.
    ASSERT_TRUE(d.Image.Allocate(0, 200, 0, 130) && d.Mask.Allocate(0, 201, 0, 131));
    for (int32_t y = 0; y <= 130; ++y)
        for (int32_t x = 0; x <= 200; ++x) {
            d.Image(x, y) = ColorQuad{static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x ^ y), 9};
            // Weights run from 0.0 to 1.0 in steps of a tenth.
            d.Mask(x, y) = static_cast<float>((x * 7 + y) % 11) / 10.0f;
        }
    // Four quarter turns in one direction must restore the size and every pixel and weight
    // exactly.
    for (const PictureTurn turn : {PictureTurn::Clockwise, PictureTurn::CounterClockwise}) {
        PictureAndWeights p{d.Image, d.Mask};
        for (int i = 0; i < 4; ++i) {
            PictureAndWeights next;
            ASSERT_TRUE(TurnPicture(p.Image, p.Mask, turn, next));
            // Each turn works on the output of the one before, which is moved into p.
            p = std::move(next);
        }
        ASSERT_EQ(p.Image.HighX, 200);
        for (int32_t y = 0; y <= 130; ++y)
            for (int32_t x = 0; x <= 200; ++x) {
                ASSERT_EQ(p.Image(x, y), d.Image(x, y)) << x << "," << y;
                ASSERT_EQ(p.Mask(x, y), d.Mask(x, y)) << x << "," << y;
            }
    }
}

struct CropCase {
    const char* Name;
    std::vector<std::string> Weights;  // '.' weight 0, '1' weight 1, 'h' weight 0.5
    // The expected bounds as Left, Bottom, Right, Top in bottom-up rows; {} is the empty
    // rectangle.
    PixelRect Bounds;
};

class Crops : public testing::TestWithParam<CropCase> {};

// The weights of a picture of size of the case, and its colours numbered along the rows.
TEST_P(Crops, KeepTheSmallestRectangleOfWeightsAboveZero)
{
    const auto& rows = GetParam().Weights;
    const auto columns = static_cast<int32_t>(rows[0].size()), height = static_cast<int32_t>(rows.size());
    PixelGrid image;
    WeightGrid mask;
    ASSERT_TRUE(image.Allocate(0, columns - 1, 0, height - 1) && mask.Allocate(0, columns, 0, height));
    mask.Fill(1.0f);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < columns; ++x) {
            const char c = rows[static_cast<size_t>(height - 1 - y)][static_cast<size_t>(x)];
            // 't' gives a weight of 1e-6, which must still count as selected.
            mask(x, y) = c == '.' ? 0.0f : c == 'h' ? 0.5f : c == 't' ? 1e-6f : 1.0f;
            // Each colour records its own place, so a cropped pixel can be matched to its source.
            image(x, y) = ColorQuad{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0, 3};
        }
    const PixelRect bounds = SelectedBounds(image, mask);
    EXPECT_EQ(bounds, GetParam().Bounds);
    // Nothing selected gives empty bounds, and no crop is attempted.
    if (bounds.Empty()) return;
    PictureAndWeights cropped;
    ASSERT_TRUE(CropPicture(image, mask, bounds, cropped));
    ASSERT_EQ(cropped.Image.Columns, bounds.Columns());
    ASSERT_EQ(cropped.Image.Rows, bounds.Rows());
    for (int32_t y = 0; y < cropped.Image.Rows; ++y)
        for (int32_t x = 0; x < cropped.Image.Columns; ++x) {
            // Cropped (x, y) comes from (Left + x, Bottom + y) of the original, for both colour
            // and weight.
            EXPECT_EQ(cropped.Image(x, y), image(bounds.Left + x, bounds.Bottom + y));
            EXPECT_EQ(cropped.Mask(x, y), mask(bounds.Left + x, bounds.Bottom + y));
        }
    EXPECT_EQ(cropped.Mask(cropped.Image.Columns, 0), 1.0f);  // the extra column
}

// In OneBlock the 1s lie in the second and third of four rows from the top, which are y 2 and 1,
// at columns 1 and 2, giving {1, 1, 2, 2}. In TwoIslands a 1 at the top left and an h at the
// bottom right give the whole picture, gaps included.
INSTANTIATE_TEST_SUITE_P(
    Image, Crops,
    testing::Values(CropCase{"OneBlock", {".....", ".11..", ".11..", "....."}, {1, 1, 2, 2}},
                    CropCase{"TwoIslands", {"1....", ".....", "....h"}, {0, 0, 4, 2}},
                    CropCase{"LShape", {"..1..", "..1..", "..111"}, {2, 0, 4, 2}},
                    CropCase{"HalfWeightsCount", {".....", "..h..", "....."}, {2, 1, 2, 1}},
                    CropCase{"TheFaintestWeightCounts", {"t....", "....."}, {0, 1, 0, 1}},
                    CropCase{"Everything", {"111", "111"}, {0, 0, 2, 1}},
                    CropCase{"Nothing", {"...", "..."}, {}}),
    [](const testing::TestParamInfo<CropCase>& info) { return std::string(info.param.Name); });

struct AnchorCase {
    const char* Name;
    CanvasAnchor Anchor;
    std::vector<std::string> Expected;  // '#' the fill colour
};

class CanvasSizes : public testing::TestWithParam<AnchorCase> {};

TEST_P(CanvasSizes, PlaceThePictureAtTheAnchorAndFillTheRest)
{
    // Two by two grown to five by four leaves three new columns and two new rows to place around
    // it.
    const Drawn d = Draw({"ab", "cd"});
    // The '#' code in red marks the fill, and alpha 200 shows that the whole fill colour is
    // copied.
    const ColorQuad fill{0, 0, '#', 200};
    PictureAndWeights grown;
    ASSERT_TRUE(ExtendCanvas(d.Image, d.Mask, 5, 4, GetParam().Anchor, fill, grown));
    EXPECT_EQ(Letters(grown.Image), GetParam().Expected);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 5; ++x)
            if (grown.Image(x, y).Red == '#') {
                EXPECT_EQ(grown.Image(x, y), fill);
                EXPECT_EQ(grown.Mask(x, y), 1.0f) << "new area is selected";
            } else {
                // Old pixels keep the weights Draw made from their letters.
                EXPECT_EQ(grown.Mask(x, y), static_cast<float>(grown.Image(x, y).Red - 'a') / 10.0f);
            }
}

// Where an anchor centres, the extra space is split with the smaller part first. Three new columns
// give one on the left and two on the right, and two new rows give one above and one below.
INSTANTIATE_TEST_SUITE_P(
    Image, CanvasSizes,
    testing::Values(AnchorCase{"TopLeft", CanvasAnchor::TopLeft, {"ab###", "cd###", "#####", "#####"}},
                    AnchorCase{"Top", CanvasAnchor::Top, {"#ab##", "#cd##", "#####", "#####"}},
                    AnchorCase{"TopRight", CanvasAnchor::TopRight, {"###ab", "###cd", "#####", "#####"}},
                    AnchorCase{"Left", CanvasAnchor::Left, {"#####", "ab###", "cd###", "#####"}},
                    AnchorCase{"Centre", CanvasAnchor::Centre, {"#####", "#ab##", "#cd##", "#####"}},
                    AnchorCase{"Right", CanvasAnchor::Right, {"#####", "###ab", "###cd", "#####"}},
                    AnchorCase{"BottomLeft", CanvasAnchor::BottomLeft, {"#####", "#####", "ab###", "cd###"}},
                    AnchorCase{"Bottom", CanvasAnchor::Bottom, {"#####", "#####", "#ab##", "#cd##"}},
                    AnchorCase{"BottomRight", CanvasAnchor::BottomRight, {"#####", "#####", "###ab", "###cd"}}),
    [](const testing::TestParamInfo<AnchorCase>& info) { return std::string(info.param.Name); });

// Shrinking to 2 x 1 keeps the part that touches the anchor. Bottom right keeps the last two
// letters of the bottom row, and top left keeps the first two of the top row, so the fill is never
// used.
TEST(CanvasSizes, ASmallerCanvasCutsThePictureAroundTheAnchor)
{
    const Drawn d = Draw({"abcd", "efgh", "ijkl"});
    PictureAndWeights cut;
    // ExtendCanvas also handles a canvas smaller than the picture.
    ASSERT_TRUE(ExtendCanvas(d.Image, d.Mask, 2, 1, CanvasAnchor::BottomRight, ColorQuad{}, cut));
    EXPECT_EQ(Letters(cut.Image), std::vector<std::string>({"kl"}));
    ASSERT_TRUE(ExtendCanvas(d.Image, d.Mask, 2, 1, CanvasAnchor::TopLeft, ColorQuad{}, cut));
    EXPECT_EQ(Letters(cut.Image), std::vector<std::string>({"ab"}));
}

}  // namespace
