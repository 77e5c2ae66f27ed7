/*
 * Drives saving through the real main window in three cases: a full disk, a picture opened from a
 * type that is read but not written, and the real save dialog choosing a type. Each test opens or
 * creates a document in the fixture's Window, marks it changed, and triggers Save or Save As. It
 * then checks the messages the fixture collected, the files on disk, the window title and the
 * ImageSaved flag. The GIF test answers through FileDialogHook; the dialog test clears the hook so
 * the real QFileDialog opens.
 */
#include "MainWindowFixture.h"

#include "files/PictureFiles.h"
#include "support/SmallDisk.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QTimer>

#include <filesystem>
#include <string>
#include <tuple>

namespace {

// Save in the real window, on a real disk that is full.
struct FullDiskSave : MainWindowFixture {
    SmallDisk Disk;
};

TEST_F(FullDiskSave, SaveTellsTheUserKeepsTheOldFileAndLeavesTheDocumentUnsaved)
{
    // Where the small disk could not be mounted, the test is skipped with the reason the disk
    // gives instead of failing.
    if (!Disk.Mounted) GTEST_SKIP() << Disk.Refusal;
    const std::string old = Disk.File("old.png");
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    // An 8 x 8 picture is written first so that there is an old file whose bytes the failed save
    // must leave untouched.
    ASSERT_TRUE(image.save(QString::fromStdString(old)));
    const std::string before = ReadText(old);
    Window.Start(QStringList{QString::fromStdString(old)});
    // ImageWidth holds the last column index, so the 8 pixel wide file reads as 7.
    ASSERT_EQ(Window.State.ImageWidth, 7);
    Window.State.ImagePixels(0, 0) = ColorQuad{255, 255, 255, 125};
    Window.State.ImageSaved = false;
    // The disk is filled only after the file is opened, so the open succeeds and only the write
    // runs out of space.
    Disk.Fill();

    Window.mnuSave->trigger();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].second, "Save");
    // rfind with a start of 0 checks that the message begins with this text and the path; the
    // system's reason follows it.
    EXPECT_EQ(Messages[0].first.rfind("The picture could not be saved to:\n" + old + "\n\n", 0), 0u) << Messages[0].first;
    EXPECT_NE(Messages[0].first.find("No space left on device"), std::string::npos) << Messages[0].first;
    EXPECT_FALSE(Window.State.ImageSaved);
    EXPECT_EQ(ReadText(old), before);
    // Only the filler and the old file remain, so the failed save leaves no other file behind in
    // the directory.
    EXPECT_EQ(Disk.Names(), (std::vector<std::string>{"filler", "old.png"}));
}

// A GIF is read but never written: Save through the File menu goes to Save As.
struct ReadOnlyTypeSave : MainWindowFixture {};

TEST_F(ReadOnlyTypeSave, SaveOfAGifGoesToSaveAsAndLeavesTheGifAlone)
{
    if (!QImageReader::supportedImageFormats().contains("gif")) GTEST_SKIP() << "no GIF reader";
    const QByteArray gif =
        QByteArray::fromHex("47494638396101000100800000ff000000000021f90401000000002c00000000010001000002024401003b");
    const std::string path = PathOf("dot.gif");
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(gif);
    file.close();
    Window.Start(QStringList{QString::fromStdString(path)});
    ASSERT_EQ(Window.State.ImageTitle, "dot.gif");
    Window.State.ImagePixels(0, 0) = ColorQuad{255, 0, 0, 125};  // now blue
    Window.State.ImageSaved = false;

    int dialogs = 0;
    // The hook stands in for the file dialog: it counts the calls, checks that a save dialog was
    // asked for, and answers with a PNG path beside the GIF.
    Window.Ui.FileDialogHook = [&](bool forSaving) {
        ++dialogs;
        EXPECT_TRUE(forSaving);
        return FileChoice{PathOf("dot.png"), "dot.png"};
    };
    Window.mnuSave->trigger();
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(Messages.empty());
    QFile kept(QString::fromStdString(path));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The GIF keeps its exact bytes because Save went to the PNG chosen through Save As.
    EXPECT_EQ(kept.readAll(), gif);
    QImageReader written(QString::fromStdString(PathOf("dot.png")));
    EXPECT_EQ(written.format(), "png");
    // The pixel reads back as opaque blue, although the document held it with an alpha of 125.
    EXPECT_EQ(written.read().pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(Window.windowTitle(), "Pictavo - dot.png");
    EXPECT_TRUE(Window.State.ImageSaved);
}

// The real save dialog: a bare name gets the extension of the type chosen in it, and a
// name of a type never written gets the chosen one added.
TEST_F(ReadOnlyTypeSave, TheSaveDialogAddsTheChosenTypesExtension)
{
    Start();
    // With the hook cleared, the real QFileDialog opens and blocks in its own event loop until it
    // is accepted.
    Window.Ui.FileDialogHook = nullptr;
    CreateTitledPicture(Window.State, "Sketch", 3, 3);
    // Each case gives the typed name, the index of the type chosen in the dialog's list, and the
    // name expected on disk; index 2 gives PNG and index 1 gives JPEG, as the format check below
    // shows.
    for (const auto& [typed, type, written] : {std::tuple{"bare", 2, "bare.png"}, std::tuple{"jay", 1, "jay.jpg"},
                                               std::tuple{"anim.gif", 2, "anim.gif.png"}}) {
        // The zero timer fires once the dialog's modal loop runs, so the lambda finds the dialog
        // as the active modal widget; typed and type go through init captures because structured
        // bindings cannot be named in a capture list before C++20.
        QTimer::singleShot(0, &Window, [this, typed = typed, type = type] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            // A failed ASSERT here returns only from the lambda, not from the test.
            ASSERT_NE(dialog, nullptr);
            // fileTypeCombo and fileNameEdit are the object names of the widgets inside Qt's own,
            // non-native file dialog.
            auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
            ASSERT_NE(types, nullptr);
            types->setCurrentIndex(type);
            // What a click on the entry sends.
            emit types->activated(type);
            emit types->textActivated(types->itemText(type));
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText(QString::fromStdString(PathOf(typed)));
            static_cast<QDialog*>(dialog)->accept();  // as the Save button does
        });
        Window.mnuSaveAs->trigger();
        EXPECT_EQ(Window.windowTitle(), QString("Pictavo - ") + written);
        EXPECT_EQ(QImageReader(QString::fromStdString(PathOf(written))).format(), type == 2 ? "png" : "jpeg");
    }
    // The bare name and the GIF name were never written as typed; only the names with the added
    // extension exist.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(PathOf("bare"))));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(PathOf("anim.gif"))));
}

}  // namespace
