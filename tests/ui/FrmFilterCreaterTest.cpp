/*
 * Tests the filter-writing window and the --edit-filter start-up argument through the main window.
 * The tests cover the controls and tab order, colouring in the code editor, and compiling on
 * Create. A successful compile writes a .fil program, a .flt copy of the source and an entry in
 * Filters.ini. The tests also check the messages for compile errors, refused names and unreadable
 * sources. Create fills the name and description with keystrokes and clicks the button, so each
 * test follows a user's path. Messages holds every shown message as text and title, and most tests
 * compare it exactly.
 */
#include "MainWindowFixture.h"

#include "files/TextFiles.h"
#include "window/Theme.h"
#include "compiler/FilterCreator.h"
#include "compiler/FilterSource.h"
#include "files/FileReplacing.h"
#include "compiler/ui/CodeEditor.h"
#include "compiler/ui/FilterHighlighter.h"
#include "compiler/SourceHighlight.h"
#include "compiler/ui/FrmFilterCreater.h"
#include "filters/ui/FrmFilter.h"
#include "filters/FilterLibrary.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTest>

#include <map>

#include <sys/stat.h>

namespace {

// Every compile-error message starts with this text; the line-and-column detail follows after a
// blank line.
const char* const CompileError =
    "There seems to be an Error while trying to Compile the Code. Check if the Syntax is correct.";
// What compiling the default program with the description "Random colours" writes: a description
// record, then three more records, each line ending in CR LF.
const std::string NoiseFile =
    "\"des\",\"Random colours\"\r\n"
    "\"mul\",\"r2\",\"r06\",\"255\"\r\n"
    "\"mul\",\"r3\",\"r07\",\"255\"\r\n"
    "\"mul\",\"r4\",\"r08\",\"255\"\r\n";

struct FilterCreator : MainWindowFixture {
    FilterCreator()
    {
        // The Filters folder exists before Start runs the window's start-up.
        QDir(Folder.path()).mkdir("Filters");
        Start();
    }

    FrmFilterCreater* Open()
    {
        // The menu action opens the window. The pointer is read only after processEvents has let
        // the action's handling run.
        Window.mnuFilterCreater->trigger();
        QApplication::processEvents();
        return Window.FilterCreater;
    }
    std::string Read(const QString& name) const
    {
        std::string text;
        ReadTextFile(PathOf(name), text);
        return text;
    }
    static void Type(QLineEdit* box, const QString& text)
    {
        // Unlike the colour selector's helper, Backspace is always pressed, so an empty text also
        // leaves the box empty.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }
    // Fills the window as a user would and presses Create.
    void Create(FrmFilterCreater* window, const QString& name, const QString& description,
                const QString& code = QString())
    {
        Type(window->FilterName, name);
        Type(window->FilterDesc, description);
        // A null code, the default, leaves the editor untouched, so Create compiles whatever it
        // holds, at first the default program. An empty but non-null string would replace it.
        if (!code.isNull()) window->TCode->setPlainText(code);
        QTest::mouseClick(window->cmdCreate, Qt::LeftButton);
    }
};

TEST_F(FilterCreator, HasItsControlsAndInitialText)
{
    FrmFilterCreater* window = Open();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->size(), QSize(Twips(7455), Twips(6615)));
    EXPECT_EQ(window->palette().color(QPalette::Window), ThemeColor);
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window->font().family(), "Arial");
    EXPECT_EQ(window->MainFrame->title(), "Filter Creater");
    EXPECT_EQ(window->MainFrame->geometry(), QRect(Twips(120), Twips(120), Twips(7215), Twips(6375)));
    EXPECT_EQ(window->Label1->text(), "Filter Name:");
    EXPECT_EQ(window->Label2->text(), "Filter Description:");
    EXPECT_EQ(window->FilterName->text(), "");
    EXPECT_EQ(window->FilterName->toolTip(), "The Filter Name");
    EXPECT_EQ(window->FilterName->geometry(), QRect(Twips(2160), Twips(480), Twips(3255), Twips(315)));
    EXPECT_EQ(window->FilterDesc->text(), "");
    EXPECT_EQ(window->FilterDesc->toolTip(), "Description of the Filter");
    EXPECT_EQ(window->TCode->toolTip(), "Type Your Filter Code here");
    EXPECT_EQ(window->TCode->geometry(), QRect(Twips(480), Twips(1440), Twips(6255), Twips(3255)));
    EXPECT_EQ(window->TCode->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(window->TCode->toPlainText(),
              "Main ()\n{\n   red   =rand1*255;\n   green =rand2*255;\n   blue  =rand3*255;\n};\n");
    EXPECT_EQ(window->cmdCreate->text(), "Create");
    EXPECT_EQ(window->cmdCreate->geometry(), QRect(Twips(480), Twips(5640), Twips(2415), Twips(495)));
    EXPECT_EQ(window->cmdCancel->text(), "Cancel");
    EXPECT_EQ(window->cmdCancel->geometry(), QRect(Twips(3000), Twips(5640), Twips(2415), Twips(495)));
    for (const char* name : {"MainFrame", "Label1", "FilterName", "Label2", "FilterDesc", "TCode", "cmdCreate",
                             "cmdCancel"})
        EXPECT_TRUE(window->findChild<QWidget*>(name)) << name;
    // The documented controls come first in the order Tab visits them, the preview's after the code.
    QStringList order;
    // Walks the focus chain from the name box and keeps widgets that take Tab focus and are shown
    // in the window, until six names are collected.
    for (QWidget* w = window->FilterName; order.size() < 6; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window)) order << w->objectName();
    EXPECT_EQ(order, QStringList({"FilterName", "FilterDesc", "TCode", "chkPreview", "cmdCreate", "cmdCancel"}));
    EXPECT_EQ(window->chkPreview->text(), "Preview");
    EXPECT_FALSE(window->chkPreview->isChecked());
}

TEST_F(FilterCreator, TheCodeBoxNumbersItsLinesAndMarksRefusedForms)
{
    FrmFilterCreater* window = Open();
    // Block numbers used below: 3 opens a comment that ends on 4, 5 holds the & and the 2, 6 the
    // unary plus, and 7 the else with the unary minus.
    window->TCode->setPlainText("var level;\nMain ()\n{\n  level = red; /* a\n  comment */\n  if (level & 2) {\n"
                                "    red = +level;\n  } else { red = -level; };\n};\n");
    QApplication::processEvents();
    EXPECT_TRUE(window->TCode->Gutter()->isVisible());
    EXPECT_GE(window->TCode->viewport()->geometry().left(), window->TCode->GutterWidth());

    // The formats the highlighter gave a line, by the text they cover.
    const auto marks = [&](int line) {
        // Each format range is keyed by the text it covers. If two ranges cover the same text, the
        // later one wins.
        const QTextBlock block = window->TCode->document()->findBlockByNumber(line);
        std::map<QString, QTextCharFormat> found;
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            found[block.text().mid(range.start, range.length)] = range.format;
        return found;
    };
    const auto wavy = [](const QTextCharFormat& format) {
        return format.underlineStyle() == QTextCharFormat::WaveUnderline;
    };
    auto line3 = marks(3);
    // The ASSERT guards the lookups below. operator[] on a missing key would insert an empty
    // format and compare that instead.
    ASSERT_TRUE(line3.count("level") && line3.count("red") && line3.count("/* a"));
    EXPECT_NE(line3["level"].foreground(), line3["red"].foreground());  // declared and predefined differ
    EXPECT_FALSE(wavy(line3["="]));
    EXPECT_TRUE(line3["/* a"].fontItalic());
    auto line4 = marks(4);  // the comment goes on
    ASSERT_TRUE(line4.count("  comment */"));
    EXPECT_TRUE(line4["  comment */"].fontItalic());
    auto line5 = marks(5);
    ASSERT_TRUE(line5.count("&") && line5.count("if") && line5.count("2"));
    EXPECT_TRUE(wavy(line5["&"]));
    EXPECT_FALSE(wavy(line5["2"]));
    auto line6 = marks(6);
    ASSERT_TRUE(line6.count("+"));
    EXPECT_TRUE(wavy(line6["+"]));
    auto line7 = marks(7);  // else is a keyword, the minus before an operand is unary
    ASSERT_TRUE(line7.count("else") && line7.count("-"));
    EXPECT_EQ(line7["else"].fontWeight(), QFont::Bold);
    EXPECT_FALSE(wavy(line7["-"]));

    // Removing the declaration leaves the name plain on every line.
    QTextCursor cursor(window->TCode->document());
    // Moving Down with KeepAnchor from the start selects the first line and its line break.
    // Removing them shifts every block up by one, so the old block 3 is now block 2, where level
    // must have no format left.
    cursor.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    QApplication::processEvents();
    EXPECT_EQ(marks(2).count("level"), 0u);
}

TEST_F(FilterCreator, TypingADeclarationColoursOnlyTheLinesThatUseTheName)
{
    FrmFilterCreater* window = Open();
    QString source = "var level;\nMain ()\n{\n";
    // Blocks 0 to 2 are the header, 3 to 3002 are the 3000 repeated lines, so "  levels = red;" is
    // block 3003.
    for (int i = 0; i < 3000; ++i) source += "  red = red + 1;\n";
    source += "  levels = red;\n};\n";
    window->TCode->setPlainText(source);
    QApplication::processEvents();
    FilterHighlighter* colouring = window->TCode->Highlighter();
    // Reset after the first colouring, so only the blocks redone for the one key are counted.
    colouring->BlocksColoured = 0;
    QTextCursor cursor(window->TCode->document());
    // The cursor lands just after "var level", so the inserted "s" renames the declaration to
    // "levels". The bound of 10, against over 3000 blocks, fails if the whole source is coloured
    // again.
    cursor.setPosition(QString("var level").size());
    cursor.insertText("s");  // "levels" is declared now, "level" no more
    QApplication::processEvents();
    EXPECT_LT(colouring->BlocksColoured, 10) << "a key in a declaration coloured the whole source again";
    const QTextBlock use = window->TCode->document()->findBlockByNumber(3003);
    ASSERT_EQ(use.text(), "  levels = red;");
    ASSERT_FALSE(use.layout()->formats().isEmpty());
    // The far-away use of the new name must have picked up the declared-variable colour.
    EXPECT_EQ(use.layout()->formats().first().format.foreground(),
              colouring->FormatOf(static_cast<int>(SourceTokenKind::DeclaredVariable)).foreground());
}

TEST_F(FilterCreator, CreateCompilesListsAndTheFilterListShowsIt)
{
    FrmFilterCreater* window = Open();
    Create(window, "Noise", "Random colours");
    // Exactly one message, so the default program compiles without any warning.
    EXPECT_EQ(Messages, (std::vector<std::pair<std::string, std::string>>{{"Finished Compiling", "Done"}}));
    EXPECT_EQ(Read("Filters/Noise.fil"), NoiseFile);
    // The source is kept beside it, with the language's line breaks.
    EXPECT_EQ(Read("Filters/Noise.flt"),
              "Main ()\r\n{\r\n   red   =rand1*255;\r\n   green =rand2*255;\r\n   blue  =rand3*255;\r\n};\r\n");
    EXPECT_EQ(Read("Filters.ini"), "\"Noise.fil\"\r\n");
    EXPECT_TRUE(window->isVisible());

    // No restart: the next opening of the filter list loads it.
    Window.mnuFilters->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(Window.FilterList);
    ASSERT_EQ(Window.FilterList->FList->count(), 1);
    EXPECT_EQ(Window.FilterList->FList->item(0)->text(), "Noise (Random colours)");
}

// An installed copy: the program's folder is not written, the user's library is.
TEST_F(FilterCreator, WithAnUnwritableProgramFolderCreateWritesTheUsersLibraryListedAfterTheShippedOne)
{
    // A second temporary folder becomes the user folder. The program folder gets a list with Noise
    // before loading, so Noise counts as a shipped filter.
    QTemporaryDir user;
    Window.State.UserFolder = user.path().toStdString();
    std::string error;
    ASSERT_TRUE(WriteFileReplacing(PathOf("Filters.ini"), "\"Noise.fil\"\r\n", error));
    ASSERT_TRUE(WriteFileReplacing(PathOf("Filters/Noise.fil"), NoiseFile, error));
    LoadFilterLibrary(Window.State);
    FrmFilterCreater* window = Open();
    // A shipped filter's name is refused with one message.
    Create(window, "Noise", "Mine");  // a shipped filter's name
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].first.find("\"Noise\" is the name of a filter that comes with Pictavo"), std::string::npos);
    Messages.clear();
    Create(window, "Reddish", "Mine", "Main ()\n{\n   red = red + 10;\n};\n");
    EXPECT_EQ(Messages, (std::vector<std::pair<std::string, std::string>>{{"Finished Compiling", "Done"}}));
    // The shipped list is left as it was. The new filter goes into the user folder's list and
    // Filters folder, and the filter list shows it after the shipped entries.
    EXPECT_EQ(Read("Filters.ini"), "\"Noise.fil\"\r\n");  // the shipped list as it was
    std::string text;
    EXPECT_TRUE(ReadTextFile(user.filePath("Filters.ini").toStdString(), text));
    EXPECT_EQ(text, "\"Reddish.fil\"\r\n");
    EXPECT_TRUE(QFileInfo::exists(user.filePath("Filters/Reddish.fil")));

    Window.mnuFilters->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(Window.FilterList);
    ASSERT_EQ(Window.FilterList->FList->count(), 2);
    EXPECT_EQ(Window.FilterList->FList->item(0)->text(), "Noise (Random colours)");
    EXPECT_EQ(Window.FilterList->FList->item(1)->text(), "Reddish (Mine)");
    // Edit Source finds the user's filter's source in the user's library.
    Messages.clear();
    // Row 1 is Reddish, the user's filter. Edit Source fills the creater window already open.
    Window.FilterList->FList->setCurrentRow(1);
    QTest::mouseClick(Window.FilterList->cmdEditSource, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(window->FilterName->text(), "Reddish");
    EXPECT_NE(window->TCode->toPlainText().indexOf("red + 10"), -1);
    // Reload List reads the user's list again: a filter added beside it since shows last.
    ASSERT_TRUE(WriteFileReplacing(user.filePath("Filters.ini").toStdString(), "\"Reddish.fil\"\r\n\"Bluish.fil\"\r\n", error));
    ASSERT_TRUE(WriteFileReplacing(user.filePath("Filters/Bluish.fil").toStdString(), "\"des\",\"Blue\"\r\n", error));
    QTest::mouseClick(Window.FilterList->cmdRel, Qt::LeftButton);
    ASSERT_EQ(Window.FilterList->FList->count(), 3);
    EXPECT_EQ(Window.FilterList->FList->item(2)->text(), "Bluish (Blue)");
    EXPECT_EQ(Messages, (std::vector<std::pair<std::string, std::string>>{}));
}

// What a file manager's Open With runs: pictavo --edit-filter FILE.
struct EditFilterArgument : MainWindowFixture, ::testing::WithParamInterface<const char*> {};

TEST_P(EditFilterArgument, OpensTheSourceInTheFilterCreater)
{
    std::string error;
    // Only the source is written. Passing Warm.fil must therefore find Warm.flt beside it, and the
    // CR LF breaks show as plain line feeds in the editor.
    ASSERT_TRUE(WriteFileReplacing(PathOf("Warm.flt"), "Main ()\r\n{\r\n   red = red + 20;\r\n};\r\n", error));
    Window.Start({"--edit-filter", QString::fromStdString(PathOf(GetParam()))});
    QApplication::processEvents();
    ASSERT_TRUE(Window.FilterCreater);
    EXPECT_TRUE(Window.FilterCreater->isVisible());
    EXPECT_EQ(Window.FilterCreater->FilterName->text(), "Warm");
    EXPECT_EQ(Window.FilterCreater->TCode->toPlainText(), "Main ()\n{\n   red = red + 20;\n};\n");
    EXPECT_TRUE(Messages.empty());
}

INSTANTIATE_TEST_SUITE_P(SourceOrProgram, EditFilterArgument, ::testing::Values("Warm.flt", "Warm.fil"),
                         [](const auto& info) { return std::string(info.param).substr(5); });

TEST_F(MainWindowFixture, EditFilterArgumentOfAMissingFileSaysSoAndOpensNoCreater)
{
    Window.Start({"--edit-filter", QString::fromStdString(PathOf("Gone.flt"))});
    QApplication::processEvents();
    EXPECT_FALSE(Window.FilterCreater && Window.FilterCreater->isVisible());
    EXPECT_EQ(Messages, (std::vector<std::pair<std::string, std::string>>{
                            {"The filter source " + PathOf("Gone.flt") + " cannot be read.", "Edit Source"}}));
}

TEST_F(MainWindowFixture, EditFilterArgumentOfAPipeSaysSoWithoutWaitingForAWriter)
{
    // mkfifo makes a named pipe readable and writable by the owner only. Opening a pipe for
    // reading blocks until a writer appears, so the test would hang if the file were opened before
    // its kind is checked.
    ASSERT_EQ(::mkfifo(PathOf("Piped.flt").c_str(), 0600), 0);
    Window.Start({"--edit-filter", QString::fromStdString(PathOf("Piped.flt"))});
    QApplication::processEvents();
    EXPECT_FALSE(Window.FilterCreater && Window.FilterCreater->isVisible());
    EXPECT_EQ(Messages, (std::vector<std::pair<std::string, std::string>>{
                            {"The filter source " + PathOf("Piped.flt") +
                                 " cannot be opened. It is not a file but a pipe, a device or a socket, which no "
                                 "filter program or source is.",
                             "Edit Source"}}));
}

TEST_F(MainWindowFixture, EditFilterArgumentWithoutAFileAsksForOne)
{
    Window.Start({"--edit-filter"});
    QApplication::processEvents();
    EXPECT_FALSE(Window.FilterCreater && Window.FilterCreater->isVisible());
    EXPECT_EQ(Messages, (std::vector<std::pair<std::string, std::string>>{
                            {"--edit-filter needs the path of a filter source (.flt).", "Edit Source"}}));
}

TEST_F(FilterCreator, ErrorShowsTheCompileErrorWithItsLineAndListsNothing)
{
    FrmFilterCreater* window = Open();
    // Columns count from 1: in "  red = (rand1*255);" the opening parenthesis is the ninth
    // character. A failed compile writes neither program, source nor list.
    Create(window, "Broken", "no", "main ()\n{\n  red = (rand1*255);\n};\n");
    EXPECT_EQ(Messages, (std::vector<std::pair<std::string, std::string>>{
                            {std::string(CompileError) + "\n\nLine 3, column 9: parentheses around fewer than two operations",
                             "Error while Compiling"}}));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(PathOf("Filters/Broken.fil"))));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(PathOf("Filters/Broken.flt"))));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(PathOf("Filters.ini"))));

    // A name that would lead outside the Filters folder is refused, and the message blames the name.
    Messages.clear();
    // "../Escape" would land beside the Filters folder. No Escape.fil may appear there, and the
    // message comes from NameErrorText.
    Create(window, "../Escape", "", "main(){};");
    EXPECT_EQ(Messages,
              (std::vector<std::pair<std::string, std::string>>{{NameErrorText("../Escape"), "Filter Name"}}));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(PathOf("Escape.fil"))));
}

TEST_F(FilterCreator, TypedErrorPutsTheCursorAtItAndMarksItsLineUntilTheNextEdit)
{
    FrmFilterCreater* window = Open();
    window->TCode->setFocus();
    // The text is typed key by key rather than set, so the editor's handling of typed input runs.
    // Return ends each line, so the text ends with a line feed.
    window->TCode->selectAll();
    QTest::keyClick(window->TCode, Qt::Key_Backspace);
    for (const char* line : {"var level;", "Main () {", "  red = 2 * lvel;", "};"}) {
        QTest::keyClicks(window->TCode, line);
        QTest::keyClick(window->TCode, Qt::Key_Return);
    }
    ASSERT_EQ(window->TCode->toPlainText(), "var level;\nMain () {\n  red = 2 * lvel;\n};\n");
    Create(window, "Typed", "typo");

    ASSERT_EQ(Messages.size(), 1u);
    // Column 13 counts from 1. The cursor's positionInBlock of 12 is the same place counted from
    // 0: the start of "lvel" in block 2, the third line.
    EXPECT_EQ(Messages[0].first, std::string(CompileError) + "\n\nLine 3, column 13: unknown name \"lvel\"");
    EXPECT_EQ(Messages[0].second, "Error while Compiling");
    const QTextCursor cursor = window->TCode->textCursor();
    EXPECT_EQ(cursor.blockNumber(), 2);
    EXPECT_EQ(cursor.positionInBlock(), 12);
    EXPECT_EQ(cursor.block().text().mid(cursor.positionInBlock(), 4), "lvel");
    ASSERT_EQ(window->TCode->extraSelections().size(), 1);
    EXPECT_EQ(window->TCode->extraSelections()[0].cursor.blockNumber(), 2);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(PathOf("Filters/Typed.fil"))));

    // Moving the cursor leaves the mark; the next change of the text takes it away, and
    // the fixed program compiles.
    QTest::keyClick(window->TCode, Qt::Key_Right);
    EXPECT_EQ(window->TCode->extraSelections().size(), 1);
    QTest::keyClicks(window->TCode, "e");
    EXPECT_TRUE(window->TCode->extraSelections().isEmpty());
    ASSERT_EQ(window->TCode->toPlainText(), "var level;\nMain () {\n  red = 2 * level;\n};\n");
    Messages.clear();
    QTest::mouseClick(window->cmdCreate, Qt::LeftButton);
    EXPECT_EQ(Messages, (std::vector<std::pair<std::string, std::string>>{{"Finished Compiling", "Done"}}));
}

TEST_F(FilterCreator, SameNameTwiceAndAnEmptyDescription)
{
    FrmFilterCreater* window = Open();
    Create(window, "Twice", "first");
    // The second Create replaces Twice.fil rather than adding another list entry. The empty
    // description still writes a des record with an empty value.
    Create(window, "Twice", "", "Main ()\n{\n  red = 255 - red;\n};\n");
    EXPECT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Read("Filters/Twice.fil"), "\"des\",\"\"\r\n\"sub\",\"r2\",\"255\",\"r02\"\r\n");
    EXPECT_EQ(Read("Filters.ini"), "\"Twice.fil\"\r\n");
}

TEST_F(FilterCreator, CancelHidesAndTheTextsStayForTheNextOpening)
{
    FrmFilterCreater* window = Open();
    Type(window->FilterName, "Kept");
    window->TCode->setPlainText("main(){};");
    // Cancel only hides the window: Open returns the same object, with its name and code kept.
    QTest::mouseClick(window->cmdCancel, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(Open(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->FilterName->text(), "Kept");
    EXPECT_EQ(window->TCode->toPlainText(), "main(){};");
}

}  // namespace
