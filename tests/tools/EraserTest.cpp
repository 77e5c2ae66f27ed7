#include "ToolTestSupport.h"

#include "tools/Eraser.h"

namespace {

using tooltests::DocumentFixture;

struct Eraser : DocumentFixture {
    Eraser() { State.ImagePixels.Fill(ColorQuad{10, 20, 30, 200}); }
};

struct EraseCase {
    int32_t Size, C, G;
    int32_t Left, Right, Bottom, Top;
};

class EraserGeometry : public Eraser, public ::testing::WithParamInterface<EraseCase> {};

TEST_P(EraserGeometry, WipesItsSquare)
{
    const EraseCase& t = GetParam();
    const PixelGrid before = State.ImagePixels;
    State.EraserSize = t.Size;
    MouseOver(t.C, t.G);
    EraseStamp(State);
    const Changes changes = ChangesSince(before);
    EXPECT_EQ(changes.Count, int64_t{t.Right - t.Left + 1} * (t.Top - t.Bottom + 1));
    EXPECT_EQ(changes.Left, t.Left);
    EXPECT_EQ(changes.Right, t.Right);
    EXPECT_EQ(changes.Bottom, t.Bottom);
    EXPECT_EQ(changes.Top, t.Top);
    EXPECT_EQ(State.ImagePixels(t.Left, t.Bottom), (ColorQuad{255, 255, 255, 0}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, EraserGeometry,
                         ::testing::Values(EraseCase{4, 400, 300, 369, 432, 269, 332},  // the default, 64 x 64
                                           EraseCase{1, 400, 300, 393, 408, 293, 308},
                                           EraseCase{6, 400, 300, 353, 448, 253, 348},
                                           EraseCase{2, 3, 598, 0, 19, 583, 599}));  // cut at the edges

TEST_F(Eraser, WeightGivesGreyAndZeroWeightIsLeftAlone)
{
    State.SelectionMask(400, 300) = 0.5f;
    State.SelectionMask(401, 300) = 0;
    MouseOver(400, 300);
    EraseStamp(State);
    EXPECT_EQ(State.ImagePixels(400, 300), (ColorQuad{128, 128, 128, 0}));  // 127.5 to even
    EXPECT_EQ(State.ImagePixels(401, 300), (ColorQuad{10, 20, 30, 200}));
}

TEST_F(Eraser, WhollyOutsideChangesNothing)
{
    const PixelGrid before = State.ImagePixels;
    MouseOver(-100, 300);
    EraseStamp(State);
    MouseOver(400, 2000);
    EraseStamp(State);
    EXPECT_EQ(ChangesSince(before).Count, 0);
}

}  // namespace
