// A picture with a wide-gamut profile shows on the canvas in the colours Little CMS computes
// for it, while the status bar's probe, the filters and Save see the file's own values.
#include "MainWindowFixture.h"

#include "files/PictureFiles.h"
#include "edits/PictureGeometry.h"
#include "state/View.h"
#include "window/CanvasWidget.h"
#include "support/PhotoFiles.h"

#include <QLabel>
#include <QMouseEvent>

#include <cstdlib>

namespace {

struct CanvasColours : MainWindowFixture {
    QPoint CanvasOf(int32_t x, int32_t y) const
    {
        const AppState& s = Window.State;
        return QPoint(ImageScreenLeft(s) + int((x + 0.5) * s.Zoom), ImageScreenTop(s) + int((s.ImageHeight - y + 0.5) * s.Zoom));
    }
    void MoveTo(QPoint point)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(point), Window.Back->mapToGlobal(QPointF(point)), Qt::NoButton,
                         Qt::NoButton, {});
        QApplication::sendEvent(Window.Back, &move);
    }
};

// What Little CMS makes of the colour from the profile into sRGB.
QColor SrgbOf(const std::vector<uint8_t>& profile, ColorQuad c)
{
    cmsHPROFILE from = cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size()));
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM t = cmsCreateTransform(from, TYPE_RGB_8, srgb, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
    const uint8_t in[3] = {c.Red, c.Green, c.Blue};
    uint8_t out[3] = {};
    cmsDoTransform(t, in, out, 1);
    cmsDeleteTransform(t);
    cmsCloseProfile(from);
    cmsCloseProfile(srgb);
    return QColor(out[0], out[1], out[2]);
}

TEST_F(CanvasColours, AWideGamutPictureShowsAsLittleCmsComputesAndTheProbeReadsTheFile)
{
    Start();
    const std::string path = PathOf("wide.png");
    PhotoInformation info;
    info.Icc = photo::WideGamutProfile();
    PixelGrid grid;
    ASSERT_TRUE(grid.Allocate(0, 39, 0, 29));
    const ColorQuad saturated{30, 200, 40, 255}, plain{128, 128, 128, 255};
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x) grid(x, y) = x < 20 ? saturated : plain;
    ASSERT_TRUE(photo::WritePhoto(path, grid, info));
    ASSERT_TRUE(OpenPictureFile(Window.State, path, "wide.png"));
    QApplication::processEvents();

    const QPoint point = CanvasOf(5, 10);
    const QColor shown(Window.Back->Frame().pixel(point)), expected = SrgbOf(info.Icc, saturated);
    EXPECT_LE(std::abs(shown.red() - expected.red()), 1) << shown.red() << " " << expected.red();
    EXPECT_LE(std::abs(shown.green() - expected.green()), 1) << shown.green() << " " << expected.green();
    EXPECT_LE(std::abs(shown.blue() - expected.blue()), 1) << shown.blue() << " " << expected.blue();
    EXPECT_NE(shown, QColor(40, 200, 30));  // the conversion changed it
    MoveTo(point);
    EXPECT_EQ(Window.StatusColor->text(), "A 125  R 40  G 200  B 30");
    EXPECT_EQ(Window.State.ImagePixels(5, 10).Green, 200);

    // A changed pixel shows converted anew at the next frame, the others as before.
    Window.State.ImagePixels(5, 10) = ColorQuad{200, 20, 90, 255};
    Redraw(Window.State);
    const QColor changed(Window.Back->Frame().pixel(point)), changedExpected = SrgbOf(info.Icc, ColorQuad{200, 20, 90, 255});
    EXPECT_LE(std::abs(changed.red() - changedExpected.red()), 1);
    EXPECT_LE(std::abs(changed.green() - changedExpected.green()), 1);
    EXPECT_LE(std::abs(changed.blue() - changedExpected.blue()), 1);
    EXPECT_EQ(QColor(Window.Back->Frame().pixel(CanvasOf(6, 10))), shown);

    // A picture without a profile shows its own values.
    Window.State.ImageTitle = "Plain";
    ASSERT_TRUE(NewPicture(Window.State, 39, 29));
    Window.State.ImagePixels(5, 10) = saturated;
    Redraw(Window.State);
    EXPECT_EQ(QColor(Window.Back->Frame().pixel(CanvasOf(5, 10))), QColor(40, 200, 30));
}

}  // namespace
