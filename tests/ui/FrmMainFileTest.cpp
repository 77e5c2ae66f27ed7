/*
 * Exercises the File menu of the real main window (Open, Save, Save As, start-up with a path, and
 * closing with unsaved work), with the fixture answering file dialogs from Files and message boxes
 * from Answers and recording each message as text and title in Messages. The FileMenu fixture
 * writes a 40 by 30 gradient photo before each test; tests start the window, trigger menu actions
 * and compare AppState, the window title, the menu states or the files written. Several tests run
 * a zero-interval QTimer, which fires while a triggered action keeps the event loop running during
 * a decode or encode, to watch or cancel the progress strip. Failed or cancelled opens must leave
 * the earlier picture, title, path and saved flag unchanged.
 */
#include "CancelOnTheStrip.h"
#include "MainWindowFixture.h"

#include "files/PictureFiles.h"
#include "window/ProgressStrip.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <cstring>
#include <set>

namespace {

// Pictures on disk and the File menu of the real window, its dialogs answered by the test.
struct FileMenu : MainWindowFixture {
    // Absolute path of the 40 by 30 photo written by the constructor.
    std::string Photo;

    FileMenu()
    {
        QImage image(40, 30, QImage::Format_RGB32);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) image.setPixel(x, y, qRgb(x * 6, y * 8, 100));
        Photo = PathOf("photo.bmp");
        image.save(QString::fromStdString(Photo));
    }
};

TEST_F(FileMenu, OpenReadsThePictureThroughTheDialog)
{
    Start();
    Files = {FileChoice{Photo, "photo.bmp"}};
    Window.mnuOpen->trigger();
    const AppState& s = Window.State;
    // The 40 by 30 file reads back as last indices 39 and 29.
    EXPECT_EQ(s.ImageWidth, 39);
    EXPECT_EQ(s.ImageHeight, 29);
    // The file's top-left qRgb(0, 0, 100) lands in the top stored row, index 29, written blue
    // first.
    EXPECT_EQ(s.ImagePixels(0, 29), (ColorQuad{100, 0, 0, 125}));       // the file's top-left
    EXPECT_EQ(s.ImagePixels(39, 0), (ColorQuad{100, 232, 234, 125}));   // its bottom-right
    EXPECT_EQ(Window.windowTitle(), "Pictavo - photo.bmp");
    EXPECT_TRUE(Window.mnuSave->isEnabled());
    EXPECT_TRUE(Window.mnuSelect->isEnabled());
    EXPECT_FALSE(Window.FilterFrame->isVisible());
}

TEST_F(FileMenu, StartUpOpensTheFileGivenOnTheCommandLine)
{
    // Start with a path opens it and stores its absolute path.
    Window.Start(QStringList{QString::fromStdString(Photo)});
    EXPECT_EQ(Window.State.ImageWidth, 39);
    EXPECT_EQ(Window.State.ImagePath, QFileInfo(QString::fromStdString(Photo)).absoluteFilePath().toStdString());
    EXPECT_EQ(Window.windowTitle(), "Pictavo - photo.bmp");
}

TEST_F(FileMenu, AFileThatIsNoPictureIsReportedAndChangesNothing)
{
    Start();
    const std::string notes = PathOf("notes.bmp");
    QFile file(QString::fromStdString(notes));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no picture here");
    file.close();
    Files = {FileChoice{notes, "notes.bmp"}};
    Window.mnuOpen->trigger();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].second, "Open");
    // rfind with position 0 checks only that the message begins with the fixed text and path; the
    // reason after the blank line is not compared.
    EXPECT_EQ(Messages[0].first.rfind("The picture could not be opened:\n" + notes + "\n\n", 0), 0u);
    EXPECT_FALSE(Window.State.ImageLoaded);
    EXPECT_EQ(Window.windowTitle(), "Pictavo");
    EXPECT_FALSE(Window.mnuSave->isEnabled());
}

// Damaged files from outside: each is reported once and the open picture stays untouched.
TEST_F(FileMenu, DamagedPicturesAreReportedAndLeaveTheOpenPicture)
{
    // Encodes a flat 64 by 48 picture in memory in the named format.
    const auto bytesOf = [](const char* format) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(qRgb(200, 40, 90));
        image.save(&buffer, format);
        return buffer.data();
    };
    const QByteArray bmp = bytesOf("bmp");
    const QByteArray jpeg = bytesOf("jpg");
    QByteArray badDepth = bmp;
    badDepth[28] = 13;  // bits per pixel no reader knows
    QByteArray noFrame = jpeg;
    // Starting at 2 skips the JPEG start-of-image marker; every FF C0 pair after it is altered.
    for (int i = 2; i + 1 < noFrame.size(); ++i)  // the frame header's marker is gone
        if (uchar(noFrame[i]) == 0xFF && uchar(noFrame[i + 1]) == 0xC0) noFrame[i + 1] = char(0x01);
    // The first 54 bytes are the BMP file header and info header, so no pixel data follows the
    // size it declares.
    QByteArray hugeClaim = bmp.left(54);
    // Bytes 18-19 and 22-23 are the low halves of the little-endian width and height fields.
    hugeClaim[18] = hugeClaim[19] = hugeClaim[22] = hugeClaim[23] = char(0xA0);  // 41120 x 41120

    const std::pair<const char*, QByteArray> files[] = {
        {"empty.bmp", {}},
        {"empty.jpg", {}},
        {"cut.bmp", bmp.left(bmp.size() / 2)},
        {"cut.jpg", jpeg.left(jpeg.size() * 9 / 10)},
        {"depth.bmp", badDepth},
        {"noframe.jpg", noFrame},
        {"huge.bmp", hugeClaim},
        {"notes.jpg", "Shopping: bread, milk, paint.\n"},
    };
    Window.Start(QStringList{QString::fromStdString(Photo)});
    Window.State.ImageSaved = true;  // as after a save, so no save question comes first
    // Copy of the open picture, compared byte for byte after each failed open.
    const PixelGrid before = Window.State.ImagePixels;
    for (const auto& [name, bytes] : files) {
        const std::string path = PathOf(name);
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // Cleared so each file is expected to add exactly one message.
        Messages.clear();
        Files = {FileChoice{path, name}};
        Window.mnuOpen->trigger();
        ASSERT_EQ(Messages.size(), 1u) << name;
        EXPECT_EQ(Messages[0].second, "Open") << name;
        EXPECT_EQ(Messages[0].first.rfind("The picture could not be opened:\n" + path + "\n\n", 0), 0u) << name;
        EXPECT_EQ(Window.windowTitle(), "Pictavo - photo.bmp") << name;
        EXPECT_EQ(Window.State.ImageWidth, 39) << name;
        EXPECT_EQ(std::memcmp(Window.State.ImagePixels.Data(), before.Data(), before.Size() * sizeof(ColorQuad)), 0)
            << name;
        EXPECT_TRUE(Window.State.ImageSaved) << name;
        EXPECT_TRUE(Window.mnuSave->isEnabled()) << name;
        EXPECT_FALSE(Window.FilterFrame->isVisible()) << name;
    }
}

TEST_F(FileMenu, APictureOfTenThousandSquareOpensWhole)
{
    // 10000 by 10000 RGB32 is 400,000,000 bytes; one red pixel at the file's top-right marks the
    // far corner.
    QImage image(10000, 10000, QImage::Format_RGB32);
    image.fill(qRgb(30, 60, 90));
    image.setPixel(9999, 0, qRgb(255, 0, 0));
    const std::string path = PathOf("vast.png");
    ASSERT_TRUE(image.save(QString::fromStdString(path), "png", 0));
    // Releases the test's own copy before the window opens the file.
    image = QImage();
    Start();
    Files = {FileChoice{path, "vast.png"}};
    Window.mnuOpen->trigger();
    EXPECT_TRUE(Messages.empty());
    ASSERT_EQ(Window.State.ImageWidth, 9999);
    EXPECT_EQ(Window.State.ImageHeight, 9999);
    // The file's top-right (9999, 0) is stored at (9999, 9999) because rows flip; red is {0, 0,
    // 255}.
    EXPECT_EQ(Window.State.ImagePixels(9999, 9999), (ColorQuad{0, 0, 255, 125}));
    // Stored (0, 0) is the file's bottom-left, qRgb(30, 60, 90) written blue first.
    EXPECT_EQ(Window.State.ImagePixels(0, 0), (ColorQuad{90, 60, 30, 125}));
    EXPECT_TRUE(Window.mnuSave->isEnabled());
}

TEST_F(FileMenu, CancelOnTheProgressStripLeavesThePreviousPicture)
{
    Window.Start(QStringList{QString::fromStdString(Photo)});
    Window.State.ImageSaved = true;  // no save question before the Open
    const PixelGrid before = Window.State.ImagePixels;
    QImage big(300, 300, QImage::Format_RGB32);
    big.fill(qRgb(10, 200, 30));
    const std::string path = PathOf("big.png");
    big.save(QString::fromStdString(path));
    bool stripShown = false;
    // The decode is held until Cancel is clicked, as soon as the strip shows.
    std::atomic<bool> clicked{false};
    Window.Ui.DecodeHook = [&] {
        while (!clicked.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    QTimer poll;
    // Checks on every pass of the event loop; the flag is set only after Cancel is clicked, so the
    // decode cannot finish before the cancel is seen.
    QObject::connect(&poll, &QTimer::timeout, &Window, [&] {
        if (stripShown || !Window.FilterFrame->isVisible()) return;
        stripShown = true;
        Window.FilterFrame->cmdCancelFilter->click();
        clicked.store(true);
    });
    poll.start(0);
    Files = {FileChoice{path, "big.png"}};
    // trigger returns only after the open has ended, cancelled or not.
    Window.mnuOpen->trigger();
    poll.stop();
    EXPECT_TRUE(stripShown);
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(Window.windowTitle(), "Pictavo - photo.bmp");
    EXPECT_EQ(Window.State.ImagePath, QFileInfo(QString::fromStdString(Photo)).absoluteFilePath().toStdString());
    ASSERT_EQ(Window.State.ImageWidth, 39);
    EXPECT_EQ(std::memcmp(Window.State.ImagePixels.Data(), before.Data(), before.Size() * sizeof(ColorQuad)), 0);
    EXPECT_TRUE(Window.State.ImageSaved);
    EXPECT_TRUE(Window.mnuSave->isEnabled());
    EXPECT_FALSE(Window.FilterFrame->isVisible());
    EXPECT_FALSE(Window.State.Busy);

    // Save now writes the previous picture to its own file; the cancelled one is untouched.
    Window.mnuSave->trigger();
    // big.png still holds its own green, and photo.bmp keeps its 40 by 30 size.
    EXPECT_EQ(QImage(QString::fromStdString(path)).pixel(0, 0), qRgb(10, 200, 30));
    EXPECT_EQ(QImage(QString::fromStdString(Photo)).size(), QSize(40, 30));
}

// A large picture is encoded beside the window: the strip shows and moves, events go on,
// and the file written holds the picture.
TEST_F(FileMenu, SavingALargePictureShowsTheStripMovingWhileTheWindowRuns)
{
    Start();
    // 2999 as last index gives a 3000 by 3000 picture.
    ASSERT_TRUE(NewPicture(Window.State, 2999, 2999));
    uint32_t seed = 1;
    for (int32_t y = 0; y <= 2999; ++y)
        for (int32_t x = 0; x <= 2999; ++x) {
            // Each step multiplies and adds to the seed, so neighbouring pixels differ and the
            // picture is noisy rather than flat.
            seed = seed * 1664525u + 1013904223u;
            Window.State.ImagePixels(x, y) = ColorQuad{uint8_t(seed >> 24), uint8_t(seed >> 16), uint8_t(x), 125};
        }
    Window.State.ImageSaved = false;
    std::set<int> widths;
    int ticks = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &Window, [&] {
        ++ticks;
        // Every width the strip's fill shows is kept; two distinct widths mean it moved.
        if (Window.FilterFrame->isVisible()) widths.insert(Window.FilterFrame->ProgressStatus->width());
    });
    poll.start(0);
    const std::string path = PathOf("large.png");
    Files = {FileChoice{path, "large.png"}};
    Window.mnuSaveAs->trigger();
    poll.stop();
    EXPECT_TRUE(Messages.empty());
    EXPECT_GE(widths.size(), 2u);  // the strip showed, and its fill grew
    // More than 10 ticks shows the event loop kept running during the encode.
    EXPECT_GT(ticks, 10);
    EXPECT_FALSE(Window.FilterFrame->isVisible());
    EXPECT_TRUE(Window.State.ImageSaved);
    const QImage saved(QString::fromStdString(path));
    ASSERT_EQ(saved.size(), QSize(3000, 3000));
    // Stored (0, 2999) is the top-left pixel of the written file.
    const ColorQuad corner = Window.State.ImagePixels(0, 2999);
    EXPECT_EQ(saved.pixel(0, 0), qRgb(corner.Red, corner.Green, corner.Blue));
}

TEST_F(FileMenu, CancelledOpenWithoutAPictureLeavesNone)
{
    Start();
    QImage big(300, 300, QImage::Format_RGB32);
    big.fill(qRgb(10, 200, 30));
    const std::string path = PathOf("big.png");
    big.save(QString::fromStdString(path));
    CancelOnTheStrip cancel(Window);
    Files = {FileChoice{path, "big.png"}};
    Window.mnuOpen->trigger();
    // There was no picture before and none after: bare title, with Save and Save As disabled.
    EXPECT_FALSE(Window.State.ImageLoaded);
    EXPECT_EQ(Window.windowTitle(), "Pictavo");
    EXPECT_FALSE(Window.mnuSave->isEnabled());
    EXPECT_FALSE(Window.mnuSaveAs->isEnabled());
}

TEST_F(FileMenu, AHalfTransparentPictureOpensCompositedOntoWhite)
{
    // Three pixels: red at alpha 128, fully transparent, and opaque green.
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 0, 0, 128));
    image.setPixel(1, 0, qRgba(0, 0, 0, 0));
    image.setPixel(2, 0, qRgba(0, 80, 0, 255));
    const std::string path = PathOf("glass.png");
    ASSERT_TRUE(image.save(QString::fromStdString(path)));
    Start();
    Files = {FileChoice{path, "glass.png"}};
    Window.mnuOpen->trigger();
    // Three pixels give last index 2; red at alpha 128 over white keeps red 255 and takes about
    // 127 for green and blue, and the transparent pixel turns pure white.
    ASSERT_EQ(Window.State.ImageWidth, 2);
    // Red at half strength over white is pink, not the dark red of the colours alone;
    // the alpha every read pixel gets stays 125.
    EXPECT_EQ(Window.State.ImagePixels(0, 0), (ColorQuad{127, 127, 255, 125}));
    EXPECT_EQ(Window.State.ImagePixels(1, 0), (ColorQuad{255, 255, 255, 125}));
    EXPECT_EQ(Window.State.ImagePixels(2, 0), (ColorQuad{0, 80, 0, 125}));
}

TEST_F(FileMenu, CancelWhileAPictureDecodesKeepsTheOpenPicture)
{
    // 35 bytes that declare 4000 x 4000 pixels (a screen just within what a GIF may declare
    // around a small first frame): decoding takes a good while.
    const std::string vast = PathOf("vast.gif");
    QFile file(QString::fromStdString(vast));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromHex("474946383961a00fa00f800000ffffff0000002c00000000010001000002024401003b"));
    file.close();
    Start();
    Files = {FileChoice{Photo, "photo.bmp"}};
    // A picture is opened first so the cancelled open has something to keep.
    Window.mnuOpen->trigger();
    ASSERT_EQ(Window.State.ImageWidth, 39);
    bool stripShown = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &Window, [&] {
        if (stripShown || !Window.FilterFrame->isVisible()) return;
        stripShown = true;
        EXPECT_TRUE(Window.State.Busy);  // still decoding: no pixel has been read
        Window.FilterFrame->cmdCancelFilter->click();
    });
    poll.start(0);
    Window.State.ImageSaved = true;  // no save question on the way
    Files = {FileChoice{vast, "vast.gif"}};
    Window.mnuOpen->trigger();
    poll.stop();
    EXPECT_TRUE(stripShown);
    // On failure the first message is printed to show what was reported.
    EXPECT_TRUE(Messages.empty()) << (Messages.empty() ? "" : Messages[0].first);
    EXPECT_EQ(Window.State.ImageWidth, 39);
    EXPECT_EQ(Window.State.ImageHeight, 29);
    EXPECT_EQ(Window.State.ImagePixels(0, 29), (ColorQuad{100, 0, 0, 125}));
    EXPECT_EQ(Window.windowTitle(), "Pictavo - photo.bmp");
    EXPECT_TRUE(Window.mnuSave->isEnabled());
    EXPECT_FALSE(Window.FilterFrame->isVisible());
    EXPECT_FALSE(Window.State.Busy);
}

TEST_F(FileMenu, CommandsWaitWhileAPictureDecodes)
{
    Start();
    // A 3000 by 2000 JPEG, so the decode runs beside the event loop.
    QImage big(3000, 2000, QImage::Format_RGB32);
    big.fill(qRgb(10, 200, 30));
    const std::string path = PathOf("big.jpg");
    ASSERT_TRUE(big.save(QString::fromStdString(path), "jpg"));
    bool busySeen = false, newRefused = false;
    // Runs while the picture decodes beside the event loop, before any pixel is read.
    QTimer::singleShot(0, &Window, [&] {
        // Busy is already set while the strip is still hidden.
        busySeen = Window.State.Busy && !Window.FilterFrame->isVisible();
        // Creating a new picture is refused while a decode runs.
        newRefused = !CreateTitledPicture(Window.State, "Other", 9, 9);
    });
    Files = {FileChoice{path, "big.jpg"}};
    Window.mnuOpen->trigger();
    EXPECT_TRUE(busySeen);
    EXPECT_TRUE(newRefused);
    EXPECT_FALSE(Window.State.Busy);
    EXPECT_EQ(Window.State.ImageWidth, 2999);
    EXPECT_EQ(Window.windowTitle(), "Pictavo - big.jpg");
}

TEST_F(FileMenu, FileCommandsWaitWhileALongLoopRuns)
{
    Start();
    // Set by hand, as a running long loop would set it.
    Window.State.Busy = true;
    Files = {FileChoice{Photo, "photo.bmp"}};
    Window.mnuOpen->trigger();
    // The queued file choice is still there, so Open asked for no file at all.
    EXPECT_EQ(Files.size(), 1u);
    EXPECT_FALSE(Window.State.ImageLoaded);
    Window.State.Busy = false;
}

TEST_F(FileMenu, SaveAsWritesTheFileTheNameAsks)
{
    Window.Start(QStringList{QString::fromStdString(Photo)});
    const std::string copy = PathOf("copy.png");
    Files = {FileChoice{copy, "copy.png"}};
    Window.mnuSaveAs->trigger();
    // The title follows the new name and the picture counts as saved.
    EXPECT_EQ(Window.windowTitle(), "Pictavo - copy.png");
    EXPECT_TRUE(Window.State.ImageSaved);
    const QImage saved(QString::fromStdString(copy), "png");
    ASSERT_EQ(saved.size(), QSize(40, 30));
    // The photo's bottom-right qRgb(234, 232, 100) comes back unchanged, and the PNG is written
    // without alpha.
    EXPECT_EQ(saved.pixel(39, 29), qRgb(234, 232, 100));
    EXPECT_FALSE(saved.hasAlphaChannel());
}

TEST_F(FileMenu, SaveWritesBackToTheOpenedFile)
{
    Window.Start(QStringList{QString::fromStdString(Photo)});
    // Stored (0, 29) is the file's top-left; {0, 0, 255} is red in blue-first order.
    Window.State.ImagePixels(0, 29) = ColorQuad{0, 0, 255, 125};
    Window.State.ImageSaved = false;  // as the stroke that painted it leaves it
    Window.mnuSave->trigger();
    // Save on a picture that has a path asks for no file name.
    EXPECT_TRUE(Files.empty());
    EXPECT_EQ(QImage(QString::fromStdString(Photo)).pixel(0, 0), qRgb(255, 0, 0));
}

TEST_F(FileMenu, QuittingWithYesSavesThenCloses)
{
    Start();
    // New with no document asks no question.
    Window.mnuNew->trigger();  // no document yet: no question
    ASSERT_TRUE(Messages.empty());
    Window.State.ImageTitle = "Sketch";
    // 4 as last index gives a 5 by 5 picture.
    CreateTitledPicture(Window.State, "Sketch", 4, 4);
    Window.State.ImageSaved = false;
    const std::string target = PathOf("sketch.bmp");
    // Yes answers the save question, and the queued file then names where the picture is written.
    Answers = {MessageAnswer::Yes};
    Files = {FileChoice{target, "sketch.bmp"}};
    QCloseEvent event;
    QApplication::sendEvent(&Window, &event);
    // The close is accepted only after the 5 by 5 picture has been written.
    EXPECT_TRUE(event.isAccepted());
    EXPECT_EQ(QImage(QString::fromStdString(target)).size(), QSize(5, 5));
}

}  // namespace
