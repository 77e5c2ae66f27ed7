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
        // odd sizes touch only the even columns and rows: 98, 100, 102 around 100 ...
        StampCase{5, 100, 200, 98, 102, 198, 202, 9},
        // ... and 100, 102, 104 around 101
        StampCase{5, 101, 201, 100, 104, 200, 204, 9},
        // size 1 paints the even one of c and c + 1, of g and g + 1
        StampCase{1, 100, 200, 100, 100, 200, 200, 1},
        StampCase{1, 101, 201, 102, 102, 202, 202, 1},
        StampCase{1, 100, 201, 100, 100, 202, 202, 1},
        StampCase{350, 400, 300, 226, 575, 126, 475, 350 * 350},
        // partly outside: the corner block inside the picture
        StampCase{64, 0, 0, 0, 32, 0, 32, 33 * 33},
        StampCase{64, 799, 599, 768, 799, 568, 599, 32 * 32},
        // wholly outside
        StampCase{64, -40, 300, 0, 0, 0, 0, 0},
        StampCase{64, 400, 700, 0, 0, 0, 0, 0}));

TEST_F(Spray, BrushCellLandsAtItsPixel)
{
    // Brush cell (x, y) goes to image pixel (c - 32 + x, g - 32 + y) at size 64.
    State.CurrentBrush = PlainBrush(1);
    State.CurrentBrush[5 - 1][10 - 1].Intensity = 0;
    State.PrimaryColor = ColorQuad{0, 0, 0, 0};
    SprayWithSize(64, 400, 300);
    for (int32_t y = 268; y <= 333; ++y)
        for (int32_t x = 368; x <= 433; ++x) {
            const bool black = x == 400 - 32 + 5 && y == 300 - 32 + 10;
            EXPECT_EQ(State.ImagePixels(x, y).Red, black ? 0 : 255) << x << "," << y;
        }
}

TEST_F(Spray, Size128FindsCellsByRoundingHalvesToEven)
{
    // i / 2 rounded: cell 1 takes i = 1, 2; cell 2 takes i = 3, 4, 5; cell 3 takes i = 6.
    struct Case {
        int CellX;
        int32_t FirstColumn, LastColumn;
    };
    for (const Case t : {Case{1, 337, 338}, Case{2, 339, 341}, Case{3, 342, 342}}) {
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
    State.CurrentBrush[0][0].Intensity = 0;  // lands on (c - 31, g - 31)
    State.PrimaryColor = ColorQuad{0, 0, 0, 0};
    const int32_t c = 400, g = 300;
    const IntPoint black{c - 31, g - 31}, white{c - 30, g - 31}, unselected{c - 29, g - 31};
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
