// A bare filter name given to a run: a regular file of that name where the run starts is the
// program itself; anything else of that name there (a folder, a pipe) does not hide the
// filter of that name in the libraries. Which libraries: the program's, and the user's
// where the program's folder cannot be written, for the window and the run alike.
#include "filters/FilterNames.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Runs in a folder of its own, with a user's library of its own.
struct BareNames : ::testing::Test {
    TempFolder Here, Data, Shipped;
    fs::path Before = fs::current_path();
    std::optional<std::string> DataHome;

    BareNames()
    {
        if (const char* kept = std::getenv("XDG_DATA_HOME")) DataHome = kept;
        ::setenv("XDG_DATA_HOME", Data.Path.c_str(), 1);
        Shipped.Write("Filters/Blur.fil", "\"mov\",\"r2\",\"1\"\r\n");
        Shipped.Write("Filters/Sharpen.fil", "\"mov\",\"r2\",\"2\"\r\n");
        fs::current_path(Here.Path);
    }
    ~BareNames() override
    {
        fs::current_path(Before);
        if (DataHome) ::setenv("XDG_DATA_HOME", DataHome->c_str(), 1);
        else ::unsetenv("XDG_DATA_HOME");
    }
    std::string ShippedFile(const std::string& name) const { return (Shipped / ("Filters/" + name + ".fil")).string(); }
};

TEST_F(BareNames, AFolderOfThatNameDoesNotHideTheShippedFilter)
{
    fs::create_directory(Here / "Blur");
    EXPECT_EQ(FilterProgramPath("Blur", Shipped.Path, ""), ShippedFile("Blur"));
}

TEST_F(BareNames, APipeOfThatNameDoesNotHideTheShippedFilter)
{
    ASSERT_EQ(::mkfifo((Here / "Sharpen").c_str(), 0600), 0);
    EXPECT_EQ(FilterProgramPath("Sharpen", Shipped.Path, ""), ShippedFile("Sharpen"));
}

TEST_F(BareNames, ARegularFileOfThatNameIsTheProgram)
{
    Here.Write("Blur", "\"mov\",\"r2\",\"9\"\r\n");
    EXPECT_EQ(FilterProgramPath("Blur", Shipped.Path, ""), "Blur");
    // Through a link too: it leads to a regular file.
    fs::create_symlink(Here / "Blur", Here / "Sharpen");
    EXPECT_EQ(FilterProgramPath("Sharpen", Shipped.Path, ""), "Sharpen");
}

TEST_F(BareNames, TheUsersFolderComesBeforeTheProgramsWhenThereIsOne)
{
    Data.Write("Pictavo/Filters/Blur.fil", "\"mov\",\"r2\",\"3\"\r\n");
    const std::string user = (Data / "Pictavo").string();
    EXPECT_EQ(FilterProgramPath("Blur", Shipped.Path, user), user + "/Filters/Blur.fil");
    EXPECT_EQ(FilterProgramPath("Sharpen", Shipped.Path, user), ShippedFile("Sharpen"));
    EXPECT_EQ(FilterProgramPath("Gone", Shipped.Path, user), "Gone");
}

TEST_F(BareNames, TheUsersLibraryServesOnlyAProgramFolderThatCannotBeWritten)
{
    // The tests may run as root, for whom every folder can be written: one that does not
    // exist cannot be.
    EXPECT_EQ(UserFilterFolder(Shipped.Path), "");
    EXPECT_EQ(UserFilterFolder((Shipped / "gone").string()), (Data / "Pictavo").string());
    EXPECT_EQ(UserLibraryFolder(), (Data / "Pictavo").string());
}

}  // namespace
