/*
 * Tests CreateTitledPicture and the Save, Save As and save-question commands against the fake
 * shell of ShellFixture. The commands change State, and Ui records the caption, enabled commands,
 * messages, status lines and the saved pixels by path. Ui also replays queued dialog answers:
 * SaveAnswers for the file dialog, MessageAnswers for questions. FailSaves makes every write fail.
 * A queued answer left unconsumed proves that no dialog was shown.
 */
#include "files/PictureFiles.h"
#include "state/DocumentCommands.h"
#include "support/FakeShell.h"

#include <gtest/gtest.h>

namespace {

struct NewPictures : ShellFixture {};

TEST_F(NewPictures, MakesAWhitePictureOneLargerThanTheNumbers)
{
    // Non-default view, zoom, path and undo are set first, so the test shows that creating a
    // picture resets each of them.
    State.ViewOffset = ViewPoint{5, 5};
    State.Zoom = 8;
    State.ImagePath = "/pictures/old.bmp";
    State.UndoAvailable = true;
    ASSERT_TRUE(CreateTitledPicture(State, "New_Image", 800, 600));
    EXPECT_EQ(Ui.Caption, "Pictavo - New_Image");
    EXPECT_EQ(State.ImageTitle, "New_Image");
    // The numbers are the largest indices, so 800 x 600 gives 801 x 601 pixels and (800, 600) is
    // the last pixel.
    EXPECT_EQ(State.ImagePixels.Columns, 801);
    EXPECT_EQ(State.ImagePixels.Rows, 601);
    EXPECT_EQ(State.ImagePixels(800, 600), TransparentWhite);
    EXPECT_EQ(State.ViewOffset, (ViewPoint{0.5, 0.5}));  // centred: the fake canvas is 800 x 600
    // 601 rows at zoom 600/601 fill the 600-pixel-high canvas exactly; 801 columns then take about
    // 799.7 pixels and fit the width.
    EXPECT_NEAR(State.Zoom, 600.0 / 601, 1e-6);          // fitted: one pixel too large at 1
    EXPECT_EQ(State.ImagePath, "");
    EXPECT_TRUE(State.ImageLoaded);
    EXPECT_FALSE(State.UndoAvailable);
    EXPECT_FALSE(Ui.Enabled[Command::Undo]);
    EXPECT_TRUE(Ui.Enabled[Command::Save]);
    EXPECT_TRUE(Ui.Enabled[Command::SaveAs]);
    EXPECT_TRUE(Ui.Enabled[Command::SelectMenu]);
    EXPECT_TRUE(State.ImageSaved);  // nothing to lose yet: quitting does not ask

    // A new picture has no file, so Save still asks for one; saved, it is 801 x 601., it is an 801 x 601 picture.
    Ui.SaveAnswers = {FileChoice{"/pictures/new.bmp", "new.bmp"}};
    ASSERT_TRUE(SaveCommand(State));
    EXPECT_EQ(Ui.Saved["/pictures/new.bmp"].Columns, 801);
    EXPECT_EQ(Ui.Saved["/pictures/new.bmp"].Rows, 601);
}

TEST_F(NewPictures, TooLargeKeepsTheOldDocumentTitleAndCaption)
{
    ASSERT_TRUE(CreateTitledPicture(State, "first", 3, 2));
    State.ImagePixels(1, 1) = ColorQuad{9, 9, 9, 9};
    // 100000 x 100000 is refused. The earlier document, including the painted pixel, must be kept
    // and one message titled "New" shown.
    EXPECT_FALSE(CreateTitledPicture(State, "second", 100000, 100000));
    EXPECT_EQ(State.ImageTitle, "first");
    EXPECT_EQ(Ui.Caption, "Pictavo - first");
    EXPECT_EQ(State.ImageWidth, 3);
    EXPECT_EQ(State.ImagePixels(1, 1), (ColorQuad{9, 9, 9, 9}));
    ASSERT_EQ(Ui.Messages.size(), 1u);
    EXPECT_EQ(Ui.Messages[0].Title, "New");
}

TEST_F(NewPictures, TooLargeWithoutADocumentKeepsTheBareCaption)
{
    Ui.Caption = "Pictavo";
    // With no document loaded, the refusal leaves the bare caption and no title.
    EXPECT_FALSE(CreateTitledPicture(State, "big", 100000, 100000));
    EXPECT_EQ(Ui.Caption, "Pictavo");
    EXPECT_EQ(State.ImageTitle, "");
    EXPECT_FALSE(State.ImageLoaded);
}

struct Saving : ShellFixture {
    Saving()
    {
        // Numbers 3 x 2 make a 4 x 3 picture, so (0, 2) is a valid pixel.
        CreateTitledPicture(State, "New_Image", 3, 2);
        State.ImagePixels(0, 2) = ColorQuad{10, 20, 30, 125};
        State.ImageSaved = false;  // as the stroke that painted it leaves it
        // Clears the record of enabled commands left by creating the picture.
        Ui.Enabled.clear();
    }
};

TEST_F(Saving, SaveWithoutAPathAsksForOneAndTakesItsTitle)
{
    Ui.SaveAnswers = {FileChoice{"/pictures/photo.bmp", "photo.bmp"}};
    EXPECT_TRUE(SaveCommand(State));
    EXPECT_EQ(Ui.Caption, "Pictavo - photo.bmp");
    EXPECT_EQ(State.ImageTitle, "photo.bmp");
    EXPECT_EQ(State.ImagePath, "/pictures/photo.bmp");
    EXPECT_TRUE(State.ImageSaved);
    ASSERT_EQ(Ui.Saved.count("/pictures/photo.bmp"), 1u);
    // The alpha of 125 reaches the saved pixels unchanged.
    EXPECT_EQ(Ui.Saved["/pictures/photo.bmp"](0, 2), (ColorQuad{10, 20, 30, 125}));
    EXPECT_TRUE(Ui.Messages.empty());
}

TEST_F(Saving, SaveWithAPathWritesThereWithoutADialog)
{
    State.ImagePath = "/pictures/photo.jpg";
    // An answer queued but never consumed (size still 1 below) shows that Save with a path opens
    // no dialog.
    Ui.SaveAnswers = {FileChoice{"/elsewhere.bmp", "elsewhere.bmp"}};
    EXPECT_TRUE(SaveCommand(State));
    EXPECT_EQ(Ui.Saved.count("/pictures/photo.jpg"), 1u);
    EXPECT_EQ(Ui.SaveAnswers.size(), 1u);
    EXPECT_EQ(Ui.Caption, "Pictavo - New_Image");  // Save leaves the caption
    EXPECT_TRUE(State.ImageSaved);
}

TEST_F(Saving, SaveOfAnUnchangedDocumentWithAFileWritesNothing)
{
    // Both a writable type and a read-only one. Even the GIF, which Save otherwise sends to Save
    // As, writes nothing and opens no dialog while the picture is unchanged.
    for (const char* path : {"/pictures/photo.jpg", "/pictures/anim.gif"}) {
        State.ImagePath = path;
        State.ImageSaved = true;
        EXPECT_TRUE(SaveCommand(State)) << path;
        EXPECT_TRUE(Ui.Saved.empty()) << path;
        EXPECT_TRUE(Ui.SaveAnswers.empty()) << path;  // no dialog either
        ASSERT_FALSE(Ui.Statuses.empty()) << path;  // but the user hears why
        EXPECT_EQ(Ui.Statuses.back(), "Nothing to save: the file already holds this picture") << path;
    }
}

TEST_F(Saving, SaveAsAlwaysAsks)
{
    State.ImagePath = "/pictures/photo.bmp";
    Ui.SaveAnswers = {FileChoice{"/pictures/copy.png", "copy.png"}};
    EXPECT_TRUE(SaveAsCommand(State));
    EXPECT_EQ(Ui.Saved.count("/pictures/copy.png"), 1u);
    EXPECT_EQ(State.ImagePath, "/pictures/copy.png");
    EXPECT_EQ(Ui.Caption, "Pictavo - copy.png");
}

TEST_F(Saving, CancelledSaveAsWritesNothingAndLeavesImageSaved)
{
    // With no queued answer the dialog is cancelled. Save and Save As both return false, and
    // ImageSaved, title and path stay whatever they were.
    for (const bool saved : {false, true}) {
        State.ImageSaved = saved;
        EXPECT_FALSE(SaveAsCommand(State));
        EXPECT_FALSE(SaveCommand(State));  // no path: Save is Save As
        EXPECT_TRUE(Ui.Saved.empty());
        EXPECT_EQ(State.ImageSaved, saved);
        EXPECT_EQ(State.ImageTitle, "New_Image");
        EXPECT_EQ(State.ImagePath, "");
    }
}

TEST_F(Saving, CancelledSaveAsStillAsksOnQuitting)
{
    EXPECT_FALSE(SaveAsCommand(State));
    Ui.MessageAnswers = {MessageAnswer::Cancel};
    // A cancelled Save As does not mark the picture saved, so the question is still asked once;
    // answering Cancel stops the quit.
    EXPECT_FALSE(AskToSaveChanges(State));
    EXPECT_EQ(Ui.Messages.size(), 1u);
}

TEST_F(Saving, FailedWriteNamesTheFileAndLeavesTheDocumentUnsaved)
{
    Ui.FailSaves = true;
    State.ImagePath = "/pictures/photo.bmp";
    EXPECT_FALSE(SaveCommand(State));
    Ui.SaveAnswers = {FileChoice{"/locked/copy.bmp", "copy.bmp"}};
    EXPECT_FALSE(SaveAsCommand(State));
    EXPECT_FALSE(State.ImageSaved);
    // The document keeps the name it had: the new file does not exist.
    EXPECT_EQ(State.ImagePath, "/pictures/photo.bmp");
    EXPECT_EQ(State.ImageTitle, "New_Image");
    ASSERT_EQ(Ui.Messages.size(), 2u);
    EXPECT_EQ(Ui.Messages[0].Title, "Save");
    // The message is "could not be saved to:", the path, a blank line and then the writer's own
    // error text.
    EXPECT_EQ(Ui.Messages[0].Text,
              "The picture could not be saved to:\n/pictures/photo.bmp\n\ncannot write /pictures/photo.bmp");
    EXPECT_NE(Ui.Messages[1].Text.find("/locked/copy.bmp"), std::string::npos);
    // A failed save must not leave the program marked busy.
    EXPECT_FALSE(State.Busy);
}

TEST_F(Saving, AFormatThatCannotHoldTheSizeIsSaidBeforeEncoding)
{
    // Zero rows still gives one row, so the picture is 65501 x 1, one column over the JPEG limit.
    ASSERT_TRUE(CreateTitledPicture(State, "wide", 65'500, 0));  // 65,501 x 1 pixels
    State.ImageSaved = false;
    State.ImagePath = "/pictures/wide.jpg";
    // The refusal comes before any write: nothing is saved and the document stays unsaved. Save As
    // to PNG then takes the same picture.
    EXPECT_FALSE(SaveCommand(State));
    EXPECT_TRUE(Ui.Saved.empty());
    EXPECT_FALSE(State.ImageSaved);
    ASSERT_EQ(Ui.Messages.size(), 1u);
    EXPECT_EQ(Ui.Messages[0].Title, "Save");
    EXPECT_EQ(Ui.Messages[0].Text,
              "The picture could not be saved to:\n/pictures/wide.jpg\n\nA JPEG file can hold at most 65,500 pixels "
              "a side, and the picture is 65501 x 1 pixels. Save As can write it in another format, such as PNG.");

    Ui.SaveAnswers = {FileChoice{"/pictures/wide.png", "wide.png"}};
    EXPECT_TRUE(SaveAsCommand(State));
    EXPECT_EQ(Ui.Saved["/pictures/wide.png"].Columns, 65'501);
}

TEST_F(Saving, SaveQuestionYesGoesOnOnlyAfterARealSave)
{
    struct Case {
        bool FailSaves;
        std::deque<FileChoice> Dialog;
        bool GoesOn;
    };
    // Yes continues only when the save really happened. A cancelled Save As or a failed write both
    // return false and leave ImageSaved false.
    const Case cases[] = {
        {false, {FileChoice{"/pictures/a.bmp", "a.bmp"}}, true},
        {false, {}, false},                                   // Save As cancelled
        {true, {FileChoice{"/pictures/a.bmp", "a.bmp"}}, false},  // write failed
    };
    for (const Case& c : cases) {
        State.ImageSaved = false;
        State.ImagePath.clear();
        Ui.FailSaves = c.FailSaves;
        Ui.SaveAnswers = c.Dialog;
        Ui.MessageAnswers = {MessageAnswer::Yes};
        EXPECT_EQ(AskToSaveChanges(State), c.GoesOn);
        EXPECT_EQ(State.ImageSaved, c.GoesOn);
    }
}

TEST_F(Saving, NothingToSaveWithoutADocument)
{
    // A default AppState has no picture. Its Ui points at the fake so that any dialog or write
    // would be recorded; none is.
    AppState empty;
    empty.Ui = &Ui;
    Ui.SaveAnswers = {FileChoice{"/pictures/a.bmp", "a.bmp"}};
    EXPECT_FALSE(SaveCommand(empty));
    EXPECT_TRUE(Ui.Saved.empty());
}

}  // namespace
