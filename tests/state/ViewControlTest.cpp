/*
 * Tests how the view fits, centres, zooms and scrolls a picture on the fake shell's 800 x 600
 * canvas, and how canvas points map back to picture pixels. Each test builds a picture with
 * MakePicture, drives the view functions on the shared State, and reads the results from State's
 * zoom, the computed screen origin or the last frame presented to the fake shell.
 */
#include "tools/ToolTestSupport.h"

#include "state/View.h"
#include "tools/PixelProbe.h"
#include "state/ViewControl.h"

namespace {

// A picture on the fake 800 x 600 canvas.
struct ViewControl : ShellFixture {
    void MakePicture(int32_t width, int32_t height)
    {
        State.ImageLoaded = true;
        // The last column and row are passed, so a width of 100 gives a picture 100 pixels wide.
        ASSERT_TRUE(CreateDocument(State, width - 1, height - 1));
        ShowWholePicture(State);
    }
    // Reads the placement of the most recent frame the core presented.
    FramePlacement Drawn() const { return Ui.Frames.back().Where; }
};

TEST_F(ViewControl, FitInWindowShowsAllOfALargePictureCentred)
{
    // Both ratios agree: 800 / 4000 and 600 / 3000 are 0.2, so the picture fills the canvas
    // exactly.
    MakePicture(4000, 3000);
    FitInWindow(State);
    const FramePlacement where = Drawn();
    EXPECT_EQ(where.Width, 800);
    EXPECT_EQ(where.Height, 600);
    EXPECT_EQ(where.Left, 0);
    EXPECT_EQ(where.Top, 0);
    EXPECT_EQ(State.Zoom, 0.2f);
}

TEST_F(ViewControl, FitInWindowEnlargesASmallPictureAndActualPixelsShowsItAtOne)
{
    // The fit takes the smaller ratio, 800 / 100 = 8 against 600 / 50 = 12, leaving a band above
    // and below.
    MakePicture(100, 50);
    FitInWindow(State);
    EXPECT_EQ(State.Zoom, 8.0f);
    EXPECT_EQ(Drawn().Width, 800);
    EXPECT_EQ(Drawn().Top, (600 - 400) / 2);
    ActualPixels(State);
    EXPECT_EQ(State.Zoom, 1.0f);
    EXPECT_EQ(Drawn().Left, 350);
    EXPECT_EQ(Drawn().Top, 275);
    EXPECT_EQ(Drawn().Width, 100);
}

TEST_F(ViewControl, NewPicturesAreCentredAndFittedOnlyWhenLarger)
{
    // The picture fits at zoom 1, so the preset zoom of 4 is dropped and it is centred at (800 -
    // 200) / 2.
    MakePicture(200, 100);
    State.Zoom = 4;
    ShowWholePicture(State);
    EXPECT_EQ(State.Zoom, 1.0f);
    EXPECT_EQ(ImageScreenLeft(State), 300);
    // Width limits the fit at 0.5, giving a height of 300 centred at (600 - 300) / 2.
    MakePicture(1600, 600);
    ShowWholePicture(State);
    EXPECT_EQ(State.Zoom, 0.5f);
    EXPECT_EQ(ImageScreenLeft(State), 0);
    EXPECT_EQ(ImageScreenTop(State), 150);
}

TEST_F(ViewControl, CtrlWheelZoomsAboutThePointerAndTheWheelScrolls)
{
    MakePicture(800, 600);
    // The pixel under the pointer is taken before zooming so the zoom can be checked to keep it in
    // place.
    const int32_t column = PixelColumnAt(State, 620), row = PixelRowAt(State, 140);
    CanvasWheel(State, 0, WheelNotch, true, false, 620, 140);
    EXPECT_EQ(State.Zoom, 2.0f);
    EXPECT_EQ(PixelColumnAt(State, 620), column);
    EXPECT_EQ(PixelRowAt(State, 140), row);
    CanvasWheel(State, 0, 60, true, false, 620, 140);  // half a notch waits for the other half
    EXPECT_EQ(State.Zoom, 2.0f);
    CanvasWheel(State, 0, 60, true, false, 620, 140);
    EXPECT_EQ(State.Zoom, 4.0f);
    // Each notch halves or doubles the zoom, so two notches back bring 4 down to 1.
    CanvasWheel(State, 0, -2 * WheelNotch, true, false, 620, 140);
    EXPECT_EQ(State.Zoom, 1.0f);

    State.Zoom = 2;
    const int32_t top = ImageScreenTop(State), left = ImageScreenLeft(State);
    CanvasWheel(State, 0, -WheelNotch, false, false, 400, 300);  // towards you: the picture goes up
    EXPECT_EQ(ImageScreenTop(State), top - WheelScrollPixels);
    EXPECT_EQ(ImageScreenLeft(State), left);
    CanvasWheel(State, 0, -WheelNotch, false, true, 400, 300);  // with Shift: sideways
    EXPECT_EQ(ImageScreenLeft(State), left - WheelScrollPixels);
}

TEST_F(ViewControl, WheelCannotScrollThePictureOutOfSight)
{
    MakePicture(100, 100);
    // Scrolling stops once only PictureKeptInSight rows remain on the canvas.
    for (int i = 0; i < 100; ++i) CanvasWheel(State, 0, WheelNotch, false, false, 400, 300);
    EXPECT_EQ(ImageScreenTop(State), 600 - PictureKeptInSight);
    for (int i = 0; i < 100; ++i) CanvasWheel(State, WheelNotch, 0, false, false, 400, 300);
    EXPECT_EQ(ImageScreenLeft(State), 800 - PictureKeptInSight);
}

TEST_F(ViewControl, ProbeGivesThePixelDrawnUnderThePointerWithCyFromTheBottom)
{
    MakePicture(100, 50);  // drawn at (350, 275) at zoom 1
    // Rows are stored bottom-up, so row 47 of 50 is the third from the top.
    State.ImagePixels(3, 49 - 2) = ColorQuad{30, 20, 10, 255};  // third row from the top
    // The point is 3 right of and 2 below the picture's corner at (350, 275).
    PixelProbe probe = ProbeCanvasPoint(State, 353, 277);
    EXPECT_TRUE(probe.Inside);
    EXPECT_EQ(probe.Cx, 3);
    EXPECT_EQ(probe.Cy, 47);
    EXPECT_EQ(PositionText(probe), "cx 3, cy 47");
    EXPECT_EQ(ColorText(probe), "A 255  R 10  G 20  B 30");
    EXPECT_FALSE(ProbeCanvasPoint(State, 349, 277).Inside);
    EXPECT_EQ(PositionText(ProbeCanvasPoint(State, 349, 277)), "");

    // At zoom 4 every canvas pixel of a drawn pixel reads that pixel.
    State.Zoom = 4;
    // At zoom 4, pixel 3 covers screen offsets 12 to 15 and the third row from the top covers
    // offsets 8 to 11.
    const int32_t left = ImageScreenLeft(State), top = ImageScreenTop(State);
    for (int32_t dx = 0; dx < 4; ++dx)
        for (int32_t dy = 0; dy < 4; ++dy) {
            probe = ProbeCanvasPoint(State, left + 12 + dx, top + 8 + dy);
            EXPECT_EQ(probe.Cx, 3);
            EXPECT_EQ(probe.Cy, 47);
        }
    EXPECT_EQ(PictureSizeText(State), "100 \u00d7 50");
}

TEST(ZoomTexts, ArePerCents)
{
    EXPECT_EQ(ZoomText(1), "100%");
    EXPECT_EQ(ZoomText(0.25f), "25%");
    EXPECT_EQ(ZoomText(256), "25600%");
    // 1 / 1024 is about 0.098%, shown rounded to one decimal.
    EXPECT_EQ(ZoomText(1.0f / 1024), "0.1%");
    EXPECT_EQ(ZoomText(0.2f), "20%");
}

}  // namespace
