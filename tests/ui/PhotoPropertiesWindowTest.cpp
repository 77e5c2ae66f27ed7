// Image > Properties opened by its keys: Alt+Return and Alt with the keypad's Enter, over a
// camera photograph and over a new picture, closed with Escape and with Close.
#include "MainWindowFixture.h"

#include "files/PictureFiles.h"
#include "window/FrmPhotoProperties.h"
#include "support/PhotoFiles.h"

#include <QPushButton>
#include <QTest>

namespace {

struct PhotoPropertiesWindow : MainWindowFixture {
    FrmPhotoProperties* PressKeys(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        // The window is made active first so that the key click reaches the main window and its
        // shortcut, and the events are then processed so the dialog is shown before it is
        // returned; the result is null while no dialog has been made.
        Window.activateWindow();
        QTest::keyClick(&Window, key, modifiers);
        QApplication::processEvents();
        return Window.PropertiesDialog;
    }
};

TEST_F(PhotoPropertiesWindow, AltReturnAndAltKeypadEnterShowTheCameraData)
{
    const std::string path = PathOf("camera.jpg");
    ASSERT_TRUE(photo::WritePhoto(path, photo::Gradient(24, 16), photo::CameraInformation(false, 6, photo::WideGamutProfile())));
    // Starting with the path opens the photograph as the picture, instead of using the fixture's
    // Start with no file.
    Window.Start(QStringList{QString::fromStdString(path)});

    FrmPhotoProperties* dialog = PressKeys(Qt::Key_Return, Qt::AltModifier);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    // The gradient is written 24 wide and 16 high with orientation 6, so after turning upright it
    // shows as 16 × 24.
    EXPECT_EQ(dialog->ValueOf("Size"), QString("16 \u00D7 24 pixels"));  // turned upright on opening
    EXPECT_EQ(dialog->ValueOf("Format"), "JPEG");
    EXPECT_EQ(dialog->ValueOf("Colour profile"), "RGB built-in");
    EXPECT_EQ(dialog->ValueOf("Camera"), "Pictacam Model Seven");
    EXPECT_EQ(dialog->ValueOf("Exposure"), "1/250 s, f/2.8");
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());

    // The second opening, by the keypad's Enter, must bring back the very dialog object that
    // Escape hid.
    ASSERT_EQ(PressKeys(Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier), dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->ValueOf("Lens"), "Pictalens 50mm");
    QTest::mouseClick(dialog->cmdClose, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(PhotoPropertiesWindow, ANewPictureShowsItsSizeAndNoCameraRows)
{
    Start();
    // The sizes given are last indices, so 39 and 29 make a picture of 40 × 30 pixels.
    ASSERT_TRUE(CreateTitledPicture(Window.State, "Sketch", 39, 29));
    FrmPhotoProperties* dialog = PressKeys(Qt::Key_Return, Qt::AltModifier);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->ValueOf("Size"), QString("40 \u00D7 30 pixels"));
    EXPECT_EQ(dialog->ValueOf("Format"), "Not saved");
    EXPECT_EQ(dialog->ValueOf("Colour profile"), "None (shown as sRGB)");
    // A picture without camera information gives an empty value for the camera row.
    EXPECT_EQ(dialog->ValueOf("Camera"), "");
    QTest::keyClick(dialog, Qt::Key_Return);  // Enter presses Close
    EXPECT_FALSE(dialog->isVisible());
}

}  // namespace
