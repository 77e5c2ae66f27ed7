/*
 * Checks the selection tools through canvas mouse calls on a picture whose every pixel encodes its
 * own coordinates, so moved pixels can be traced back to where they came from. It covers the
 * rectangle, ellipse, lasso and magic wand shapes, join modes chosen by keys or by SelectMode,
 * feathering, Deselect, the selection key letters, lifting, moving, landing and cancelling a
 * floating selection, and pasted pictures. History names, undo and redo, and ImageSaved are
 * checked to tell selection-only steps, which leave ImageSaved true, from picture steps, which
 * clear it.
 */
#include "ToolTestSupport.h"

#include "state/History.h"
#include "tools/MoveSelected.h"
#include "tools/SelectTools.h"
#include "state/Selection.h"
#include "tools/ToolDispatch.h"

#include <algorithm>
#include <string>

namespace {

using tooltests::DocumentFixture;

// A picture whose every pixel tells where it came from, on the 800 x 600 canvas.
struct Selecting : DocumentFixture {
    const ColorQuad Secondary{1, 2, 3, 4};
    Selecting()
    {
        // Height and Width are the highest row and column, so the loops bound with <= cover all
        // 800 x 600 pixels.
        for (int32_t y = 0; y <= Height; ++y)
            for (int32_t x = 0; x <= Width; ++x) State.ImagePixels(x, y) = Marked(x, y);
        State.SecondaryColor = Secondary;
        State.ImageSaved = true;
    }
    // The casts wrap modulo 256, so colours repeat every 256 pixels; the tests compare pixels only
    // within small areas. The third channel, x + y, tells apart pixels that share one of their
    // coordinates.
    static ColorQuad Marked(int32_t x, int32_t y) { return ColorQuad{uint8_t(x), uint8_t(y), uint8_t(x + y), 200}; }
    // A drag over the canvas from pixel (x0, y0) to pixel (x1, y1), keys held at the press.
    void Drag(int16_t tool, int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool shift = false, bool ctrl = false)
    {
        State.CurrentTool = tool;
        // Canvas y runs downward, so picture row y0 is at canvas Height - y0. Shift and Ctrl are
        // given only at the press.
        CanvasMouseDown(State, LeftButton, float(x0), float(Height - y0), ctrl, shift);
        CanvasMouseMove(State, LeftButton, float(x1), float(Height - y1));
        CanvasMouseUp(State, LeftButton, float(x1), float(Height - y1));
    }
    // Adds every selection weight, so a full selection at weight 1 sums to 800 * 600.
    double SelectedSum() const
    {
        double sum = 0;
        for (int32_t y = 0; y <= Height; ++y)
            for (int32_t x = 0; x <= Width; ++x) sum += State.SelectionMask(x, y);
        return sum;
    }
    // True only when every pixel inside the inclusive rectangle has weight exactly 1 and every
    // pixel outside has weight exactly 0. The rectangle is given as Left, Bottom, Right, Top.
    bool OnlyRectSelected(PixelRect r) const
    {
        for (int32_t y = 0; y <= Height; ++y)
            for (int32_t x = 0; x <= Width; ++x) {
                const bool in = x >= r.Left && x <= r.Right && y >= r.Bottom && y <= r.Top;
                if (State.SelectionMask(x, y) != (in ? 1.0f : 0.0f)) return false;
            }
        return true;
    }
};

TEST_F(Selecting, RectangleDragSelectsItsPixelsAsOneSelectionStep)
{
    // The drag runs from the high corner to the low one, and the same inclusive 10..19 square
    // results.
    Drag(ToolNumber::RectangleSelect, 19, 19, 10, 10);
    EXPECT_TRUE(OnlyRectSelected({10, 10, 19, 19}));
    EXPECT_EQ(UndoName(State), "Rectangle Select");
    // A selection step leaves the picture marked as saved.
    EXPECT_TRUE(State.ImageSaved);
    // The outline follows the rectangle's four sides.
    std::vector<OutlineEdge> edges = State.SelectionOutline;
    // The edges are sorted first, so the check does not depend on the order they were produced in.
    // They lie on pixel corners, 10 and one past 19.
    std::sort(edges.begin(), edges.end(), [](auto& a, auto& b) { return std::tie(a.X0, a.Y0, a.X1) < std::tie(b.X0, b.Y0, b.X1); });
    EXPECT_EQ(edges, (std::vector<OutlineEdge>{{10, 10, 10, 20}, {10, 10, 20, 10}, {10, 20, 20, 20}, {20, 10, 20, 20}}));
    UndoStep(State);
    // Undo goes back to the starting state, where every pixel is selected at weight 1 and there is
    // no outline.
    EXPECT_EQ(SelectedSum(), 800.0 * 600.0);
    EXPECT_TRUE(State.SelectionOutline.empty());
    RedoStep(State);
    EXPECT_TRUE(OnlyRectSelected({10, 10, 19, 19}));
    EXPECT_EQ(State.SelectionOutline.size(), 4u);
}

TEST_F(Selecting, WhileDraggedTheShapeShowsAndGoesAtTheRelease)
{
    State.CurrentTool = ToolNumber::EllipseSelect;
    CanvasMouseDown(State, LeftButton, 10, float(Height - 10));
    CanvasMouseMove(State, LeftButton, 29, float(Height - 19));
    EXPECT_FALSE(State.DragOutline.empty());
    for (const ShapePoint& p : State.DragOutline) {
        EXPECT_GE(p.X, 10 - 1e-9);
        EXPECT_LE(p.X, 30 + 1e-9);
    }
    CanvasMouseUp(State, LeftButton, 29, float(Height - 19));
    EXPECT_TRUE(State.DragOutline.empty());
    // The box covers pixels x 10..29 and y 10..19, which is 20 x 10, so the ellipse area is pi *
    // 10 * 5, about 157.08.
    EXPECT_NEAR(SelectedSum(), 3.14159265 * 10 * 5, 1e-2);
    EXPECT_EQ(UndoName(State), "Ellipse Select");
}

struct ModeKeysCase {
    std::string Name;
    bool Shift, Ctrl;
    double Sum;  // of a 10 x 10 selection, then 10 x 10 overlapping it by half
};
void PrintTo(const ModeKeysCase& t, std::ostream* os) { *os << t.Name; }

class ModeKeys : public Selecting, public ::testing::WithParamInterface<ModeKeysCase> {};

TEST_P(ModeKeys, KeysHeldAtThePressChooseHowTheShapeJoins)
{
    const ModeKeysCase& t = GetParam();
    // The second square overlaps the first by 5 x 10 = 50 pixels. Replace gives 100, add gives
    // 150, subtract leaves 50, and intersect keeps 50.
    Drag(ToolNumber::RectangleSelect, 10, 10, 19, 19);
    Drag(ToolNumber::RectangleSelect, 15, 10, 24, 19, t.Shift, t.Ctrl);
    EXPECT_EQ(SelectedSum(), t.Sum);
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeKeys,
                         ::testing::Values(ModeKeysCase{"NoneReplaces", false, false, 100},
                                           ModeKeysCase{"ShiftAdds", true, false, 150},
                                           ModeKeysCase{"CtrlSubtracts", false, true, 50},
                                           ModeKeysCase{"BothIntersect", true, true, 50}),
                         [](const auto& info) { return info.param.Name; });

TEST_F(Selecting, TheStripsModeActsWithoutKeys)
{
    Drag(ToolNumber::RectangleSelect, 10, 10, 19, 19);
    // With SelectMode set to Add, the second, separate square joins the first without any key
    // held.
    State.SelectMode = SelectionMode::Add;
    Drag(ToolNumber::RectangleSelect, 30, 10, 39, 19);
    EXPECT_EQ(SelectedSum(), 200.0);
}

TEST_F(Selecting, LassoClosesItsPathOnRelease)
{
    State.CurrentTool = ToolNumber::Lasso;
    // A right triangle through pixel centres: (10.5, 10.5), (30.5, 10.5), (30.5, 30.5).
    CanvasMouseDown(State, LeftButton, 10, float(Height - 10));
    CanvasMouseMove(State, LeftButton, 30, float(Height - 10));
    CanvasMouseMove(State, LeftButton, 30, float(Height - 30));
    CanvasMouseUp(State, LeftButton, 30, float(Height - 30));
    // The triangle's legs are each 20 long, so its area is 20 * 20 / 2 = 200. (29, 11) lies
    // inside, near the right angle, and (11, 29) lies across the long side.
    EXPECT_NEAR(SelectedSum(), 200.0, 0.5);
    EXPECT_EQ(State.SelectionMask(29, 11), 1.0f);
    EXPECT_EQ(State.SelectionMask(11, 29), 0.0f);
    EXPECT_EQ(UndoName(State), "Lasso");
}

TEST_F(Selecting, MagicWandTakesTheAreaOfOneColourAtTheClick)
{
    State.ImagePixels.Fill(ColorQuad{0, 0, 0, 200});
    for (int32_t y = 100; y <= 109; ++y)
        for (int32_t x = 100; x <= 119; ++x) State.ImagePixels(x, y) = ColorQuad{0, 0, 250, 0};
    // Tolerance 0 takes only the exact colour, so the wand stops at the edge of the 20 x 10 block.
    State.WandTolerance = 0;
    Drag(ToolNumber::MagicWand, 105, 105, 105, 105);
    EXPECT_TRUE(OnlyRectSelected({100, 100, 119, 109}));
    EXPECT_EQ(UndoName(State), "Magic Wand");
    // Subtracting the black around it with ctrl leaves the same.
    Drag(ToolNumber::MagicWand, 5, 5, 5, 5, false, true);
    EXPECT_TRUE(OnlyRectSelected({100, 100, 119, 109}));
}

TEST_F(Selecting, FeatherSoftensTheNewShapesEdge)
{
    State.FeatherRadius = 4;
    Drag(ToolNumber::RectangleSelect, 100, 100, 199, 199);
    // Feathering is symmetric about the edge, so the last pixel inside and the first outside add
    // up to 1. The total area stays about 100 x 100.
    EXPECT_NEAR(State.SelectionMask(99, 150) + State.SelectionMask(100, 150), 1.0, 1e-5);
    EXPECT_GT(State.SelectionMask(97, 150), 0.0f);
    EXPECT_FLOAT_EQ(State.SelectionMask(150, 150), 1.0f);
    EXPECT_NEAR(SelectedSum(), 10000.0, 1e-1);
}

TEST_F(Selecting, DeselectAndFeatherActOnTheWholeSelection)
{
    Drag(ToolNumber::RectangleSelect, 100, 100, 199, 199);
    FeatherCurrentSelection(State, 4);
    EXPECT_NEAR(State.SelectionMask(99, 150) + State.SelectionMask(100, 150), 1.0, 1e-5);
    Deselect(State);
    BuildSelectionView(State);
    EXPECT_EQ(SelectedSum(), 800.0 * 600.0);
    // After Deselect, every pixel is selected at weight 1, with no outline and no partial weights.
    EXPECT_TRUE(State.SelectionOutline.empty());
    EXPECT_FALSE(State.SelectionPartial);
}

struct KeyCase {
    std::string Name;
    int16_t Current;
    char Key;
    bool Shift;
    std::optional<int16_t> Chosen;
};
void PrintTo(const KeyCase& t, std::ostream* os) { *os << t.Name; }

class SelectionKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SelectionKeys, ChooseTheirTool)
{
    const KeyCase& t = GetParam();
    EXPECT_EQ(SelectionToolForKey(t.Current, t.Key, t.Shift), t.Chosen);
}

// S picks the rectangle tool from any tool. Shift+S cycles rectangle, ellipse, lasso and back to
// rectangle, and starts at rectangle from a tool that is not in that cycle.
INSTANTIATE_TEST_SUITE_P(
    Keys, SelectionKeys,
    ::testing::Values(KeyCase{"SRectangle", ToolNumber::Spray, 'S', false, ToolNumber::RectangleSelect},
                      KeyCase{"SFromEllipseRectangle", ToolNumber::EllipseSelect, 'S', false, ToolNumber::RectangleSelect},
                      KeyCase{"ShiftSRectangleToEllipse", ToolNumber::RectangleSelect, 'S', true, ToolNumber::EllipseSelect},
                      KeyCase{"ShiftSEllipseToLasso", ToolNumber::EllipseSelect, 'S', true, ToolNumber::Lasso},
                      KeyCase{"ShiftSLassoToRectangle", ToolNumber::Lasso, 'S', true, ToolNumber::RectangleSelect},
                      KeyCase{"ShiftSFromElsewhere", ToolNumber::Pointer, 'S', true, ToolNumber::RectangleSelect},
                      KeyCase{"WWand", ToolNumber::Pointer, 'W', false, ToolNumber::MagicWand},
                      KeyCase{"VMove", ToolNumber::Pointer, 'V', false, ToolNumber::MoveSelected},
                      KeyCase{"OtherKey", ToolNumber::Pointer, 'Q', false, std::nullopt}),
    [](const auto& info) { return info.param.Name; });

// Moving what is selected.
struct Moving : Selecting {
    // Each test starts with the square 10..19 selected.
    Moving() { Drag(ToolNumber::RectangleSelect, 10, 10, 19, 19); }
    void MoveDrag(int32_t dx, int32_t dy)
    {
        State.CurrentTool = ToolNumber::MoveSelected;
        // The press is at pixel (15, 15), inside the selection. Because canvas y runs downward, a
        // positive dy moves up in the picture.
        CanvasMouseDown(State, LeftButton, 15, float(Height - 15));
        CanvasMouseMove(State, LeftButton, float(15 + dx), float(Height - 15 - dy));
        CanvasMouseUp(State, LeftButton, float(15 + dx), float(Height - 15 - dy));
    }
};

TEST_F(Moving, PixelsAndSelectionMoveAndLandAsOnePictureStep)
{
    // The drag by (30, -5) plus one arrow step gives a total move of (31, -5).
    MoveDrag(30, -5);
    ASSERT_TRUE(State.Floating);
    MoveFloatingBy(State, 1, 0);  // an arrow key
    LandFloating(State);
    EXPECT_FALSE(State.Floating);
    for (int32_t y = 10; y <= 19; ++y)
        for (int32_t x = 10; x <= 19; ++x) {
            EXPECT_EQ(State.ImagePixels(x + 31, y - 5), Marked(x, y));
            // The square left behind is filled with the secondary colour.
            EXPECT_EQ(State.ImagePixels(x, y), Secondary);
        }
    EXPECT_EQ(State.ImagePixels(20, 10), Marked(20, 10));
    EXPECT_TRUE(OnlyRectSelected({41, 5, 50, 14}));
    EXPECT_EQ(UndoName(State), "Move Selected");
    EXPECT_FALSE(State.ImageSaved);
    UndoStep(State);
    EXPECT_EQ(State.ImagePixels(15, 15), Marked(15, 15));
    EXPECT_EQ(State.ImagePixels(45, 10), Marked(45, 10));
    EXPECT_TRUE(OnlyRectSelected({10, 10, 19, 19}));
    RedoStep(State);
    // Redo puts the moved copy back: (45, 10) came from (45 - 31, 10 + 5), which is (14, 15).
    EXPECT_EQ(State.ImagePixels(45, 10), Marked(14, 15));
    EXPECT_TRUE(OnlyRectSelected({41, 5, 50, 14}));
}

TEST_F(Moving, PartlyOutsideThePictureOnlyWhatIsInsideLands)
{
    // The selection moves to x -5..4, and only columns 0..4 land in the picture.
    MoveDrag(-15, 0);
    LandFloating(State);
    for (int32_t x = 0; x <= 4; ++x) EXPECT_EQ(State.ImagePixels(x, 12), Marked(x + 15, 12));
    // Column 5 was neither vacated nor landed on, so it keeps its own colour.
    EXPECT_EQ(State.ImagePixels(5, 12), Marked(5, 12));
    EXPECT_TRUE(OnlyRectSelected({0, 10, 4, 19}));
}

TEST_F(Moving, WeightsAreCoverageLiftedAndLanded)
{
    for (int32_t y = 10; y <= 19; ++y)
        for (int32_t x = 10; x <= 19; ++x) State.SelectionMask(x, y) = 0.5f;
    State.ImagePixels(10, 10) = ColorQuad{100, 100, 100, 100};
    State.ImagePixels(110, 10) = ColorQuad{200, 200, 200, 200};
    State.SecondaryColor = ColorQuad{0, 0, 0, 0};
    ASSERT_TRUE(LiftSelection(State));
    MoveFloatingBy(State, 100, 0);
    LandFloating(State);
    // At weight 0.5, half of each channel, alpha included, is lifted away. The rest mixes with the
    // all-zero secondary, so 100 becomes 50.
    EXPECT_EQ(State.ImagePixels(10, 10), (ColorQuad{50, 50, 50, 50}));       // half left, half secondary
    // Half of the lifted 100 landed over half of the 200 beneath: 50 + 100 = 150. The weight
    // travels with the pixels.
    EXPECT_EQ(State.ImagePixels(110, 10), (ColorQuad{150, 150, 150, 150}));  // half landed
    EXPECT_FLOAT_EQ(State.SelectionMask(110, 10), 0.5f);
}

TEST_F(Moving, CancelPutsEverythingBackWithoutAStep)
{
    const PixelGrid before = State.ImagePixels;
    const std::string undo = UndoName(State);
    MoveDrag(30, 30);
    CancelFloating(State);
    EXPECT_EQ(ChangesSince(before).Count, 0);
    EXPECT_TRUE(OnlyRectSelected({10, 10, 19, 19}));
    EXPECT_EQ(UndoName(State), undo);
    // Cancelling leaves no step, so the picture still counts as saved and the outline is the
    // square's four edges.
    EXPECT_TRUE(State.ImageSaved);
    EXPECT_EQ(State.SelectionOutline.size(), 4u);
}

TEST_F(Moving, ChoosingAnotherToolLands)
{
    MoveDrag(5, 0);
    // Choosing another tool lands the floating selection as a Move Selected step.
    ChooseTool(State, ToolNumber::Spray);
    EXPECT_FALSE(State.Floating);
    EXPECT_EQ(UndoName(State), "Move Selected");
}

TEST_F(Moving, NothingSelectedLiftsNothing)
{
    State.SelectionMask.Fill(0.0f);
    EXPECT_FALSE(LiftSelection(State));
    EXPECT_FALSE(State.Floating);
}

TEST_F(Selecting, PastedPictureFloatsWithItsOpacityAsWeights)
{
    // 2 x 1: an opaque red pixel and a half see-through green one.
    const std::vector<uint32_t> argb{0xFFFF0000u, 0x8000FF00u};
    // The second pixel's alpha byte is 0x80, which is 128. The paste is placed at picture pixel
    // (100, 50).
    ASSERT_TRUE(FloatPicture(State, 2, 1, argb, 100, 50));
    // Right after the paste, the red already shows in ImagePixels at its place.
    EXPECT_EQ(State.ImagePixels(100, 50).Red, 255);
    MoveFloatingBy(State, 0, -10);
    EXPECT_EQ(State.ImagePixels(100, 50), Marked(100, 50));  // untouched beneath until it lands
    LandFloating(State);
    // The opaque pixel lands as pure Red with alpha OpenedAlpha. The half-transparent one becomes
    // selection weight 128 / 255, and the old selection is replaced.
    EXPECT_EQ(State.ImagePixels(100, 40), (ColorQuad{0, 0, 255, OpenedAlpha}));
    EXPECT_NEAR(State.SelectionMask(101, 40), 128 / 255.0, 1e-6);
    EXPECT_EQ(State.SelectionMask(100, 50), 0.0f);
    EXPECT_EQ(UndoName(State), "Paste into Picture");
}

TEST_F(Selecting, EscapeRemovesAPastedPicture)
{
    const PixelGrid before = State.ImagePixels;
    ASSERT_TRUE(FloatPicture(State, 1, 1, {0xFF00FF00u}, 0, 599));
    CancelFloating(State);
    // Cancelling a paste leaves no pixel change and restores the full selection.
    EXPECT_EQ(ChangesSince(before).Count, 0);
    EXPECT_EQ(SelectedSum(), 800.0 * 600.0);
}

TEST_F(Selecting, TopLeftOfTheViewIsWherePastesLand)
{
    // The top-left pixel of the view is column 0 of the top row, Height, because picture rows
    // count upward.
    EXPECT_EQ(TopLeftInView(State), (IntPoint{0, Height}));
}

}  // namespace
