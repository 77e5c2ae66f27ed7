/*
 * These tests check how MarkStamp, InvertSelection, SelectAll and AllocateSelection write the
 * weight grid, and how BuildSelectionView turns the weights into the DisplayPixels overlay.
 * DocumentFixture supplies a loaded picture with Width and Height as highest indices, plus
 * MouseOver to place the stamp. Each test reads the weights and overlay straight from State.
 */
#include "tools/ToolTestSupport.h"

#include "state/Selection.h"

namespace {

using tooltests::DocumentFixture;

struct Marking : DocumentFixture {
    // Columns and rows with weight 0 after one clearing stamp.
    std::pair<std::vector<int32_t>, std::vector<int32_t>> ClearedColumnsAndRows() const
    {
        std::vector<int32_t> columns, rows;
        for (int32_t x = 0; x <= Width; ++x)
            for (int32_t y = 0; y <= Height; ++y)
                if (State.SelectionMask(x, y) == 0) {
                    columns.push_back(x);
                    break;
                }
        for (int32_t y = 0; y <= Height; ++y)
            for (int32_t x = 0; x <= Width; ++x)
                if (State.SelectionMask(x, y) == 0) {
                    rows.push_back(y);
                    break;
                }
        return {columns, rows};
    }
};

// Values run from first to last inclusive.
std::vector<int32_t> Span(int32_t first, int32_t last, int32_t step = 1)
{
    std::vector<int32_t> values;
    for (int32_t v = first; v <= last; v += step) values.push_back(v);
    return values;
}

struct MarkCase {
    // Size is the stamp size, C and G are where MouseOver puts the mouse, and Columns and Rows are
    // the expected cleared lists.
    int32_t Size, C, G;
    std::vector<int32_t> Columns, Rows;
};

// "Size4At400x300": the test's name, and how gtest prints the case in listings and failures.
std::string CaseName(const MarkCase& t)
{
    return "Size" + std::to_string(t.Size) + "At" + std::to_string(t.C) + "x" + std::to_string(t.G);
}
void PrintTo(const MarkCase& t, std::ostream* os) { *os << CaseName(t); }

class MarkingGeometry : public Marking, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(MarkingGeometry, ClearsItsSquare)
{
    const MarkCase& t = GetParam();
    State.StampSize = t.Size;
    MouseOver(t.C, t.G);
    MarkStamp(State, true);
    const auto [columns, rows] = ClearedColumnsAndRows();
    EXPECT_EQ(columns, t.Columns);
    EXPECT_EQ(rows, t.Rows);
}

// The side of the stamp is Size squared: 1, 4, 9, 16 and 256. An odd side is centred, while an
// even side reaches one further right and up, from c-7 to c+8 for 16. At (2, 597) the 16 by 16
// stamp is clipped to columns 0 to 10 and rows 590 to 599.
INSTANTIATE_TEST_SUITE_P(
    Sizes, MarkingGeometry,
    ::testing::Values(MarkCase{4, 400, 300, Span(393, 408), Span(293, 308)},  // 16 x 16: c - 7 to c + 8
                      MarkCase{1, 400, 301, {400}, {301}},                    // the one pixel under the mouse
                      MarkCase{1, 401, 300, {401}, {300}},
                      MarkCase{3, 400, 300, Span(396, 404), Span(296, 304)},  // all nine, centred
                      MarkCase{2, 400, 300, Span(399, 402), Span(299, 302)},
                      MarkCase{16, 400, 300, Span(273, 528), Span(173, 428)},
                      MarkCase{4, 2, 597, Span(0, 10), Span(590, 599)}),
    [](const ::testing::TestParamInfo<MarkCase>& info) { return CaseName(info.param); });

TEST_F(Marking, SelectingStampWritesOneWhateverWasThere)
{
    // Selecting overwrites the weight with 1 and does not add to it. 392 lies outside the 16-wide
    // stamp.
    State.SelectionMask.Fill(0.25f);
    MouseOver(400, 300);
    MarkStamp(State, false);
    EXPECT_EQ(State.SelectionMask(400, 300), 1.0f);
    EXPECT_EQ(State.SelectionMask(392, 300), 0.25f);
}

TEST_F(Marking, StampRecomputesTheOverlay)
{
    State.ImagePixels.Fill(ColorQuad{1, 2, 200, 9});
    MouseOver(400, 300);
    EXPECT_FALSE(State.SelectionPartial);
    MarkStamp(State, true);
    EXPECT_TRUE(State.SelectionPartial);
    // A cleared pixel shows fully opaque white, and an untouched pixel shows nothing.
    EXPECT_EQ(State.DisplayPixels(400, 300), (ColorQuad{255, 255, 255, 255}));
    EXPECT_EQ(State.DisplayPixels(100, 100), (ColorQuad{0, 0, 0, 0}));
}

TEST_F(Marking, OverlayOpacityIsTheShareLeftOutWhateverThePictureHolds)
{
    struct Case {
        float Weight;
        uint8_t Opacity;
    };
    // The opacity is (1 - weight) * 255, rounded half to even: 0.5 gives 127.5, which becomes 128,
    // and 0.75 gives 63.75, which becomes 64. All four channels carry it, whatever the picture
    // colour.
    const Case cases[] = {{1, 0}, {0.5f, 128}, {0.25f, 191}, {0, 255}, {0.75f, 64}};
    for (const ColorQuad colour : {ColorQuad{0, 255, 0, 255}, ColorQuad{0, 0, 255, 0}, ColorQuad{}}) {
        State.ImagePixels.Fill(colour);
        int32_t x = 0;
        for (const Case& t : cases) State.SelectionMask(x++, 0) = t.Weight;
        BuildSelectionView(State);
        x = 0;
        for (const Case& t : cases) {
            const uint8_t o = t.Opacity;
            EXPECT_EQ(State.DisplayPixels(x++, 0), (ColorQuad{o, o, o, o})) << "weight " << t.Weight;
        }
    }
}

TEST_F(Marking, InverseTwiceRestoresAndSelectAllSelectsAll)
{
    // Each weight becomes 1 minus itself, and the full picture turns opaque on the overlay.
    InvertSelection(State);
    EXPECT_EQ(State.SelectionMask(0, 0), 0.0f);
    EXPECT_EQ(State.SelectionMask(Width, Height), 0.0f);
    EXPECT_EQ(State.SelectionMask(Width + 1, Height + 1), 1.0f);  // the extra row is never touched
    BuildSelectionView(State);
    EXPECT_EQ(State.DisplayPixels(400, 300).Alpha, 255);
    InvertSelection(State);
    EXPECT_EQ(State.SelectionMask(400, 300), 1.0f);

    State.SelectionMask(400, 300) = 0.25f;
    InvertSelection(State);
    // 1 - 0.25 gives 0.75. A second inversion would give back the partial weight exactly.
    EXPECT_EQ(State.SelectionMask(400, 300), 0.75f);
    MouseOver(100, 100);
    MarkStamp(State, true);
    SelectAll(State);
    for (IntPoint p : {IntPoint{400, 300}, IntPoint{100, 100}, IntPoint{0, 0}, IntPoint{Width, Height}})
        EXPECT_EQ(State.SelectionMask(p.x, p.y), 1.0f);
}

TEST(SelectionWithoutAPicture, ChangesNothing)
{
    FakeShell ui;
    AppState state;
    state.Ui = &ui;
    MarkStamp(state, true);
    SelectAll(state);
    InvertSelection(state);
    BuildSelectionView(state);
    // A default AppState has no picture, so the weight grid is never allocated.
    EXPECT_TRUE(state.SelectionMask.Empty());
}

TEST(AllocateSelection, FillsEveryCellWithOne)
{
    FakeShell ui;
    AppState state;
    state.Ui = &ui;
    // 3 and 2 are highest indices, so the grid is 4 by 3 = 12 cells. A second call resets every
    // weight to 1.
    AllocateSelection(state, 3, 2);
    EXPECT_EQ(state.SelectionMask.Size(), 12u);
    EXPECT_EQ(state.SelectionMask(3, 2), 1.0f);
    state.SelectionMask(1, 1) = 0;
    AllocateSelection(state, 3, 2);
    EXPECT_EQ(state.SelectionMask(1, 1), 1.0f);
}

}  // namespace
