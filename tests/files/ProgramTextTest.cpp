#include "files/ProgramText.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <sys/stat.h>

namespace {

struct BoundCase {
    const char* Name;
    std::string Text;
    ProgramTextRead Expected;
};

TEST(ProgramText, ReadsUpToTheBoundAndRefusesMoreOrNulBytes)
{
    constexpr uint64_t bound = 8;
    const BoundCase cases[] = {
        {"empty", "", ProgramTextRead::Read},
        {"exactly the bound", "12345678", ProgramTextRead::Read},
        {"one byte over", "123456789", ProgramTextRead::TooLarge},
        {"far over", std::string(200'000, 'a'), ProgramTextRead::TooLarge},
        {"a NUL byte", std::string("ab\0cd", 5), ProgramTextRead::HoldsNul},
        {"only NUL bytes", std::string(4, '\0'), ProgramTextRead::HoldsNul},
    };
    for (const BoundCase& c : cases) {
        std::istringstream in(c.Text);
        std::string text = "left over";
        EXPECT_EQ(ReadProgramText(in, text, bound), c.Expected) << c.Name;
        if (c.Expected == ProgramTextRead::Read) {
            EXPECT_EQ(text, c.Text) << c.Name;
        }
    }
}

// Sparse files: the size is judged before reading, so a file a byte over the real bound is
// refused at once, and one of exactly the bound is read (and refused for its NUL bytes).
TEST(ProgramText, TheRealBoundIsJudgedFromTheFileSize)
{
    TempFolder folder;
    const std::string over = (folder / "over.fil").string(), at = (folder / "at.fil").string();
    folder.Write("over.fil", "");
    folder.Write("at.fil", "");
    std::filesystem::resize_file(over, MaxProgramTextBytes + 1);
    std::filesystem::resize_file(at, MaxProgramTextBytes);
    std::string text;
    EXPECT_EQ(ReadProgramTextFile(over, text), ProgramTextRead::TooLarge);
    EXPECT_EQ(ReadProgramTextFile(at, text), ProgramTextRead::HoldsNul);
    EXPECT_EQ(ReadProgramTextFile(folder.Path, text), ProgramTextRead::Unreadable);
    EXPECT_EQ(ReadProgramTextFile((folder / "none.fil").string(), text), ProgramTextRead::Unreadable);
    EXPECT_EQ(ProgramTextProblem(ProgramTextRead::TooLarge),
              "It is longer than 64 MB, more than any filter program or source.");
}

// A pipe without a writer would block the open, and a device may never end: neither is read,
// and the refusal says why.
TEST(ProgramText, OnlyARegularFileIsReadAndNothingElseIsWaitedFor)
{
    TempFolder folder;
    const std::string pipe = (folder / "pipe.fil").string(), link = (folder / "zero.fil").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", link);
    std::string text = "left over";
    EXPECT_EQ(ReadProgramTextFile(pipe, text), ProgramTextRead::NotAFile);
    EXPECT_EQ(text, "");
    EXPECT_EQ(ReadProgramTextFile(link, text), ProgramTextRead::NotAFile);
    EXPECT_EQ(ReadProgramTextFile("/dev/null", text), ProgramTextRead::NotAFile);
    EXPECT_EQ(ProgramTextProblem(ProgramTextRead::NotAFile),
              "It is not a file but a pipe, a device or a socket, which no filter program or source is.");
    folder.Write("fine.fil", "\"mov\",\"r2\",\"1\"\r\n");
    EXPECT_EQ(ReadProgramTextFile((folder / "fine.fil").string(), text), ProgramTextRead::Read);
    EXPECT_EQ(text, "\"mov\",\"r2\",\"1\"\r\n");
}

}  // namespace
