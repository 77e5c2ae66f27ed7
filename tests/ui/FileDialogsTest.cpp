/*
 * Tests the file side of the main window: where the open and save dialogs start, the name and
 * filter they offer, the Open Recent list, and pictures dropped on the window. Most tests stand in
 * for the dialog with FileChoice entries queued in Files, then read what the window asked for from
 * Ui.LastFileDialog. RealFileDialog clears the hook and inspects the actual QFileDialog from a
 * timer while it runs modally. Answers supplies the replies to message boxes, and Messages records
 * what was shown. The pictures are small 4 x 3 images made under Folder.
 */
#include "MainWindowFixture.h"

#include "files/PictureFiles.h"
#include "window/RememberedFiles.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

namespace {

// Pictures in folders of their own beside the window's library folder.
struct FileDialogs : MainWindowFixture {
    FileDialogs() { Start(); }

    // Creates any folders in the relative path first. QImage::save picks the format from the
    // file's suffix.
    QString MakePicture(const QString& relative, QRgb colour = qRgb(10, 20, 30))
    {
        const QString path = QDir(Folder.path()).filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    QString FolderOf(const QString& relative) const { return QDir(Folder.path()).filePath(relative); }

    // Opens the picture as File > Open does, and leaves it with nothing to save.
    void OpenThroughTheDialog(const QString& path)
    {
        // The choice is queued before Open is triggered, so the action finds it when it asks for a
        // file.
        Files.push_back(FileChoice{path.toStdString(), QFileInfo(path).fileName().toStdString()});
        Window.mnuOpen->trigger();
        // Marked as saved, so the next Open or recent entry asks no save question.
        Window.State.ImageSaved = true;
    }
    QStringList RecentItems() const
    {
        QStringList items;
        // The texts exactly as the menu shows them, & accelerators included.
        for (const QAction* item : Window.mnuOpenRecent->actions()) items << item->text();
        return items;
    }
};

TEST_F(FileDialogs, StartInTheCurrentPicturesFolderElseTheLastFolderUsed)
{
    // Nothing remembered yet: the home folder.
    Window.mnuOpen->trigger();
    EXPECT_EQ(Window.Ui.LastFileDialog.Folder, QDir::homePath());

    const QString first = MakePicture("holiday/beach.png");
    OpenThroughTheDialog(first);
    ASSERT_EQ(Window.State.ImagePath, first.toStdString());
    // Nothing is queued, so this Open is cancelled, yet it still records where the dialog started.
    Window.mnuOpen->trigger();  // cancelled
    EXPECT_EQ(Window.Ui.LastFileDialog.Folder, FolderOf("holiday"));

    // A new picture has no folder of its own: the folder last used.
    const QString mask = MakePicture("masks/round.png");
    Files.push_back(FileChoice{mask.toStdString(), "round.png"});
    // Loading a mask through a dialog makes masks the last folder used. The picture created next
    // has no path of its own.
    Window.mnuLoadMask->trigger();
    ASSERT_TRUE(CreateTitledPicture(Window.State, "Sketch", 9, 9));
    Window.mnuSaveAs->trigger();
    EXPECT_EQ(Window.Ui.LastFileDialog.Folder, FolderOf("masks"));
}

TEST_F(FileDialogs, TheLastFolderIsRememberedForTheNextRun)
{
    OpenThroughTheDialog(MakePicture("scans/page.bmp"));
    // A second window built in the same process stands for the next run. It must read the folder
    // and the recent list that the first window stored.
    FrmMain nextRun;
    // The hook answers every dialog with a default FileChoice.
    nextRun.Ui.FileDialogHook = [](bool) { return FileChoice{}; };
    nextRun.mnuOpen->trigger();
    EXPECT_EQ(nextRun.Ui.LastFileDialog.Folder, FolderOf("scans"));
    EXPECT_EQ(nextRun.mnuOpenRecent->actions().size(), 1);
}

TEST_F(FileDialogs, SaveAsFillsInTheCurrentName)
{
    OpenThroughTheDialog(MakePicture("work/photo.jpg"));
    Window.mnuSaveAs->trigger();
    EXPECT_TRUE(Window.Ui.LastFileDialog.ForSaving);
    EXPECT_EQ(Window.Ui.LastFileDialog.Name, "photo.jpg");
    // The selected filter follows the picture's type, so a .jpg picks the JPEG filter.
    EXPECT_TRUE(Window.Ui.LastFileDialog.SelectedFilter.startsWith("JPEG")) << Window.Ui.LastFileDialog.SelectedFilter.toStdString();

    // A picture never saved offers its title, as the bitmap Save would write.
    ASSERT_TRUE(CreateTitledPicture(Window.State, "New_Image", 9, 9));
    Window.mnuSaveAs->trigger();
    // The name offered is the title with .bmp added.
    EXPECT_EQ(Window.Ui.LastFileDialog.Name, "New_Image.bmp");
}

// The real dialogs, looked at while they are open.
struct RealFileDialog : FileDialogs {
    // Polls for the modal dialog every 20 ms, because the trigger call does not return while the
    // dialog is open.
    std::unique_ptr<QTimer> Watcher;
    QString Directory, NameFilter, Typed;
    QFileDialog::AcceptMode Mode = QFileDialog::AcceptOpen;

    void WatchAndCancel()
    {
        Window.Ui.FileDialogHook = nullptr;
        Watcher = std::make_unique<QTimer>();
        Watcher->setInterval(20);
        QObject::connect(Watcher.get(), &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            Directory = dialog->directory().absolutePath();
            NameFilter = dialog->selectedNameFilter();
            Mode = dialog->acceptMode();
            // The name field is found by its object name. If it is not found, Typed keeps its
            // earlier value.
            if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) Typed = name->text();
            // Rejecting ends the modal dialog, so the trigger call returns and the test goes on
            // with the values read here.
            dialog->reject();
        });
        Watcher->start();
    }
};

TEST_F(RealFileDialog, OpenStartsInThePicturesFolderWithAllPicturesChosen)
{
    OpenThroughTheDialog(MakePicture("album/cat.png"));
    WatchAndCancel();
    Window.mnuOpen->trigger();
    EXPECT_EQ(Mode, QFileDialog::AcceptOpen);
    EXPECT_EQ(Directory, FolderOf("album"));
    EXPECT_TRUE(NameFilter.startsWith("All Pictures (")) << NameFilter.toStdString();
    // The All Pictures filter must list at least the png, jpg and bmp patterns.
    EXPECT_TRUE(NameFilter.contains("*.png") && NameFilter.contains("*.jpg") && NameFilter.contains("*.bmp"));
    EXPECT_EQ(Window.State.ImagePath, FolderOf("album/cat.png").toStdString());  // cancelled: nothing changes
}

TEST_F(RealFileDialog, SaveAsShowsTheCurrentNameInItsFolder)
{
    OpenThroughTheDialog(MakePicture("album/dog.png"));
    WatchAndCancel();
    Window.mnuSaveAs->trigger();
    EXPECT_EQ(Mode, QFileDialog::AcceptSave);
    EXPECT_EQ(Directory, FolderOf("album"));
    EXPECT_EQ(Typed, "dog.png");
    EXPECT_TRUE(NameFilter.startsWith("PNG")) << NameFilter.toStdString();
}

// A GIF is not written: Save As offers the name that will be written, and the question
// about replacing a file is asked about that file, not about the GIF.
TEST_F(RealFileDialog, SaveAsFromAGifOffersAndAsksAboutTheFileReallyWritten)
{
    const QString gif = FolderOf("anim/anim.gif");
    QDir().mkpath(FolderOf("anim"));
    QFile file(gif);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b"));
    file.close();
    OpenThroughTheDialog(gif);
    ASSERT_EQ(Window.State.ImagePath, gif.toStdString());
    // A bitmap with the GIF's base name is made beside it, so Save As meets an existing file.
    const QString existing = MakePicture("anim/anim.bmp", qRgb(1, 2, 3));
    // Marked unsaved, so the window has something to save.
    Window.State.ImageSaved = false;

    Window.Ui.FileDialogHook = nullptr;
    QString question;
    QTimer watcher;
    watcher.setInterval(20);
    // On each tick, handles whichever modal is up: the file dialog is accepted as filled in, and
    // the replace question is declined.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            NameFilter = dialog->selectedNameFilter();
            if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) Typed = name->text();
            // accept is called by name through the meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            question = box->text();
            box->button(QMessageBox::No)->click();
        }
    });
    watcher.start();
    Window.mnuSaveAs->trigger();
    EXPECT_EQ(Typed, "anim.bmp");
    EXPECT_TRUE(NameFilter.startsWith("Bitmap")) << NameFilter.toStdString();
    EXPECT_EQ(question, "anim.bmp already exists.\nDo you want to replace it?");
    EXPECT_EQ(QImage(existing).pixel(0, 0), qRgb(1, 2, 3));  // declined: left as it was
    EXPECT_EQ(Window.State.ImagePath, gif.toStdString());
}

TEST_F(FileDialogs, OpenRecentListsTheLastSixPicturesNewestFirst)
{
    EXPECT_FALSE(Window.mnuOpenRecent->isEnabled());
    QStringList opened;
    // Seven pictures are opened for a list that holds six, so p1 falls off.
    for (int i = 1; i <= 7; ++i) {
        opened << MakePicture(QString("p%1.png").arg(i));
        OpenThroughTheDialog(opened.last());
    }
    OpenThroughTheDialog(opened[3]);  // opened again: moves to the top, listed once
    EXPECT_TRUE(Window.mnuOpenRecent->isEnabled());
    // After p1 to p7 the list reads p7 down to p2. Reopening p4 (opened[3]) moves it to the top,
    // giving p4, p7, p6, p5, p3, p2.
    const QStringList expected{opened[3], opened[6], opened[5], opened[4], opened[2], opened[1]};
    EXPECT_EQ(RecentPictures(), expected);
    QStringList items;
    // Each item reads "&n path" with native separators, n counting from 1.
    for (int i = 0; i < expected.size(); ++i) items << QString("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(expected[i]));
    EXPECT_EQ(RecentItems(), items);
}

TEST_F(FileDialogs, SaveAsPutsTheNewNameOnTheList)
{
    OpenThroughTheDialog(MakePicture("a.png"));
    const QString copy = FolderOf("copy.bmp");
    Files.push_back(FileChoice{copy.toStdString(), "copy.bmp"});
    Window.mnuSaveAs->trigger();
    // The new name goes on top, above the picture it was saved from.
    EXPECT_EQ(RecentPictures(), (QStringList{copy, FolderOf("a.png")}));
}

TEST_F(FileDialogs, ARecentEntryOpensItsPictureAfterTheSaveQuestion)
{
    const QString red = MakePicture("red.png", qRgb(255, 0, 0));
    OpenThroughTheDialog(red);
    ASSERT_TRUE(CreateTitledPicture(Window.State, "Sketch", 9, 9));
    Window.State.ImageSaved = false;

    // Cancel at the save question leaves the unsaved picture in place.
    Answers = {MessageAnswer::Cancel};
    // first() is the newest entry, the red picture.
    Window.mnuOpenRecent->actions().first()->trigger();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].first, "Do You Wish to Save your Changes?");
    EXPECT_EQ(Window.State.ImageTitle, "Sketch");

    // No means the changes are not saved, and the recent picture then opens.
    Answers = {MessageAnswer::No};
    Window.mnuOpenRecent->actions().first()->trigger();
    EXPECT_EQ(Window.State.ImagePath, red.toStdString());
    EXPECT_EQ(Window.windowTitle(), "Pictavo - red.png");
    EXPECT_EQ(Window.State.ImagePixels(0, 0), (ColorQuad{0, 0, 255, 125}));
}

TEST_F(FileDialogs, ARecentPictureThatIsGoneIsReportedAndLeavesTheList)
{
    const QString gone = MakePicture("gone.png"), kept = MakePicture("kept.png");
    OpenThroughTheDialog(gone);
    OpenThroughTheDialog(kept);
    ASSERT_TRUE(QFile::remove(gone));
    // actions()[1] is the older entry, the removed file; kept is at the top.
    Window.mnuOpenRecent->actions()[1]->trigger();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_TRUE(QString::fromStdString(Messages[0].first).contains(gone));
    // The missing file is dropped from both the stored list and the menu, and the open picture
    // stays as it was.
    EXPECT_EQ(RecentPictures(), QStringList{kept});
    EXPECT_EQ(RecentItems().size(), 1);
    EXPECT_EQ(Window.State.ImagePath, kept.toStdString());
}

// A file dragged from a file manager and dropped on the window.
struct DroppedFile : FileDialogs {
    // Sends the enter event and then the drop directly to the window. If the window refuses the
    // enter, it returns false without dropping.
    bool Drop(const QList<QUrl>& urls)
    {
        QMimeData data;
        data.setUrls(urls);
        const QPoint middle = Window.rect().center();
        QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Window, &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent drop(QPointF(middle), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Window, &drop);
        QApplication::processEvents();
        // The result is whether the window accepted the drop.
        return drop.isAccepted();
    }
};

TEST_F(DroppedFile, APictureDroppedOnTheWindowOpensAfterTheSaveQuestion)
{
    const QString green = MakePicture("green.png", qRgb(0, 255, 0));
    ASSERT_TRUE(CreateTitledPicture(Window.State, "Sketch", 9, 9));
    Window.State.ImageSaved = false;

    Answers = {MessageAnswer::Cancel};
    EXPECT_TRUE(Drop({QUrl::fromLocalFile(green)}));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].first, "Do You Wish to Save your Changes?");
    EXPECT_EQ(Window.State.ImageTitle, "Sketch");

    Answers = {MessageAnswer::No};
    EXPECT_TRUE(Drop({QUrl::fromLocalFile(green)}));
    EXPECT_EQ(Window.State.ImagePath, green.toStdString());
    EXPECT_EQ(Window.windowTitle(), "Pictavo - green.png");
    EXPECT_EQ(Window.State.ImagePixels(0, 0), (ColorQuad{0, 255, 0, 125}));
    EXPECT_EQ(RecentPictures(), QStringList{green});
}

TEST_F(DroppedFile, OnlyASingleLocalFileIsTaken)
{
    const QString a = MakePicture("a.png"), b = MakePicture("b.png");
    // Two files at once and a web address must each be refused at either the enter or the drop.
    EXPECT_FALSE(Drop({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)}));
    EXPECT_FALSE(Drop({QUrl("https://example.org/picture.png")}));
    EXPECT_FALSE(Drop({QUrl::fromLocalFile(Folder.path())}));  // a folder
    EXPECT_FALSE(Window.State.ImageLoaded);
    // None of these drops opened anything or showed a message.
    EXPECT_TRUE(Messages.empty());
}

}  // namespace
