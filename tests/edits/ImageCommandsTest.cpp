// The Image menu, the clipboard's pictures and the colour picker on a document: each size
// change is one step Undo takes back, the commands wait for a picture and for a long loop,
// and the colours follow the pixel under the pointer.
#include "edits/ClipboardPictures.h"
#include "state/DocumentCommands.h"
#include "state/History.h"
#include "edits/ImageCommands.h"
#include "support/FakeShell.h"
#include "tools/PixelProbe.h"
#include "state/Selection.h"
#include "tools/ToolDispatch.h"

#include <gtest/gtest.h>

namespace {

// A 8 x 6 picture whose pixels say where they are, fully selected, on the 800 x 600 canvas.
struct ImageDocument : ShellFixture {
    // Builds an 8 x 6 picture, since CreateDocument takes the highest column and row index, 7 and
    // 5. ImageWidth and ImageHeight later hold those same indices. ImageLoaded is set first
    // because the Image commands do nothing without a picture.
    ImageDocument()
    {
        State.ImageLoaded = true;
        EXPECT_TRUE(CreateDocument(State, 7, 5));
        // Each pixel stores its own x in the first channel and y in the second, with 200 and 125
        // in the other two, so a pixel's old place can be read back after a crop, turn or copy. y
        // counts up from the bottom row.
        for (int32_t y = 0; y <= 5; ++y)
            for (int32_t x = 0; x <= 7; ++x)
                State.ImagePixels(x, y) = ColorQuad{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 200, 125};
        // Starting the history leaves History.Steps empty, as later tests check, so each command
        // afterwards adds exactly one step.
        StartHistory(State, "Open");
    }
    // Writes weight inside area and 0 elsewhere across the whole mask. The mask is one column and
    // one row larger than the picture, so the loops run to ImageWidth + 1 and ImageHeight + 1. The
    // area is inclusive on every side, and a Right below Left, as in {0, 0, -1, -1}, selects
    // nothing.
    void SelectOnly(const PixelRect& area, float weight = 1.0f)
    {
        for (int32_t y = 0; y <= State.ImageHeight + 1; ++y)
            for (int32_t x = 0; x <= State.ImageWidth + 1; ++x) {
                // PixelRect lists Left, Bottom, Right, Top, with Bottom the lower y; {2, 1, 4, 3}
                // is columns 2 to 4 of rows 1 to 3.
                const bool in = x >= area.Left && x <= area.Right && y >= area.Bottom && y <= area.Top;
                State.SelectionMask(x, y) = in ? weight : 0.0f;
            }
    }
};

using ImageCommands = ImageDocument;

TEST_F(ImageCommands, EachCommandIsOneStepThatUndoTakesBackAndRedoBringsAgain)
{
    const PixelGrid original = State.ImagePixels;
    // A half weight shows that Crop to Selection accepts a partial selection; it leaves a 3 x 3
    // picture, on which the later commands run in order.
    SelectOnly({2, 1, 4, 3}, 0.5f);
    const auto commands = {
        std::pair<const char*, std::function<void()>>{"Crop to Selection", [&] { CropToSelection(State); }},
        {"Resize", [&] { ResizeImage(State, 4, 3, Resampling::Bilinear); }},
        {"Canvas Size", [&] { ChangeCanvasSize(State, 10, 9, CanvasAnchor::TopLeft); }},
        {"Rotate 90\u00b0 Clockwise", [&] { TurnImage(State, PictureTurn::Clockwise); }},
        {"Flip Vertical", [&] { TurnImage(State, PictureTurn::FlipVertical); }},
    };
    for (const auto& [name, run] : commands) {
        // Undo is checked byte for byte against the picture before the command, and Redo by its
        // size against the picture after it.
        const PixelGrid before = State.ImagePixels;
        run();
        EXPECT_EQ(UndoName(State), name);
        EXPECT_FALSE(State.ImageSaved);
        const PixelGrid after = State.ImagePixels;
        // memcmp over Size() * 4 bytes compares every pixel at four bytes a pixel.
        UndoStep(State);
        ASSERT_EQ(State.ImagePixels.Size(), before.Size()) << name;
        EXPECT_EQ(std::memcmp(State.ImagePixels.Data(), before.Data(), before.Size() * 4), 0) << name;
        RedoStep(State);
        ASSERT_EQ(State.ImagePixels.Size(), after.Size()) << name;
        // After Redo, the width index, the header width and the source grid's extent must all
        // follow the redone picture, not only the pixel grid.
        EXPECT_EQ(State.ImageWidth, after.HighX);
        EXPECT_EQ(State.SourcePixels.HighX, after.HighX + 9);
        EXPECT_EQ(State.ImageHeader.biWidth, after.Columns);
    }
    // Crop 3 x 3, resize 4 x 3, canvas 10 x 9, turned 9 x 10, flipped 9 x 10.
    EXPECT_EQ(State.ImageWidth + 1, 9);
    EXPECT_EQ(State.ImageHeight + 1, 10);
    EXPECT_EQ(State.ImageWidth, State.ImagePixels.HighX);
    // Five commands give five steps; the history begun as "Open" adds none of its own.
    EXPECT_EQ(State.History.Steps.size(), 5u);
}

TEST_F(ImageCommands, CropKeepsTheSelectedRectangleWithItsWeights)
{
    // Every selected pixel weighs 0.25 except (3, 2), so the crop must carry each weight to its
    // new place.
    SelectOnly({2, 1, 4, 3}, 0.25f);
    State.SelectionMask(3, 2) = 1.0f;
    ASSERT_TRUE(CanCropToSelection(State));
    CropToSelection(State);
    // Old (2, 1) becomes new (0, 0), old (4, 3) becomes new (2, 2), and the whole-weight (3, 2)
    // becomes (1, 1).
    ASSERT_EQ(State.ImageWidth, 2);
    ASSERT_EQ(State.ImageHeight, 2);
    EXPECT_EQ(State.ImagePixels(0, 0), (ColorQuad{2, 1, 200, 125}));
    EXPECT_EQ(State.ImagePixels(2, 2), (ColorQuad{4, 3, 200, 125}));
    EXPECT_EQ(State.SelectionMask(1, 1), 1.0f);
    EXPECT_EQ(State.SelectionMask(0, 0), 0.25f);
    // Not every weight is 1 after the crop, so SelectionPartial must be set as well.
    EXPECT_TRUE(State.SelectionPartial) << "the view of the selection follows";
}

TEST_F(ImageCommands, CropWaitsForASelectionThatIsNeitherEverythingNorNothing)
{
    // The fixture starts with everything selected, and a crop to the whole picture would change
    // nothing.
    EXPECT_FALSE(CanCropToSelection(State)) << "all selected";
    SelectOnly({0, 0, -1, -1});
    EXPECT_FALSE(CanCropToSelection(State)) << "nothing selected";
    CropToSelection(State);
    EXPECT_EQ(State.ImageWidth, 7);
    EXPECT_TRUE(State.History.Steps.empty());
    // Rows 0 to 4 are selected and row 5 is not, so the bounds are smaller than the picture.
    SelectOnly({0, 0, 7, 4});
    EXPECT_TRUE(CanCropToSelection(State));
}

TEST_F(ImageCommands, NothingHappensWhileBusyOrWithoutAPicture)
{
    // Both commands must return without touching the picture while Busy is set.
    State.Busy = true;
    TurnImage(State, PictureTurn::Clockwise);
    ResizeImage(State, 2, 2, Resampling::BestQuality);
    EXPECT_EQ(State.ImageWidth, 7);
    State.Busy = false;
    // Busy is cleared, so the missing picture is the only reason left for Canvas Size to do
    // nothing.
    State.ImageLoaded = false;
    ChangeCanvasSize(State, 3, 3, CanvasAnchor::Centre);
    EXPECT_EQ(State.ImageWidth, 7);
}

TEST_F(ImageCommands, CanvasSizeFillsWithTheSecondaryColour)
{
    State.SecondaryColor = ColorQuad{1, 2, 3, 4};
    // The canvas grows from 8 to 10 columns and keeps 6 rows. With the Left anchor the picture
    // stays at columns 0 to 7, so column 9 is new area.
    ChangeCanvasSize(State, 10, 6, CanvasAnchor::Left);
    EXPECT_EQ(State.ImagePixels(9, 0), (ColorQuad{1, 2, 3, 4}));
    EXPECT_EQ(State.ImagePixels(0, 0), (ColorQuad{0, 0, 200, 125}));
}

TEST_F(ImageCommands, SizesBeyondWhatOpenAcceptsAreRefusedWithTheLimit)
{
    // A side at the limit is accepted and one pixel more is refused. A 20000 x 20000 size is
    // refused with the pixel limit in its message, and ResizeImage then leaves the picture alone.
    const int32_t side = LargestPictureSide();
    EXPECT_EQ(SizeRefusal(side, 1), "");
    EXPECT_NE(SizeRefusal(int64_t{side} + 1, 1), "");
    EXPECT_NE(SizeRefusal(20000, 20000).find("268,435,456"), std::string::npos);
    ResizeImage(State, 20000, 20000, Resampling::NearestNeighbour);
    EXPECT_EQ(State.ImageWidth, 7);
}

TEST_F(ImageCommands, ASizeTheFilesFormatCannotHoldIsAskedAbout)
{
    // With no ImagePath there is no format to check, so even 70,000 columns raise no question.
    EXPECT_EQ(ChosenSizeQuestion(State, 70'000, 20, "Resize"), "") << "no file yet";
    State.ImagePath = "/p/photo.jpg";
    // 65,500 is the largest side a JPEG path takes, so exactly that size asks nothing.
    EXPECT_EQ(ChosenSizeQuestion(State, 65'500, 20, "Resize"), "");
    EXPECT_EQ(ChosenSizeQuestion(State, 70'000, 20, "Canvas Size"),
              "A JPEG file can hold at most 65,500 pixels a side, and the picture would be 70000 x 20 pixels.\n\n"
              "Save could not write it to its file; Save As could write it in another format, such as PNG.\n\n"
              "Canvas Size anyway?");
    // A PNG path lets 1,200,000 x 2 pass, so the limit follows the path's format.
    State.ImagePath = "/p/photo.png";
    EXPECT_EQ(ChosenSizeQuestion(State, 1'200'000, 2, "Resize"), "");
}

TEST_F(ImageCommands, ASizeTheMemoryCannotGiveIsRefusedInTheDialog)
{
    // The gauge reports 100 shifted left by 20 bytes. At four bytes a pixel, 1000 x 1000 needs
    // 4,000,000 bytes and passes, while 10,000 x 10,000 needs 400,000,000 and is refused for
    // memory. 20,000 x 20,000 is refused with the pixel limit instead.
    State.MemoryGauge = [] { return std::optional<uint64_t>(uint64_t{100} << 20); };
    EXPECT_EQ(ChosenSizeRefusal(State, 1000, 1000), "");
    EXPECT_NE(ChosenSizeRefusal(State, 10'000, 10'000).find("There is not enough memory"), std::string::npos);
    EXPECT_NE(ChosenSizeRefusal(State, 20'000, 20'000).find("268,435,456"), std::string::npos);
}

TEST_F(ImageCommands, CopyGivesOpaquePixelsOrTheSelectedRectangleWithWeightsAsOpacity)
{
    // With everything selected, the whole 8 x 6 picture is copied with its rows running from the
    // top.
    ClipboardPixels whole;
    ASSERT_TRUE(PictureForClipboard(State, whole));
    ASSERT_EQ(whole.Columns, 8);
    ASSERT_EQ(whole.Rows, 6);
    // Rows from the top: the first pixel is the top-left one, x 0 and y 5.
    EXPECT_EQ(whole.Argb[0], 0xFFC80500u);
    // Columns 1 to 2 of rows 1 to 2 are selected at half weight, with (2, 2) whole, giving a 2 x 2
    // copy. Its alpha follows the weight, 0x80 for a half and 0xFF for a whole, while the colour
    // channels keep the pixel's own values.
    SelectOnly({1, 1, 2, 2}, 0.5f);
    State.SelectionMask(2, 2) = 1.0f;
    ClipboardPixels part;
    ASSERT_TRUE(PictureForClipboard(State, part));
    ASSERT_EQ(part.Columns, 2);
    ASSERT_EQ(part.Rows, 2);
    EXPECT_EQ(part.Argb[1], 0xFFC80202u);  // top right: (2, 2), wholly selected
    EXPECT_EQ(part.Argb[2], 0x80C80101u);  // bottom left: (1, 1), half
    // With nothing selected there is no rectangle, and the call returns false.
    SelectOnly({0, 0, -1, -1});
    EXPECT_FALSE(PictureForClipboard(State, part));
}

TEST_F(ImageCommands, APastedPictureIsANewDocumentWithChangesToSave)
{
    // A 2 x 3 picture listed from the top row. After pasting, that row is y 2 of the bottom-up
    // grid, each colour's low byte lands in the third channel, and the top byte, 0 here, is
    // replaced by OpenedAlpha.
    Picture picture;
    picture.Columns = 2;
    picture.Rows = 3;
    picture.Colors.assign(6, 0x00332211u);
    picture.Colors[0] = 0x000000FFu;  // top left red
    ASSERT_TRUE(NewPictureFromClipboard(State, picture));
    EXPECT_EQ(State.ImageWidth, 1);
    EXPECT_EQ(State.ImageHeight, 2);
    EXPECT_EQ(State.ImagePixels(0, 2), (ColorQuad{0, 0, 255, OpenedAlpha}));
    EXPECT_EQ(State.ImagePixels(1, 0), (ColorQuad{0x33, 0x22, 0x11, OpenedAlpha}));
    // The pasted pixels count as unsaved yet have no path, so the caption shows the pasted title
    // with the change mark.
    EXPECT_FALSE(State.ImageSaved);
    EXPECT_TRUE(State.ImagePath.empty());
    EXPECT_EQ(State.ImageTitle, PastedPictureTitle);
    EXPECT_EQ(Ui.Caption, std::string("Pictavo - ") + PastedPictureTitle + " *");  // in no file yet
}

TEST_F(ImageCommands, ThePickerTakesColoursAndKeepsEachColoursAlpha)
{
    // Each colour carries its own alpha, 77 and 66, which picking must keep while it takes the
    // other three channels from the pixel.
    State.PrimaryColor = ColorQuad{9, 9, 9, 77};
    State.SecondaryColor = ColorQuad{9, 9, 9, 66};
    ChooseTool(State, ToolNumber::Picker);
    // Scans the 800 x 600 window for a point that ProbeCanvasPoint maps inside the canvas at (x,
    // y). A result of -1, -1 means none was found.
    const auto canvasOf = [&](int32_t x, int32_t y) {
        for (int32_t sx = 0; sx < 800; ++sx)
            for (int32_t sy = 0; sy < 600; ++sy) {
                const PixelProbe probe = ProbeCanvasPoint(State, sx, sy);
                if (probe.Inside && probe.Cx == x && probe.Cy == y) return IntPoint{sx, sy};
            }
        return IntPoint{-1, -1};
    };
    const IntPoint at = canvasOf(3, 4);
    ASSERT_GE(at.x, 0);
    CanvasMouseDown(State, LeftButton, float(at.x), float(at.y));
    CanvasMouseUp(State, LeftButton, float(at.x), float(at.y));
    // Pixel (3, 4) is {3, 4, 200, 125}; the primary takes 3, 4 and 200 and keeps its alpha of 77.
    EXPECT_EQ(State.PrimaryColor, (ColorQuad{3, 4, 200, 77}));
    // The right button sets the secondary colour at mouse down, before any mouse up.
    CanvasMouseDown(State, RightButton, float(at.x), float(at.y));
    EXPECT_EQ(State.SecondaryColor, (ColorQuad{3, 4, 200, 66}));
    EXPECT_TRUE(State.History.Steps.empty()) << "taking a colour changes no picture";

    // With the spray chosen, ctrl picks and sprays nothing; without ctrl it sprays.
    State.PrimaryColor = ColorQuad{};
    ChooseTool(State, ToolNumber::Spray);
    const PixelGrid before = State.ImagePixels;
    // The trailing true is ctrl. With it the spray picks the way the picker does: the primary
    // takes the pixel's colour and keeps its alpha of 0, the pixels stay the same, and the tool
    // stays Spray.
    CanvasMouseDown(State, LeftButton, float(at.x), float(at.y), true);
    CanvasMouseUp(State, LeftButton, float(at.x), float(at.y));
    EXPECT_EQ(State.PrimaryColor, (ColorQuad{3, 4, 200, 0}));
    EXPECT_EQ(std::memcmp(State.ImagePixels.Data(), before.Data(), before.Size() * 4), 0);
    EXPECT_EQ(State.CurrentTool, ToolNumber::Spray);
}

}  // namespace
