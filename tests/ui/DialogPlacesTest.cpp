// The borderless dialogs are moved by dragging their frames, open again where they were
// left, and the Filter Creator grows its code box with the window.
#include "MainWindowFixture.h"

#include "files/PictureFiles.h"
#include "window/FrmColorSelector.h"
#include "window/FrmNewImageDialog.h"
#include "compiler/ui/CodeEditor.h"
#include "compiler/ui/FrmFilterCreater.h"
#include "filters/ui/FrmFilter.h"
#include "tools/ui/FrmImageBlend.h"

#include <QGroupBox>
#include <QPushButton>
#include <QSizeGrip>
#include <QTest>

#include <functional>

namespace {

// Open returns the dialog itself here. Close presses its cancel button, so the dialog is left the
// way a user would leave it.
struct DialogCase {
    std::string Name;
    std::function<QWidget*(FrmMain&)> Open;  // returns the dialog, shown
    std::function<void(FrmMain&)> Close;
};

void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.Name; }

// Only processes pending events. Unlike the key tests, it moves no focus.
QWidget* Shown(QWidget* dialog)
{
    QApplication::processEvents();
    return dialog;
}

const DialogCase Cases[] = {
    {"NewImage", [](FrmMain& w) { w.mnuNew->trigger(); return Shown(w.NewImageDialog); },
     [](FrmMain& w) { w.NewImageDialog->Cancel->click(); }},
    {"ColorSelector", [](FrmMain& w) { w.PrimaryColor_DblClick(); return Shown(w.ColorSelector); },
     [](FrmMain& w) { w.ColorSelector->CCancel->click(); }},
    {"FilterList", [](FrmMain& w) { w.mnuFilters->trigger(); return Shown(w.FilterList); },
     [](FrmMain& w) { w.FilterList->cmdCancel->click(); }},
    {"FilterCreator", [](FrmMain& w) { w.mnuFilterCreater->trigger(); return Shown(w.FilterCreater); },
     [](FrmMain& w) { w.FilterCreater->cmdCancel->click(); }},
    {"ImageBlender",
     [](FrmMain& w) {
         NewPicture(w.State, 10, 10);
         w.mnuImgBlend->trigger();
         return Shown(w.ImageBlend);
     },
     [](FrmMain& w) { w.ImageBlend->CmdCancel->click(); }},
};

struct DialogPlaces : MainWindowFixture, ::testing::WithParamInterface<DialogCase> {
    DialogPlaces() { Start(); }
};

TEST_P(DialogPlaces, ADragOnTheCaptionFrameMovesTheDialogAndItReopensThere)
{
    QWidget* dialog = GetParam().Open(Window);
    ASSERT_TRUE(dialog && dialog->isVisible());
    // The first QGroupBox found is taken as the dialog's frame, the part that is dragged.
    auto* frame = dialog->findChild<QGroupBox*>();
    ASSERT_TRUE(frame);
    const QPoint start = dialog->pos();
    // y = 3 puts the press in the frame's top edge, where the caption sits, half way across.
    const QPoint onCaption(frame->width() / 2, 3);
    QTest::mousePress(frame, Qt::LeftButton, {}, onCaption);
    // A single move to the end point: a drag of 40 x 25 must move the dialog by exactly that
    // offset.
    QTest::mouseMove(frame, onCaption + QPoint(40, 25));
    QTest::mouseRelease(frame, Qt::LeftButton, {}, onCaption + QPoint(40, 25));
    QApplication::processEvents();
    EXPECT_EQ(dialog->pos(), start + QPoint(40, 25));

    GetParam().Close(Window);
    EXPECT_FALSE(dialog->isVisible());
    // Open is called again and its result is ignored. The same dialog object must come back at the
    // place it was dragged to.
    GetParam().Open(Window);
    EXPECT_EQ(dialog->pos(), start + QPoint(40, 25));
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, DialogPlaces, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<DialogCase>& info) { return info.param.Name; });

TEST_F(DialogPlaces, TheFilterCreatorsCodeBoxGrowsWithTheWindow)
{
    Window.mnuFilterCreater->trigger();
    QApplication::processEvents();
    FrmFilterCreater* creator = Window.FilterCreater;
    ASSERT_TRUE(creator->findChild<QSizeGrip*>());
    const QSize code = creator->TCode->size(), window = creator->size();
    // The distance from the window's bottom to the top of cmdCreate, which must stay the same
    // after the resize.
    const int createFromBottom = window.height() - creator->cmdCreate->mapTo(creator, QPoint(0, 0)).y();
    // Grows the window by 300 x 120; the code box is expected to take all of that growth.
    creator->resize(window + QSize(300, 120));
    QApplication::processEvents();
    EXPECT_EQ(creator->TCode->size(), code + QSize(300, 120));
    EXPECT_EQ(creator->height() - creator->cmdCreate->mapTo(creator, QPoint(0, 0)).y(), createFromBottom);
    creator->resize(QSize(50, 50));  // never smaller than its design
    // A request for 50 x 50 ends at the size the dialog opened with.
    EXPECT_EQ(creator->size(), window);
}

}  // namespace
