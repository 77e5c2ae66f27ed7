/*
 * Checks, for each of the three commands that read a picture file (Open, Load Selection Mask, and
 * Load Image in the blend tool), that reading a damaged file brings up exactly one real error box.
 * The test writes plain text under a .png name and queues that file as the answer to the file
 * dialog. It then runs the command through Watch, which records the modal QMessageBox and closes
 * it. The box must use the Critical icon and the case's title, and its text must name the full
 * path and the reason.
 */
#include "MainWindowFixture.h"

#include "files/PictureFiles.h"
#include "tools/ui/FrmImageBlend.h"

#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

// What a real message box showed.
struct ShownBox {
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QString Title, Text;
    int Count = 0;
};

struct FileErrorCase {
    std::string Name;
    std::function<void(FrmMain&)> Act;  // asks to read the file the dialog answers with
    // The window title the error box must carry for this command.
    QString Title;
};

// gtest prints a case by its name in test listings and failures.
void PrintTo(const FileErrorCase& c, std::ostream* os) { *os << c.Name; }

struct FileErrorMessages : MainWindowFixture, ::testing::WithParamInterface<FileErrorCase> {
    FileErrorMessages() { Start(); }

    // Lets the real message box come up, notes what it shows and presses OK.
    ShownBox Watch(const std::function<void()>& act)
    {
        ShownBox shown;
        // The timer only fires while an event loop turns, which here is the modal box's own loop
        // running inside act().
        QTimer watcher;
        watcher.setInterval(20);
        QObject::connect(&watcher, &QTimer::timeout, [&shown] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            // Each box seen adds one to Count and overwrites the fields, so a second box would
            // leave Count at 2 with the last box's icon, title and text.
            shown = ShownBox{box->icon(), box->windowTitle(), box->text(), shown.Count + 1};
            // Clicking OK ends the box's modal loop, which lets act() return. Without the click
            // the test would wait forever.
            box->button(QMessageBox::Ok)->click();
        });
        watcher.start();
        // The hook is cleared before act() runs, because the read and its error box happen during
        // that call.
        Window.Ui.MessageHook = nullptr;
        act();
        return shown;
    }
};

TEST_P(FileErrorMessages, NameTheFileAndTheReasonWithTheErrorIcon)
{
    NewPicture(Window.State, 9, 9);
    Window.State.ImageTitle = "Sketch";
    Window.State.ImageSaved = true;
    const std::string bad = PathOf("broken picture.png");
    QFile file(QString::fromStdString(bad));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is not a picture");
    file.close();
    // The queued choice is the path the file dialog answers with when the command asks for a file.
    Files.push_back(FileChoice{bad, "broken picture.png"});

    const ShownBox shown = Watch([this] { GetParam().Act(Window); });
    EXPECT_EQ(shown.Count, 1);
    EXPECT_EQ(shown.Icon, QMessageBox::Critical);
    EXPECT_EQ(shown.Title, GetParam().Title);
    EXPECT_TRUE(shown.Text.contains(QString::fromStdString(bad))) << shown.Text.toStdString();
    EXPECT_TRUE(shown.Text.contains("damaged")) << shown.Text.toStdString();  // the reason
}

INSTANTIATE_TEST_SUITE_P(
    EveryPictureRead, FileErrorMessages,
    ::testing::Values(FileErrorCase{"Open", [](FrmMain& w) { w.mnuOpen->trigger(); }, "Open"},
                      FileErrorCase{"SelectionMask", [](FrmMain& w) { w.mnuLoadMask->trigger(); }, "Load Selection Mask"},
                      FileErrorCase{"BlendPicture",
                                    [](FrmMain& w) {
                                        w.mnuImgBlend->trigger();
                                        // Processing events lets the blend window come up, so that
                                        // ImageBlend and its Load Image button exist before the
                                        // click.
                                        QApplication::processEvents();
                                        w.ImageBlend->CmdLoadImage->click();
                                    },
                                    "Load Image"}),
    [](const ::testing::TestParamInfo<FileErrorCase>& info) { return info.param.Name; });

}  // namespace
