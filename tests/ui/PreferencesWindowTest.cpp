// Edit > Preferences (Ctrl+,): the JPEG quality Save writes, the history's memory and the
// recovery interval, each held to its range; OK writes and applies them, Escape leaves
// them, Restore Defaults puts back 92, 1024 MiB and 60 s.
#include "MainWindowFixture.h"

#include "window/FrmPreferences.h"
#include "window/RecoveryKeeper.h"
#include "window/RememberedFiles.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QSettings>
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

// The settings file edited by hand: what is not a number counts as unset, and a number too
// large even for an int is held to the range like any other.
TEST_F(Preferences, HandEditedValuesAreReadAsTheDefaultOrHeldToTheRange)
{
    struct Case {
        const char* Key;
        const char* Text;
        int (*Read)();
        int Expected;
    };
    const Case cases[] = {
        {"History/BudgetMiB", "lots", HistoryBudgetMiB, 1024},
        {"History/BudgetMiB", "99999999999", HistoryBudgetMiB, 65536},
        {"History/BudgetMiB", "-1", HistoryBudgetMiB, 16},
        {"History/BudgetMiB", "4096", HistoryBudgetMiB, 4096},
        {"Save/JpegQuality", "best", JpegQualitySetting, 92},
        {"Save/JpegQuality", "250", JpegQualitySetting, 100},
        {"Recovery/IntervalSeconds", "", RecoveryIntervalSeconds, 60},
        {"Recovery/IntervalSeconds", "99999999999", RecoveryIntervalSeconds, 3600},
    };
    for (const Case& c : cases) {
        QSettings(QSettings::IniFormat, QSettings::UserScope, "Pictavo", "Pictavo").setValue(c.Key, c.Text);
        EXPECT_EQ(c.Read(), c.Expected) << c.Key << "=" << c.Text;
    }
    // The window shows what is used.
    QSettings(QSettings::IniFormat, QSettings::UserScope, "Pictavo", "Pictavo").setValue("History/BudgetMiB", "lots");
    FrmPreferences* dialog = Open(true);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->HistoryMiB->value(), 1024);
    QTest::keyClick(dialog, Qt::Key_Escape);
}

}  // namespace
