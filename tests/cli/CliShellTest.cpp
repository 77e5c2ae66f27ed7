/*
 * Drives CliShell against string streams that stand for the terminal and for standard error, and
 * checks what each call writes and returns.
 */
#include "cli/CliShell.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Makes the calls a filter run makes: progress shown at 0, then at half the bar width, two
// DoEvents at the same width, then hidden.
void FilterRunOf(CliShell& ui)
{
    ui.ShowPanel(Panel::Progress, true);
    ui.SetProgressWidth(0);
    ui.DoEvents();
    ui.SetProgressWidth(ui.ProgressBarWidth() / 2);
    ui.DoEvents();
    ui.DoEvents();
    ui.ShowPanel(Panel::Progress, false);
}

TEST(CliShell, PrintsProgressOnlyToATerminal)
{
    std::ostringstream terminal, file;
    CliShell onTerminal(terminal, true), toFile(file, false);
    FilterRunOf(onTerminal);
    FilterRunOf(toFile);
    // The second DoEvents at 50% adds nothing. Each value follows a carriage return on the same
    // line, and hiding the panel ends the line.
    EXPECT_EQ(terminal.str(), "\rfiltering: 0%\rfiltering: 50%\n");
    EXPECT_EQ(file.str(), "");
}

TEST(CliShell, MessagesGoToTheErrorStream)
{
    std::ostringstream errors;
    CliShell ui(errors, false);
    EXPECT_EQ(ui.ShowMessage("Please Select a Filter", "Select Filter", MessageButtons::Ok, MessageIcon::None),
              MessageAnswer::Ok);
    // With no one to answer, an Ok box gives Ok and a Yes/No/Cancel box gives Cancel. Each message
    // is one line of program, title and text.
    EXPECT_EQ(ui.ShowMessage("Save?", "Save", MessageButtons::YesNoCancel, MessageIcon::None), MessageAnswer::Cancel);
    EXPECT_EQ(errors.str(), "pictavo-filter: Select Filter: Please Select a Filter\npictavo-filter: Save: Save?\n");
    EXPECT_EQ(ui.AskOpenFile("").Path, "");
}

}  // namespace
