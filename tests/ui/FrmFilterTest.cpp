/*
 * Tests the filter list window in two ways. One is on its own, over a fake shell that records
 * messages and redraw counts. The other is as the main window creates it behind the Filters menu.
 * The helpers write a small library before it is loaded: Blur.fil with a description, Green.fil
 * without one, and a Filters.ini list. The tests cover entry labels, applying by button or double
 * click, the remembered index behind Reuse Filter, reloading, refusal while busy, and handing a
 * source to the filter creater.
 */
#include "MainWindowFixture.h"

#include "state/History.h"

#include "state/DocumentCommands.h"
#include "files/PictureFiles.h"
#include "window/Theme.h"
#include "filters/FilterLibrary.h"
#include "compiler/ui/CodeEditor.h"
#include "compiler/ui/FrmFilterCreater.h"
#include "filters/ui/FrmFilter.h"
#include "support/FakeShell.h"

#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// WriteOnly truncates, so later calls rewrite the list in place. An ASSERT in this void helper
// returns only from the helper.
void WriteFile(const std::string& path, const std::string& content)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content.data(), static_cast<qint64>(content.size()));
}

void WriteLibrary(const std::string& folder, const std::string& list)
{
    // mkpath also succeeds when the folder already exists, so the library can be written twice
    // into one folder.
    QDir(QString::fromStdString(folder)).mkpath("Filters");
    WriteFile(folder + "/Filters/Blur.fil", "\"des\",\"Soft focus\"\r\n\"mov\",\"r2\",\"0\"\r\n");
    WriteFile(folder + "/Filters/Green.fil", "\"mov\",\"r3\",\"0\"\r\n");
    WriteFile(folder + "/Filters.ini", list);
}

QStringList Entries(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

// The filters below leave alpha at 125, so only a zeroed colour component differs from this.
const ColorQuad Grey{100, 100, 100, 125};

// The window on its own, over a fake shell.
struct FilterList : ::testing::Test {
    QTemporaryDir Folder;
    FakeShell Ui;
    AppState State;
    std::unique_ptr<FrmFilter> Window;

    FilterList()
    {
        // The window reports through State.Ui, so its messages and redraws land in the fake shell.
        State.Ui = &Ui;
        State.ProgramFolder = Folder.path().toStdString();
        // The blank line becomes an entry of its own, shown as " () (missing)" between Blur and
        // Green.
        WriteLibrary(State.ProgramFolder, "\"Blur.fil\"\r\n\r\n\"Green.fil\"\r\n");
        LoadFilterLibrary(State);
        Window = std::make_unique<FrmFilter>(nullptr, State);
        Window->LoadFiltersToList();
    }
    void OpenPicture()
    {
        ASSERT_TRUE(CreateDocument(State, 3, 3));
        State.ImageLoaded = true;
        State.ImagePixels.Fill(Grey);
    }
};

TEST_F(FilterList, ShowsNameAndDescriptionOfEveryEntry)
{
    EXPECT_EQ(Entries(Window->FList), QStringList({"Blur (Soft focus)", " () (missing)", "Green ()"}));
    EXPECT_EQ(Window->FilterListFrame->title(), "Filter List:");
    EXPECT_EQ(Window->cmdApply->text(), "Apply Filter");
    EXPECT_EQ(Window->cmdRel->text(), "Reload List");
    EXPECT_EQ(Window->cmdCancel->text(), "Cancel");
    EXPECT_EQ(Window->cmdEditSource->text(), "Edit Source");
    EXPECT_EQ(Window->size(), QSize(Twips(6495), Twips(5775)));
    EXPECT_EQ(Window->palette().color(QPalette::Window), ThemeColor);
    EXPECT_TRUE(Window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(Window->FList->selectionMode(), QAbstractItemView::SingleSelection);
}

TEST_F(FilterList, MissingOrEmptyFilesAreMarkedAndApplySaysWhyWithoutEnablingUndo)
{
    // Row 1 names a file that doesn't exist and row 2 an empty file, and both are labelled
    // missing. Applying either gives one message, keeps the window open, and changes neither undo
    // nor the remembered index.
    WriteLibrary(State.ProgramFolder, "\"Blur.fil\"\r\n\"Gone.fil\"\r\n\"Empty.fil\"\r\n");
    WriteFile(State.ProgramFolder + "/Filters/Empty.fil", "");
    OpenPicture();
    Window->show();
    Window->cmdRel->click();
    EXPECT_EQ(Entries(Window->FList), QStringList({"Blur (Soft focus)", "Gone () (missing)", "Empty () (missing)"}));
    for (int row : {1, 2}) {
        Ui.Messages.clear();
        Window->FList->setCurrentRow(row);
        Window->cmdApply->click();
        ASSERT_EQ(Ui.Messages.size(), 1u) << row;
        EXPECT_NE(Ui.Messages[0].Text.find("missing or empty"), std::string::npos);
        EXPECT_EQ(Ui.Messages[0].Title, "Apply Filter");
        EXPECT_TRUE(Window->isVisible());  // another entry can be chosen
        EXPECT_FALSE(State.UndoAvailable);
        EXPECT_EQ(State.LastFilterIndex, 0);
    }
}

TEST_F(FilterList, DoubleClickAppliesTheEntry)
{
    OpenPicture();
    Window->show();
    // Row 2 is Green. The double-click signal applies it: green becomes 0 and the index becomes 3.
    emit Window->FList->itemDoubleClicked(Window->FList->item(2));
    EXPECT_FALSE(Window->isVisible());
    EXPECT_EQ(State.ImagePixels(1, 1), (ColorQuad{100, 0, 100, 125}));
    EXPECT_EQ(State.LastFilterIndex, 3);
}

TEST_F(FilterList, ApplyWithoutASelectionAsksForOne)
{
    OpenPicture();
    Window->show();
    Window->cmdApply->click();
    ASSERT_EQ(Ui.Messages.size(), 1u);
    EXPECT_EQ(Ui.Messages[0].Text, "Please Select a Filter");
    EXPECT_EQ(Ui.Messages[0].Title, "Select Filter");
    EXPECT_EQ(Ui.Messages[0].Buttons, MessageButtons::Ok);
    EXPECT_TRUE(Window->isVisible());
    EXPECT_EQ(State.ImagePixels(1, 1), Grey);
    EXPECT_EQ(State.LastFilterIndex, 0);
}

TEST_F(FilterList, ApplyHidesRunsTheChosenFilterAndRemembersIt)
{
    OpenPicture();
    Window->show();
    Window->FList->setCurrentRow(2);
    Window->cmdApply->click();
    EXPECT_FALSE(Window->isVisible());
    EXPECT_EQ(State.ImagePixels(1, 1), (ColorQuad{100, 0, 100, 125}));
    // The remembered index is the row plus one, so row 2 gives 3; 0 means nothing has been applied
    // yet.
    EXPECT_EQ(State.LastFilterIndex, 3);
    EXPECT_TRUE(State.UndoAvailable);
    EXPECT_GE(Ui.ClearCount, 1);
}

TEST_F(FilterList, ApplyWithoutAPictureStillRemembersTheFilter)
{
    Window->show();
    Window->FList->setCurrentRow(0);
    Window->cmdApply->click();
    EXPECT_FALSE(Window->isVisible());
    // Row 0 gives index 1 even with no picture, and no message appears.
    EXPECT_EQ(State.LastFilterIndex, 1);
    EXPECT_TRUE(Ui.Messages.empty());
}

TEST_F(FilterList, ApplyIsRefusedWhileARunYields)
{
    OpenPicture();
    Window->show();
    Window->FList->setCurrentRow(0);
    // While Busy is set, the click changes nothing and the window stays open.
    State.Busy = true;
    Window->cmdApply->click();
    EXPECT_TRUE(Window->isVisible());
    EXPECT_EQ(State.LastFilterIndex, 0);
    EXPECT_EQ(State.ImagePixels(1, 1), Grey);
}

TEST_F(FilterList, ReloadReadsTheListAgainAndClearsTheSelection)
{
    Window->FList->setCurrentRow(0);
    // Reload reads the rewritten file, leaves one entry with no selection, and updates
    // FilterCount.
    WriteFile(State.ProgramFolder + "/Filters.ini", "\"Green.fil\"\r\n");
    Window->cmdRel->click();
    EXPECT_EQ(Entries(Window->FList), QStringList({"Green ()"}));
    EXPECT_TRUE(Window->FList->selectedItems().isEmpty());
    EXPECT_EQ(State.FilterCount, 1);
}

TEST_F(FilterList, CancelHidesAndRedraws)
{
    Window->show();
    const int clears = Ui.ClearCount;
    Window->cmdCancel->click();
    EXPECT_FALSE(Window->isVisible());
    EXPECT_GT(Ui.ClearCount, clears);
}

// The window as the main window creates and uses it.
struct FiltersMenu : MainWindowFixture {
    void StartWithPicture()
    {
        // Start-up fills the filter list, so the library is written before Start. The history
        // snapshot gives undo a starting point.
        WriteLibrary(Window.State.ProgramFolder, "\"Blur.fil\"\r\n\"Green.fil\"\r\n");
        Start();
        ASSERT_TRUE(NewPicture(Window.State, 3, 3));
        Window.State.ImagePixels.Fill(Grey);
        StartHistory(Window.State, "Open: grey");
    }
    AppState& State() { return Window.State; }
};

TEST_F(FiltersMenu, StartUpFillsTheHiddenList)
{
    StartWithPicture();
    ASSERT_NE(Window.FilterList, nullptr);
    EXPECT_FALSE(Window.FilterList->isVisible());
    EXPECT_EQ(Entries(Window.FilterList->FList), QStringList({"Blur (Soft focus)", "Green ()"}));
}

TEST_F(FiltersMenu, ReuseFilterBeforeAndAfterAnApply)
{
    StartWithPicture();
    // Nothing to reuse yet: greyed, so it never silently does nothing.
    EXPECT_FALSE(Window.mnuReuseFilter->isEnabled());
    Window.mnuReuseFilter->trigger();
    EXPECT_EQ(State().ImagePixels(1, 1), Grey);
    EXPECT_FALSE(State().UndoAvailable);

    Window.mnuFilters->trigger();
    Window.FilterList->FList->setCurrentRow(1);
    Window.FilterList->cmdApply->click();
    EXPECT_EQ(State().ImagePixels(1, 1), (ColorQuad{100, 0, 100, 125}));
    EXPECT_TRUE(Window.mnuReuseFilter->isEnabled());

    // Repeated on the current picture, with a snapshot of its own.
    State().ImagePixels.Fill(Grey);
    StartHistory(State(), "Open: grey");
    Window.mnuReuseFilter->trigger();
    EXPECT_EQ(State().ImagePixels(2, 2), (ColorQuad{100, 0, 100, 125}));
    EXPECT_TRUE(State().UndoAvailable);
}

TEST_F(FiltersMenu, ReuseAfterAReloadRunsWhateverNowHasTheIndex)
{
    StartWithPicture();
    // Index 2 meant Green in the start-up list. After the reload puts Blur second, reuse runs
    // Blur, because the index counts positions in the current list.
    State().LastFilterIndex = 2;
    Window.ShowBusy(false);  // Reuse Filter has a filter to repeat
    WriteFile(State().ProgramFolder + "/Filters.ini", "\"Green.fil\"\r\n\"Blur.fil\"\r\n");
    Window.mnuFilters->trigger();
    Window.mnuReuseFilter->trigger();
    EXPECT_EQ(State().ImagePixels(1, 1), (ColorQuad{100, 100, 0, 125}));  // Blur's program sets red 0

    // Nine is beyond the two entries, so reuse does nothing.
    State().LastFilterIndex = 9;  // beyond the list: nothing happens
    State().ImagePixels.Fill(Grey);
    Window.mnuReuseFilter->trigger();
    EXPECT_EQ(State().ImagePixels(1, 1), Grey);
}

TEST_F(FiltersMenu, FilterlistChoosesThePointerReloadsAndShows)
{
    StartWithPicture();
    State().CurrentTool = 3;
    WriteFile(State().ProgramFolder + "/Filters.ini", "\"Green.fil\"\r\n");
    Window.mnuFilters->trigger();
    // Opening the filter list sets the current tool to -1 and reloads the list from disk before
    // showing it.
    EXPECT_EQ(State().CurrentTool, -1);
    EXPECT_TRUE(Window.FilterList->isVisible());
    EXPECT_EQ(Entries(Window.FilterList->FList), QStringList({"Green ()"}));
}

TEST_F(FilterList, EditSourceHandsOnTheSourceOrSaysThereIsNone)
{
    WriteFile(State.ProgramFolder + "/Filters/Blur.flt", "Main ()\r\n{\r\n   red = 0;\r\n};\r\n");
    // Each EditSourceRequested emission carries name, description and source, with the file's CR
    // LF breaks turned into line feeds.
    QSignalSpy requested(Window.get(), &FrmFilter::EditSourceRequested);

    Window->cmdEditSource->click();
    EXPECT_EQ(Ui.Messages.back().Text, "Please Select a Filter");

    Window->FList->setCurrentRow(0);
    Window->cmdEditSource->click();
    ASSERT_EQ(requested.count(), 1);
    EXPECT_EQ(requested[0][0].toString(), "Blur");
    EXPECT_EQ(requested[0][1].toString(), "Soft focus");
    EXPECT_EQ(requested[0][2].toString(), "Main ()\n{\n   red = 0;\n};\n");

    // Green.fil has no Green.flt beside it; the blank entry names no filter at all.
    const std::vector<std::string> said = {
        "The filter Green has no source to edit: there is no Green.flt beside its program.",
        "This entry of the list names no filter."};
    // Row 2 is Green, which has no .flt, and row 1 is the blank entry. Neither emits the signal,
    // so the count stays 1.
    for (int row : {2, 1}) {
        Ui.Messages.clear();
        Window->FList->setCurrentRow(row);
        Window->cmdEditSource->click();
        ASSERT_EQ(Ui.Messages.size(), 1u) << row;
        EXPECT_EQ(Ui.Messages[0].Text, said[row == 2 ? 0 : 1]);
        EXPECT_EQ(Ui.Messages[0].Title, "Edit Source");
    }
    EXPECT_EQ(requested.count(), 1);
}

TEST_F(FiltersMenu, EditSourceOpensTheFilterCreaterWithTheFilter)
{
    StartWithPicture();
    WriteFile(State().ProgramFolder + "/Filters/Green.flt", "Main ()\r\n{\r\n   green = 0;\r\n};\r\n");
    Window.mnuFilters->trigger();
    Window.FilterList->FList->setCurrentRow(1);
    // Through the main window, the signal opens the creater filled with Green's name, an empty
    // description and its source.
    Window.FilterList->cmdEditSource->click();
    ASSERT_TRUE(Window.FilterCreater);
    EXPECT_TRUE(Window.FilterCreater->isVisible());
    EXPECT_EQ(Window.FilterCreater->FilterName->text(), "Green");
    EXPECT_EQ(Window.FilterCreater->FilterDesc->text(), "");
    EXPECT_EQ(Window.FilterCreater->TCode->toPlainText(), "Main ()\n{\n   green = 0;\n};\n");
}

TEST_F(FiltersMenu, ReuseIsRefusedWhileARunYields)
{
    StartWithPicture();
    State().LastFilterIndex = 1;
    Window.ShowBusy(false);  // Reuse Filter has a filter to repeat
    // Busy is set only around the trigger, and the grey pixels show the reuse was ignored.
    State().Busy = true;
    Window.mnuReuseFilter->trigger();
    State().Busy = false;
    EXPECT_EQ(State().ImagePixels(1, 1), Grey);
}

}  // namespace
