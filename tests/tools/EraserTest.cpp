/*
 * Checks EraseStamp on a picture filled with one non-white colour, with the pointer placed by
 * MouseOver. Each geometry case compares the count and bounds from ChangesSince with an expected
 * square. The side is 16 times EraserSize, running from 8 * Size - 1 before the pointer to 8 *
 * Size past it, and it is clipped to the picture. Selection weight scales the result, and a weight
 * of zero leaves the pixel untouched.
 */
#include "ToolTestSupport.h"

#include "tools/Eraser.h"

namespace {

using tooltests::DocumentFixture;

struct Eraser : DocumentFixture {
    Eraser() { State.ImagePixels.Fill(ColorQuad{10, 20, 30, 200}); }
};

// Size is the eraser size, C and G are the pointer position, and the last four fields are the
// inclusive bounds the change must have.
struct EraseCase {
    const char* Name;
    int32_t Size, C, G;
    int32_t Left, Right, Bottom, Top;
};

// gtest prints a case by its name in test listings and failures.
void PrintTo(const EraseCase& c, std::ostream* os) { *os << c.Name; }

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

// Size 4 at (400, 300) gives x 400 - 31 .. 400 + 32, that is 369..432. The edge case, size 2 at
// (3, 598), would reach x -12..19 and y 583..614, and is clipped to x 0..19 and y 583..599.
INSTANTIATE_TEST_SUITE_P(Sizes, EraserGeometry,
                         ::testing::Values(EraseCase{"DefaultSize4Is64Square", 4, 400, 300, 369, 432, 269, 332},
                                           EraseCase{"Size1Is16Square", 1, 400, 300, 393, 408, 293, 308},
                                           EraseCase{"Size6Is96Square", 6, 400, 300, 353, 448, 253, 348},
                                           EraseCase{"CutAtTheEdges", 2, 3, 598, 0, 19, 583, 599}),
                         [](const ::testing::TestParamInfo<EraseCase>& info) { return std::string(info.param.Name); });

TEST_F(Eraser, WeightGivesGreyAndZeroWeightIsLeftAlone)
{
    State.SelectionMask(400, 300) = 0.5f;
    State.SelectionMask(401, 300) = 0;
    MouseOver(400, 300);
    EraseStamp(State);
    // Half weight gives 127.5 in every colour channel, and alpha 0; the picture's old colour does
    // not enter the result.
    EXPECT_EQ(State.ImagePixels(400, 300), (ColorQuad{128, 128, 128, 0}));  // 127.5 to even
    EXPECT_EQ(State.ImagePixels(401, 300), (ColorQuad{10, 20, 30, 200}));
}

TEST_F(Eraser, WhollyOutsideChangesNothing)
{
    const PixelGrid before = State.ImagePixels;
    // Both stamps lie wholly off the picture, one to the left and one above it.
    MouseOver(-100, 300);
    EraseStamp(State);
    MouseOver(400, 2000);
    EraseStamp(State);
    EXPECT_EQ(ChangesSince(before).Count, 0);
}

}  // namespace
