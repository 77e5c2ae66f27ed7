#include "ToolTestSupport.h"

#include "tools/Spray.h"

namespace {

using tooltests::DocumentFixture;

BrushShape PlainBrush(float intensity)
{
    BrushShape brush{};
    for (auto& column : brush)
        for (BrushCell& cell : column) cell = BrushCell{1, 1, 1, intensity};
    return brush;
}

struct Spray : DocumentFixture {
    Spray()
    {
        State.CurrentBrush = PlainBrush(0);  // paints the full primary colour everywhere
        State.PrimaryColor = ColorQuad{0, 0, 200, 0};
    }
    void SprayWithSize(int32_t size, int32_t c, int32_t g)
    {
        SetSpraySize(State, size);
        MouseOver(c, g);
        SprayStamp(State);
    }
};

struct StampCase {
    int32_t Size, C, G;
    int32_t Left, Right, Bottom, Top;
    int64_t Count;
};

// "Size64At400x300": the test's name, and how gtest prints the case in listings and failures.
std::string CaseName(const StampCase& t)
{
    auto number = [](int32_t v) { return v < 0 ? "Minus" + std::to_string(-v) : std::to_string(v); };
    return "Size" + std::to_string(t.Size) + "At" + number(t.C) + "x" + number(t.G);
}
void PrintTo(const StampCase& t, std::ostream* os) { *os << CaseName(t); }

class SprayGeometry : public Spray, public ::testing::WithParamInterface<StampCase> {};

TEST_P(SprayGeometry, CoversTheExpectedPixels)
{
    const StampCase& t = GetParam();
    const PixelGrid before = State.ImagePixels;
    SprayWithSize(t.Size, t.C, t.G);
    const Changes changes = ChangesSince(before);
    EXPECT_EQ(changes.Count, t.Count);
    if (t.Count == 0) return;
    EXPECT_EQ(changes.Left, t.Left);
    EXPECT_EQ(changes.Right, t.Right);
    EXPECT_EQ(changes.Bottom, t.Bottom);
    EXPECT_EQ(changes.Top, t.Top);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SprayGeometry,
    ::testing::Values(
        // 64: columns c - 31 to c + 32
        StampCase{64, 400, 300, 369, 432, 269, 332, 64 * 64},
        StampCase{128, 400, 300, 337, 464, 237, 364, 128 * 128},
        // odd sizes are centred and solid: every pixel from c - 2 to c + 2 ...
        StampCase{5, 100, 200, 98, 102, 198, 202, 25},
        StampCase{5, 101, 201, 99, 103, 199, 203, 25},
        // ... and size 1 paints the pixel under the mouse
        StampCase{1, 100, 200, 100, 100, 200, 200, 1},
        StampCase{1, 101, 201, 101, 101, 201, 201, 1},
        StampCase{1, 100, 201, 100, 100, 201, 201, 1},
        StampCase{2, 100, 200, 100, 101, 200, 201, 4},
        StampCase{350, 400, 300, 226, 575, 126, 475, 350 * 350},
        // partly outside: the corner block inside the picture
        StampCase{64, 0, 0, 0, 32, 0, 32, 33 * 33},
        StampCase{64, 799, 599, 768, 799, 568, 599, 32 * 32},
        // wholly outside
        StampCase{64, -40, 300, 0, 0, 0, 0, 0},
        StampCase{64, 400, 700, 0, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<StampCase>& info) { return CaseName(info.param); });

TEST_F(Spray, BrushCellLandsUprightAtItsPixel)
{
    // Brush cell (x, y), y counted from the brush picture's top, goes to image pixel
    // (c - 32 + x, g + 33 - y) at size 64: the top of the brush at the top of the stamp.
    State.CurrentBrush = PlainBrush(1);
    State.CurrentBrush[5 - 1][10 - 1].Intensity = 0;
    State.PrimaryColor = ColorQuad{0, 0, 0, 0};
    SprayWithSize(64, 400, 300);
    for (int32_t y = 268; y <= 333; ++y)
        for (int32_t x = 368; x <= 433; ++x) {
            const bool black = x == 400 - 32 + 5 && y == 300 + 33 - 10;
            EXPECT_EQ(State.ImagePixels(x, y).Red, black ? 0 : 255) << x << "," << y;
        }
}

// A brush black in its top-left quarter only (as its picture shows it, rows from the top).
BrushShape TopLeftQuarterBrush()
{
    BrushShape brush = PlainBrush(1);
    for (int x = 0; x < BrushSide / 2; ++x)
        for (int y = 0; y < BrushSide / 2; ++y) brush[x][y].Intensity = 0;
    return brush;
}

class AsymmetricBrush : public Spray, public ::testing::WithParamInterface<int32_t> {};

TEST_P(AsymmetricBrush, LandsTheSameWayUpAsItsPicture)
{
    const int32_t size = GetParam();
    State.CurrentBrush = TopLeftQuarterBrush();
    SprayWithSize(size, 400, 300);
    // Painted (red, the primary colour): the left half of the stamp's columns and the upper
    // half of its rows, which are the higher row numbers as the picture's rows count upwards.
    // An odd size's middle column and row take the brush's middle cell, which is white here.
    int32_t left = INT32_MAX, right = INT32_MIN, bottom = INT32_MAX, top = INT32_MIN;
    for (int32_t x = 0; x <= Width; ++x)
        for (int32_t y = 0; y <= Height; ++y)
            if (State.ImagePixels(x, y).Red == 200) {
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::min(bottom, y);
                top = std::max(top, y);
            }
    const int32_t first = 400 + 1 - StampOffset(size), last = first + size - 1;
    const int32_t lowest = 300 + 1 - StampOffset(size), highest = lowest + size - 1;
    EXPECT_EQ(left, first);
    EXPECT_EQ(right, first + size / 2 - 1);
    EXPECT_EQ(top, highest);
    EXPECT_EQ(bottom, highest - size / 2 + 1);
    EXPECT_LT(right, last);
    EXPECT_GT(bottom, lowest);
}

INSTANTIATE_TEST_SUITE_P(Sizes, AsymmetricBrush, ::testing::Values(2, 7, 64, 100, 201),
                         [](const ::testing::TestParamInfo<int32_t>& info) { return "Size" + std::to_string(info.param); });

// The round brush: a black disc on white filling the 64 x 64 cells, as hard_round.bmp.
BrushShape RoundBrush()
{
    BrushShape brush = PlainBrush(1);
    for (int x = 0; x < BrushSide; ++x)
        for (int y = 0; y < BrushSide; ++y) {
            const double dx = x + 0.5 - 32, dy = y + 0.5 - 32;
            if (dx * dx + dy * dy <= 31.5 * 31.5) brush[x][y].Intensity = 0;
        }
    return brush;
}

class RoundStamp : public Spray, public ::testing::WithParamInterface<int32_t> {};

TEST_P(RoundStamp, IsASolidDiscAtEverySize)
{
    const int32_t size = GetParam();
    State.CurrentBrush = RoundBrush();
    const PixelGrid before = State.ImagePixels;
    SprayWithSize(size, 400, 300);
    const int32_t left = 400 + 1 - StampOffset(size), right = left + size - 1;
    const int32_t bottom = 300 + 1 - StampOffset(size), top = bottom + size - 1;
    auto painted = [&](int32_t x, int32_t y) { return State.ImagePixels(x, y).Red == 200; };
    // Every row and every column of the stamp is one unbroken run: no mesh, no holes.
    int64_t count = 0;
    for (int32_t y = bottom; y <= top; ++y) {
        int32_t runs = 0;
        for (int32_t x = left; x <= right; ++x) {
            count += painted(x, y);
            runs += painted(x, y) && !painted(x - 1, y);
        }
        EXPECT_EQ(runs, 1) << "row " << y;
    }
    for (int32_t x = left; x <= right; ++x) {
        int32_t runs = 0;
        for (int32_t y = bottom; y <= top; ++y) runs += painted(x, y) && !painted(x, y - 1);
        EXPECT_EQ(runs, 1) << "column " << x;
    }
    EXPECT_TRUE(painted(400, 300));
    EXPECT_GE(count * 10, int64_t{size} * size * 7);  // a disc covers about 79 % of its square
    const Changes changed = ChangesSince(before);  // colour or alpha: nothing outside the stamp
    EXPECT_GE(changed.Left, left);
    EXPECT_LE(changed.Right, right);
    EXPECT_GE(changed.Bottom, bottom);
    EXPECT_LE(changed.Top, top);
}

INSTANTIATE_TEST_SUITE_P(SizesOneTo21, RoundStamp, ::testing::Range(1, 22),
                         [](const ::testing::TestParamInfo<int32_t>& info) { return "Size" + std::to_string(info.param); });

TEST_F(Spray, Size128GivesEveryCellTwoPixels)
{
    struct Case {
        int CellX;
        int32_t FirstColumn, LastColumn;
    };
    for (const Case t : {Case{1, 337, 338}, Case{2, 339, 340}, Case{3, 341, 342}}) {
        CreateDocument(State, Width, Height);
        State.CurrentBrush = PlainBrush(1);
        for (BrushCell& cell : State.CurrentBrush[t.CellX - 1]) cell.Intensity = 0;
        SprayWithSize(128, 400, 300);
        for (int32_t x = 335; x <= 345; ++x) {
            const bool painted = x >= t.FirstColumn && x <= t.LastColumn;
            EXPECT_EQ(State.ImagePixels(x, 300).Red == 200, painted) << "cell " << t.CellX << " column " << x;
        }
    }
}

TEST_F(Spray, WeightMixesColourButNotAlpha)
{
    // Pixel a: weight 0.5 under a black cell; b: weight 0.5 under a white cell; c: weight 0.
    State.CurrentBrush = PlainBrush(1);
    State.CurrentBrush[0][0].Intensity = 0;  // the top-left cell lands on (c - 31, g + 32)
    State.PrimaryColor = ColorQuad{0, 0, 0, 0};
    const int32_t c = 400, g = 300;
    const IntPoint black{c - 31, g + 32}, white{c - 30, g + 32}, unselected{c - 29, g + 32};
    for (IntPoint p : {black, white}) State.SelectionMask(p.x, p.y) = 0.5f;
    State.SelectionMask(unselected.x, unselected.y) = 0;
    for (IntPoint p : {black, white, unselected}) State.ImagePixels(p.x, p.y) = ColorQuad{255, 255, 255, 10};

    SprayWithSize(64, c, g);
    EXPECT_EQ(State.ImagePixels(black.x, black.y), (ColorQuad{128, 128, 128, 10}));  // 127.5 to even
    EXPECT_EQ(State.ImagePixels(white.x, white.y), (ColorQuad{255, 255, 255, 255}));
    EXPECT_EQ(State.ImagePixels(unselected.x, unselected.y), (ColorQuad{255, 255, 255, 10}));
}

TEST_F(Spray, GreyCellMixesOldAndPrimaryAndRaisesAlpha)
{
    State.CurrentBrush = PlainBrush(0.5f);
    State.PrimaryColor = ColorQuad{100, 50, 0, 77};
    State.ImagePixels.Fill(ColorQuad{200, 101, 11, 40});
    SprayWithSize(64, 400, 300);
    // blue 200 / 2 + 100 / 2 = 150; green 50.5 + 25 = 75.5 -> 76; red 5.5 -> 6; alpha 40 + 128
    EXPECT_EQ(State.ImagePixels(400, 300), (ColorQuad{150, 76, 6, 168}));
}

TEST_F(Spray, EmptyBrushWritesBlackAndKeepsAlpha)
{
    State.CurrentBrush = BrushShape{};
    State.PrimaryColor = ColorQuad{90, 90, 90, 0};
    State.ImagePixels.Fill(ColorQuad{255, 255, 255, 33});
    SprayWithSize(64, 400, 300);
    EXPECT_EQ(State.ImagePixels(400, 300), (ColorQuad{0, 0, 0, 33}));
}

TEST_F(Spray, NothingWithoutAPicture)
{
    AppState empty;
    empty.Ui = &Ui;
    empty.CurrentBrush = PlainBrush(0);
    SprayStamp(empty);
    EXPECT_TRUE(empty.ImagePixels.Empty());
}

TEST_F(Spray, SizeSetsTheScale)
{
    for (auto [size, scale] : {std::pair{350, 5.46875f}, {64, 1.0f}, {1, 0.015625f}, {128, 2.0f}}) {
        SetSpraySize(State, size);
        EXPECT_EQ(State.SprayScale, scale) << size;
    }
}

TEST_F(Spray, SelectBrushCopiesTheBrushAndItsNumber)
{
    State.BrushLibrary[2][7][9].Intensity = 0.25f;
    SelectBrush(State, 3);
    EXPECT_EQ(State.BrushIndex, 3);
    EXPECT_EQ(State.CurrentBrush[7][9].Intensity, 0.25f);
    SelectBrush(State, 17);  // no such brush: nothing changes
    EXPECT_EQ(State.BrushIndex, 3);
}

TEST(BrushNumbers, NextAndPreviousWrapRoundAllSixteen)
{
    EXPECT_EQ(NextBrushNumber(16), 1);
    EXPECT_EQ(PreviousBrushNumber(1), 16);
    int16_t n = 1;
    for (int step = 1; step <= 16; ++step) {
        n = NextBrushNumber(n);
        EXPECT_EQ(n, step % 16 + 1);
    }
    for (int step = 1; step <= 16; ++step) n = PreviousBrushNumber(n);
    EXPECT_EQ(n, 1);
}

TEST(BrushPreviewImage, LastDrawnCellWins)
{
    // Preview column 1 receives brush columns 2, 3 and 4 (21 x / 64 rounded); 4 is drawn last.
    BrushShape brush{};
    for (auto& column : brush)
        for (BrushCell& cell : column) cell.Intensity = 1;
    brush[3][0].Intensity = 0;  // x = 4, y = 1
    EXPECT_EQ(BrushPreview(brush)[0][1], 0);
    brush[3][0].Intensity = 1;
    brush[1][0].Intensity = 0;  // x = 2 is covered by x = 4
    EXPECT_EQ(BrushPreview(brush)[0][1], 255);
    // Preview column 0 has brush column 1 alone; a half grey rounds to even.
    brush[0][0].Intensity = 0.5f;
    EXPECT_EQ(BrushPreview(brush)[0][0], 128);
    EXPECT_EQ(BrushPreview(brush)[21][21], 255);
}

TEST(BrushPreviewImage, EmptyBrushIsBlack)
{
    const BrushPreviewImage preview = BrushPreview(BrushShape{});
    for (const auto& row : preview)
        for (uint8_t grey : row) EXPECT_EQ(grey, 0);
}

}  // namespace
