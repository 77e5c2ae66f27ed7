// Edit > Preferences (Ctrl+,): the JPEG quality Save writes, the history's memory and the
// recovery interval, each held to its range; OK writes and applies them, Escape leaves
// them, Restore Defaults puts back 92, 1024 MiB and 60 s.
#include "MainWindowFixture.h"

#include "app/ui/FrmPreferences.h"
#include "app/ui/RecoveryKeeper.h"
#include "app/ui/RememberedFiles.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

struct Preferences : MainWindowFixture {
    Preferences() { Start(); }
    // Through its shortcut, or through the menu.
    FrmPreferences* Open(bool byKey)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // a closed one goes
        if (byKey) QTest::keyClick(&Window, Qt::Key_Comma, Qt::ControlModifier);
        else Window.findChild<QAction*>("mnuPreferences")->trigger();
        QApplication::processEvents();
        return Window.findChild<FrmPreferences*>();
    }
};

TEST_F(Preferences, OkWritesAndAppliesTheValuesHeldToTheirRanges)
{
    FrmPreferences* dialog = Open(true);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->JpegQuality->value(), 92);
    EXPECT_EQ(dialog->HistoryMiB->value(), 1024);
    EXPECT_EQ(dialog->RecoverySeconds->value(), 60);
    dialog->JpegQuality->setValue(40);
    dialog->HistoryMiB->setValue(5);  // below its range: 16
    dialog->RecoverySeconds->setValue(90);
    QTest::keyClick(dialog, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(JpegQualitySetting(), 40);
    EXPECT_EQ(HistoryBudgetMiB(), 16);
    EXPECT_EQ(RecoveryIntervalSeconds(), 90);
    EXPECT_EQ(Window.Ui.JpegQuality, 40);
    EXPECT_EQ(Window.State.History.Budget, size_t{16} << 20);
    EXPECT_EQ(Window.Recovery->Interval, std::chrono::seconds(90));
}

TEST_F(Preferences, EscapeLeavesThemAndRestoreDefaultsPutsTheDefaultsBack)
{
    RememberPreferences(50, 2048, 30);
    FrmPreferences* dialog = Open(false);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->JpegQuality->value(), 50);
    dialog->JpegQuality->setValue(10);
    QTest::keyClick(dialog, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(JpegQualitySetting(), 50);

    dialog = Open(false);
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::RestoreDefaults)->click();
    EXPECT_EQ(dialog->JpegQuality->value(), 92);
    EXPECT_EQ(dialog->HistoryMiB->value(), 1024);
    EXPECT_EQ(dialog->RecoverySeconds->value(), 60);
    QTest::keyClick(dialog, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(JpegQualitySetting(), 92);
    EXPECT_EQ(HistoryBudgetMiB(), 1024);
}

}  // namespace
