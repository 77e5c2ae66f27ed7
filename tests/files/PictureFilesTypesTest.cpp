#include "files/PictureFiles.h"
#include "support/FakeShell.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// A picture opened from a type the program reads but does not write.
struct ReadOnlyTypes : ShellFixture {
    ReadOnlyTypes()
    {
        CreateTitledPicture(State, "anim.gif", 3, 2);
        State.ImagePath = "/pictures/anim.gif";
        State.ImageSaved = false;
    }
};

TEST_F(ReadOnlyTypes, SaveGoesToSaveAsAndNeverWritesTheOldName)
{
    Ui.SaveAnswers = {FileChoice{"/pictures/anim.png", "anim.png"}};
    EXPECT_TRUE(SaveCommand(State));
    EXPECT_EQ(Ui.Saved.count("/pictures/anim.gif"), 0u);
    EXPECT_EQ(Ui.Saved.count("/pictures/anim.png"), 1u);
    EXPECT_EQ(State.ImagePath, "/pictures/anim.png");
    EXPECT_EQ(State.ImageTitle, "anim.png");
    EXPECT_EQ(Ui.Caption, "Pictavo - anim.png");
    EXPECT_TRUE(State.ImageSaved);

    // From now on Save writes the new name without asking.
    EXPECT_TRUE(SaveCommand(State));
    EXPECT_TRUE(Ui.SaveAnswers.empty());
}

TEST_F(ReadOnlyTypes, CancelledSaveAsWritesNothing)
{
    EXPECT_FALSE(SaveCommand(State));
    EXPECT_TRUE(Ui.Saved.empty());
    EXPECT_EQ(State.ImagePath, "/pictures/anim.gif");
    EXPECT_FALSE(State.ImageSaved);
}

TEST_F(ReadOnlyTypes, ANameOfNoWrittenTypeGetsABitmapsExtension)
{
    for (const std::string name : {"anim.gif", "anim"}) {
        Ui.SaveAnswers = {FileChoice{"/pictures/" + name, name}};
        EXPECT_TRUE(SaveAsCommand(State));
        EXPECT_EQ(Ui.Saved.count("/pictures/" + name), 0u) << name;
        EXPECT_EQ(Ui.Saved.count("/pictures/" + name + ".bmp"), 1u) << name;
        EXPECT_EQ(State.ImageTitle, name + ".bmp");
    }
}

// The dialog asked about the name typed; a different file that the added extension names
// is asked about before it is replaced.
TEST_F(ReadOnlyTypes, AnExistingFileTheExtensionNamesIsAskedAbout)
{
    TempFolder folder;
    folder.Write("anim.bmp", "someone's picture");
    const std::string typed = (folder / "anim").string();
    for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Cancel, MessageAnswer::Yes}) {
        Ui.Messages.clear();
        Ui.MessageAnswers = {answer};
        Ui.SaveAnswers = {FileChoice{typed, "anim"}};
        EXPECT_EQ(SaveAsCommand(State), answer == MessageAnswer::Yes);
        ASSERT_EQ(Ui.Messages.size(), 1u);
        EXPECT_EQ(Ui.Messages[0].Text, "anim.bmp already exists.\nDo you want to replace it?");
        EXPECT_EQ(Ui.Saved.count(typed + ".bmp"), answer == MessageAnswer::Yes ? 1u : 0u);
    }
}

}  // namespace
