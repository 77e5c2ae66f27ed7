#include "cli/ToolRunner.h"
#include "support/SmallDisk.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <string>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

const std::string Invert = std::string(PICTAVO_SOURCE_DIR) + "/resources/Filters/Invert.fil";

mode_t ModeOf(const fs::path& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// A small picture file made by Qt, the input of the runs.
std::string SmallPicture(const TempFolder& folder, const std::string& name)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    const std::string path = (folder / name).string();
    EXPECT_TRUE(image.save(QString::fromStdString(path)));
    return path;
}

// PNG goes through Qt's encoder, BMP row band by row band: both through the checked writer.
TEST(CheckedWrites, RunOnAFullDiskFailsAndKeepsTheOldPicture)
{
    SmallDisk disk;
    if (!disk.Mounted) GTEST_SKIP() << disk.Refusal;
    TempFolder scratch;
    const std::string good = SmallPicture(scratch, "good.bmp");
    for (const std::string name : {"old.bmp", "old.png"}) fs::copy_file(SmallPicture(scratch, name), disk.File(name));
    disk.Fill();

    for (const std::string name : {"old.bmp", "old.png"}) {
        SCOPED_TRACE(name);
        const std::string old = disk.File(name);
        const std::string before = ReadWhole(old);
        const ToolResult result = RunTool({"run", Invert, good, old}, scratch.Path);
        EXPECT_EQ(result.ExitCode, 1);
        EXPECT_NE(result.Err.find("cannot write " + old), std::string::npos) << result.Err;
        EXPECT_NE(result.Err.find("No space left on device"), std::string::npos) << result.Err;
        EXPECT_EQ(ReadWhole(old), before);
    }
    EXPECT_EQ(disk.Names(), (std::vector<std::string>{"filler", "old.bmp", "old.png"}));
}

// compile writes the .fil as picture saving writes a picture: through the same writer.
struct CompileProtections : ::testing::Test {
    TempFolder Folder;
    std::string Source;
    CompileProtections()
    {
        Source = (Folder / "f.flt").string();
        Folder.Write("f.flt", "Main () { red = 255 - red; };\n");
    }
    ToolResult Compile(const std::string& output) { return RunTool({"compile", Source, output}, Folder.Path); }
};

TEST_F(CompileProtections, AReadOnlyFilIsRefusedAndLeftAlone)
{
    Folder.Write("locked.fil", "old");
    ASSERT_EQ(::chmod((Folder / "locked.fil").c_str(), 0444), 0);
    const ToolResult result = Compile((Folder / "locked.fil").string());
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_NE(result.Err.find("read-only"), std::string::npos) << result.Err;
    EXPECT_EQ(ReadText(Folder / "locked.fil"), "old");
    EXPECT_EQ(ModeOf(Folder / "locked.fil"), 0444);
}

TEST_F(CompileProtections, TheFilKeepsItsPermissionsAndANewOneFollowsTheUmask)
{
    const mode_t oldMask = ::umask(077);
    Folder.Write("private.fil", "old");
    ASSERT_EQ(::chmod((Folder / "private.fil").c_str(), 0600), 0);
    const ToolResult kept = Compile((Folder / "private.fil").string());
    const ToolResult made = Compile((Folder / "new.fil").string());
    ::umask(oldMask);
    ASSERT_EQ(kept.ExitCode, 0) << kept.Err;
    ASSERT_EQ(made.ExitCode, 0) << made.Err;
    EXPECT_EQ(ModeOf(Folder / "private.fil"), 0600);
    EXPECT_EQ(ModeOf(Folder / "new.fil"), 0600);
    EXPECT_NE(ReadText(Folder / "private.fil"), "old");
}

TEST_F(CompileProtections, ASymbolicLinkIsWrittenThrough)
{
    fs::create_directory(Folder / "library");
    Folder.Write("library/Invert.fil", "old");
    fs::create_symlink("library/Invert.fil", Folder / "link.fil");
    const ToolResult result = Compile((Folder / "link.fil").string());
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_TRUE(fs::is_symlink(Folder / "link.fil"));
    EXPECT_EQ(ReadText(Folder / "library/Invert.fil").rfind("\"des\"", 0), 0u);
}

}  // namespace
