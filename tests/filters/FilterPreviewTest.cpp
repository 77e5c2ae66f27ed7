#include "filters/FilterPreview.h"

#include "state/View.h"
#include "filters/ApplyFilter.h"
#include "filters/FilterTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>

namespace {

// Red from the neighbours left and right (the picture's zero border shows at its edges),
// green from the position, blue from the primary colour.
const char* const NeighbourProgram =
    "add,r2,cr-1+0,cr+1+0\r\nmul,r2,r2,0.5\r\nadd,r3,r19,r20\r\nmov,r4,r14\r\n";
const char* const NoiseProgram = "mul,r2,r06,255\r\nmul,r3,r07,255\r\nmul,r4,r08,255\r\n";
// Red and green read across the picture's middle, far outside what a zoomed-in view shows.
const char* const MirrorProgram = "sub,r40,r09,r19\r\nredat,r2,r40,r20\r\nsub,r41,r10,r20\r\ngreenat,r3,r19,r41\r\n";
// Colours from the pixel and its place only.
const char* const ColourProgram = "sub,r2,255,r02\r\nadd,r3,r19,r20\r\nmul,r4,r04,0.5\r\n";
// Colours from the pixel alone: zoomed out, the samples run as a picture of their own.
const char* const PixelOnlyProgram = "sub,r2,255,r02\r\ncmp,r03,100\r\njge,5\r\nmul,r4,r04,0.5\r\n";

struct FilterPreviewTest : ShellFixture {
    // A 61 x 41 picture of varied pixels, the selection weights rising from left to right.
    FilterPreviewTest()
    {
        EXPECT_TRUE(CreateDocument(State, 60, 40));
        State.ImageLoaded = true;
        for (int32_t x = 0; x <= 60; ++x)
            for (int32_t y = 0; y <= 40; ++y) {
                State.ImagePixels(x, y) = ColorQuad{static_cast<uint8_t>(3 * x), static_cast<uint8_t>(5 * y),
                                                    static_cast<uint8_t>(7 * x + 11 * y), 125};
                State.SelectionMask(x, y) = static_cast<float>(x) / 60.0f;
            }
        State.PrimaryColor = ColorQuad{99, 0, 0, 255};
    }

    // The picture as Apply Filter leaves it, on a copy of the state.
    PixelGrid Applied(const std::string& program)
    {
        State.FilterTable = {Program(program)};
        State.FilterCount = 1;
        PixelGrid before = State.ImagePixels;
        ApplyFilter(State, 1);
        PixelGrid after = std::move(State.ImagePixels);
        State.ImagePixels = std::move(before);
        return after;
    }

    PixelGrid Preview(const std::string& program, uint32_t seed = 1)
    {
        PreviewInput input;
        EXPECT_TRUE(CapturePreviewInput(State, Program(program), seed, input));
        PixelGrid result;
        const std::atomic<bool> cancel{false};
        EXPECT_TRUE(RunFilterPreview(Program(program), input, result, cancel));
        Area = input.Area;
        Columns = input.SampleColumns;
        Rows = input.SampleRows;
        Dense = input.Dense;
        return result;
    }

    PixelRect Area;
    std::vector<int32_t> Columns, Rows;  // the pixels sampled
    bool Dense = false;
};

TEST_F(FilterPreviewTest, TheVisiblePartAtZoomOneIsWhatApplyFilterGives)
{
    // Zoomed in so that only a part shows, its left and bottom edges at the picture's edges.
    Ui.Canvas = IntPoint{40, 30};
    State.ViewOffset = ViewPoint{-15, 10};
    const PixelGrid preview = Preview(NeighbourProgram);
    const PixelGrid applied = Applied(NeighbourProgram);
    EXPECT_EQ(int64_t(Columns.size()), Area.Columns());  // every pixel of the area
    EXPECT_EQ(int64_t(Rows.size()), Area.Rows());
    EXPECT_EQ(Area.Left, 0);
    EXPECT_EQ(Area.Bottom, 0);
    EXPECT_LT(Area.Right, 60);
    EXPECT_LT(Area.Top, 40);
    ASSERT_EQ(preview.Columns, Area.Right - Area.Left + 1);
    ASSERT_EQ(preview.Rows, Area.Top - Area.Bottom + 1);
    for (int32_t i = 0; i < preview.Columns; ++i)
        for (int32_t j = 0; j < preview.Rows; ++j)
            ASSERT_EQ(preview(Area.Left + i, Area.Bottom + j), applied(Area.Left + i, Area.Bottom + j)) << i << "," << j;
}

TEST_F(FilterPreviewTest, AProgramThatReadsAnywhereSeesTheWholePicture)
{
    Ui.Canvas = IntPoint{40, 30};
    State.ViewOffset = ViewPoint{-15, 10};
    const PixelGrid preview = Preview(MirrorProgram);
    const PixelGrid applied = Applied(MirrorProgram);
    EXPECT_GT(60 - Area.Left, Area.Right + 9);  // beyond what a neighbour read could reach
    for (int32_t x = Area.Left; x <= Area.Right; ++x)
        for (int32_t y = Area.Bottom; y <= Area.Top; ++y) ASSERT_EQ(preview(x, y), applied(x, y)) << x << "," << y;
}

// Zoomed out, the pixels the canvas draws are filtered: with their neighbours read from the
// whole picture, or, when the program reads none, from a copy of those pixels alone.
struct ZoomedOut : FilterPreviewTest, ::testing::WithParamInterface<std::pair<const char*, bool>> {};

TEST_P(ZoomedOut, ThePixelsTheCanvasDrawsAreFilteredAsApplyFilterDoes)
{
    State.Zoom = 0.31f;  // drawn 19 x 13: 61 columns do not fall evenly onto 19
    const PixelGrid preview = Preview(GetParam().first);
    const PixelGrid applied = Applied(GetParam().first);
    EXPECT_EQ(Dense, GetParam().second);
    const DrawnPixels drawn = PixelsOnCanvas(State);
    EXPECT_EQ(Columns, drawn.Columns);
    EXPECT_EQ(Rows, drawn.Rows);
    ASSERT_EQ(preview.Columns, 19);
    ASSERT_EQ(preview.Rows, 13);
    for (int32_t i = 0; i < preview.Columns; ++i)
        for (int32_t j = 0; j < preview.Rows; ++j)
            ASSERT_EQ(preview(Area.Left + i, Area.Bottom + j), applied(Columns[i], Rows[j])) << i << "," << j;
}

INSTANTIATE_TEST_SUITE_P(Programs, ZoomedOut,
                         ::testing::Values(std::make_pair(NeighbourProgram, true), std::make_pair(ColourProgram, false),
                                           std::make_pair(MirrorProgram, true), std::make_pair(PixelOnlyProgram, false)),
                         [](const auto& info) {
                             return info.param.first == MirrorProgram      ? "ReadingAnywhere"
                                    : info.param.first == PixelOnlyProgram ? "ThePixelAlone"
                                    : info.param.second                    ? "ReadingNeighbours"
                                                                           : "ColoursOnly";
                         });

TEST_F(FilterPreviewTest, RandomNumbersAreThoseOfARunWithTheSameSeed)
{
    State.FixedRandomSeed = 5;
    const PixelGrid applied = Applied(NoiseProgram);
    for (const float zoom : {1.0f, 0.5f}) {
        State.Zoom = zoom;
        const PixelGrid preview = Preview(NoiseProgram, 5);
        for (int32_t i = 0; i < preview.Columns; ++i)
            for (int32_t j = 0; j < preview.Rows; ++j)
                ASSERT_EQ(preview(Area.Left + i, Area.Bottom + j), applied(Columns[i], Rows[j]))
                    << "zoom " << zoom << " at " << i << "," << j;
    }
}

TEST_F(FilterPreviewTest, APixelsRandomNumbersDoNotDependOnTheView)
{
    State.SelectionMask.Fill(1);
    const PixelGrid whole = Preview(NoiseProgram, 3);
    ASSERT_EQ(Area.Left, 0);
    Ui.Canvas = IntPoint{30, 20};
    State.Zoom = 2;
    const PixelGrid part = Preview(NoiseProgram, 3);
    ASSERT_GT(Area.Left, 0);
    for (int32_t i = 0; i < part.Columns; ++i)
        for (int32_t j = 0; j < part.Rows; ++j)
            ASSERT_EQ(part(Area.Left + i, Area.Bottom + j), whole(Area.Left + i, Area.Bottom + j)) << i << "," << j;
}

TEST_F(FilterPreviewTest, TheDocumentIsLeftAsItWas)
{
    const PixelGrid pixels = State.ImagePixels;
    Preview(NeighbourProgram);
    for (int32_t x = 0; x <= 60; ++x)
        for (int32_t y = 0; y <= 40; ++y) {
            ASSERT_EQ(State.ImagePixels(x, y), pixels(x, y));
        }
    EXPECT_FALSE(State.UndoAvailable);
    EXPECT_FALSE(State.ImageSaved);
}

TEST_F(FilterPreviewTest, TheSeedDecidesTheRandomNumbers)
{
    State.SelectionMask.Fill(1);
    const PixelGrid first = Preview(NoiseProgram, 5);
    const PixelGrid again = Preview(NoiseProgram, 5);
    const PixelGrid other = Preview(NoiseProgram, 6);
    ASSERT_EQ(first.Size(), again.Size());
    EXPECT_EQ(0, std::memcmp(first.Data(), again.Data(), first.Size() * sizeof(ColorQuad)));
    EXPECT_NE(0, std::memcmp(first.Data(), other.Data(), first.Size() * sizeof(ColorQuad)));
}

TEST_F(FilterPreviewTest, NothingToPreviewWithoutAPictureOnTheCanvas)
{
    PreviewInput input;
    State.ViewOffset = ViewPoint{1000, 0};  // panned far off the canvas
    EXPECT_FALSE(CapturePreviewInput(State, Program(NoiseProgram), 1, input));
    State.ViewOffset = ViewPoint{};
    State.ImageLoaded = false;
    EXPECT_FALSE(CapturePreviewInput(State, Program(NoiseProgram), 1, input));
}

TEST_F(FilterPreviewTest, ACancelledRunStops)
{
    PreviewInput input;
    ASSERT_TRUE(CapturePreviewInput(State, Program(NeighbourProgram), 1, input));
    PixelGrid result;
    const std::atomic<bool> cancel{true};
    EXPECT_FALSE(RunFilterPreview(Program(NeighbourProgram), input, result, cancel));
}

struct VisibleCase {
    const char* Name;
    float Zoom;
    IntPoint Offset;
    PixelRect Expected;
};

// gtest prints a case by its name in test listings and failures.
void PrintTo(const VisibleCase& c, std::ostream* os) { *os << c.Name; }

class VisiblePictureRectTable : public ShellFixture, public ::testing::WithParamInterface<VisibleCase> {};

TEST_P(VisiblePictureRectTable, CoversWhatTheCanvasShows)
{
    // A 101 x 81 picture on a 100 x 80 canvas.
    ASSERT_TRUE(CreateDocument(State, 100, 80));
    State.ImageLoaded = true;
    Ui.Canvas = IntPoint{100, 80};
    State.Zoom = GetParam().Zoom;
    State.ViewOffset = ViewPoint{double(GetParam().Offset.x), double(GetParam().Offset.y)};
    EXPECT_EQ(VisiblePictureRect(State), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Views, VisiblePictureRectTable,
    // The pixels whose centres the canvas pixels fall on, as the frame draws them.
    ::testing::Values(// 101 columns over 50 canvas pixels: the odd ones, 1 to 99; rows likewise.
                      VisibleCase{"ZoomedOutWholePicture", 0.5f, {0, 0}, {1, 1, 99, 79}},
                      // One pixel too large each way: the last column and the bottom row are off.
                      VisibleCase{"ZoomOneWholePicture", 1, {0, 0}, {0, 1, 99, 80}},
                      // The picture's left edge at canvas x -150 (37.5 columns off), its top
                      // at -120 (30 rows off); 25 columns and 20 rows fit, and one in part.
                      VisibleCase{"ZoomFourInTheMiddle", 4, {0, 0}, {37, 31, 62, 50}},
                      VisibleCase{"PannedPastTheRightEdge", 1, {200, 0}, {}}),
    [](const ::testing::TestParamInfo<VisibleCase>& info) { return std::string(info.param.Name); });

TEST(ProgramReads, RandomNumbersAndNeighbours)
{
    EXPECT_TRUE(ProgramReadsNeighbours(Program(NeighbourProgram)));
    EXPECT_FALSE(ProgramReadsNeighbours(Program(ColourProgram)));
    EXPECT_TRUE(ProgramReadsRandom(Program(NoiseProgram)));
    EXPECT_TRUE(ProgramReadsRandom(Program("add,r2,r2,r08\r\n")));
    EXPECT_FALSE(ProgramReadsRandom(Program(NeighbourProgram)));
    EXPECT_FALSE(ProgramReadsRandom(Program("mov,r6,1\r\nmov,r2,6\r\n")));
}

}  // namespace
