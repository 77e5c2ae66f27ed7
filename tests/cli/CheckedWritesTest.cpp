/*
 * Runs the pictavo-filter tool as a child process and checks how it writes its output files. A run
 * that finds the disk full fails with a message and leaves the old picture byte for byte. compile
 * refuses a read-only .fil, keeps an existing file's permission bits, creates a new one under the
 * umask and writes through a symbolic link. A tool stopped by a signal in mid-write leaves neither
 * its temporary file nor the target behind. Each test works in its own TempFolder, and the helpers
 * come from the included support headers.
 */
#include "cli/ToolRunner.h"
#include "support/SmallDisk.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <QImage>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The shipped Invert filter from the source tree serves as the program for runs where only the
// writing of the output is under test.
const std::string Invert = std::string(PICTAVO_SOURCE_DIR) + "/resources/Filters/Invert.fil";

// Returns the permission bits of a file. Masking with 07777 drops the file-type bits of st_mode,
// so the result compares directly with 0444 or 0600. A failed stat is reported as a test failure,
// and the zeroed struct then gives 0.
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
    // Qt picks the format from the extension of the name, so old.bmp gives a bitmap and old.png a
    // PNG.
    EXPECT_TRUE(image.save(QString::fromStdString(path)));
    return path;
}

// PNG goes through Qt's encoder, BMP row band by row band: both through the checked writer.
TEST(CheckedWrites, RunOnAFullDiskFailsAndKeepsTheOldPicture)
{
    SmallDisk disk;
    // Without a small mounted file system to fill, the test cannot provoke a full disk, so it is
    // skipped with the reason SmallDisk gives.
    if (!disk.Mounted) GTEST_SKIP() << disk.Refusal;
    TempFolder scratch;
    const std::string good = SmallPicture(scratch, "good.bmp");
    // Both old pictures go onto the small disk before it is filled, so the later runs have a
    // target that already exists and no room for a replacement.
    for (const std::string name : {"old.bmp", "old.png"}) fs::copy_file(SmallPicture(scratch, name), disk.File(name));
    disk.Fill();

    for (const std::string name : {"old.bmp", "old.png"}) {
        SCOPED_TRACE(name);
        const std::string old = disk.File(name);
        const std::string before = ReadWhole(old);
        // The input sits in scratch space and only the output is on the full disk, so the failure
        // comes from writing, not reading.
        const ToolResult result = RunTool({"run", Invert, good, old}, scratch.Path);
        EXPECT_EQ(result.ExitCode, 1);
        EXPECT_NE(result.Err.find("cannot write " + old), std::string::npos) << result.Err;
        EXPECT_NE(result.Err.find("No space left on device"), std::string::npos) << result.Err;
        // The whole file is compared, so a partly overwritten or truncated target fails here.
        EXPECT_EQ(ReadWhole(old), before);
    }
    // Only the filler and the two pictures remain, so neither failed write left a temporary file
    // on the disk.
    EXPECT_EQ(disk.Names(), (std::vector<std::string>{"filler", "old.bmp", "old.png"}));
}

// compile writes the .fil as picture saving writes a picture: through the same writer.
struct CompileProtections : ::testing::Test {
    TempFolder Folder;
    std::string Source;
    // Each test gets a fresh folder holding f.flt, a one-line source that compiles. Compile runs
    // the tool inside that folder.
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
    // 0444 leaves no write bit for anyone, and the tool must refuse the file rather than replace
    // it.
    ASSERT_EQ(::chmod((Folder / "locked.fil").c_str(), 0444), 0);
    const ToolResult result = Compile((Folder / "locked.fil").string());
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_NE(result.Err.find("read-only"), std::string::npos) << result.Err;
    EXPECT_EQ(ReadText(Folder / "locked.fil"), "old");
    // The mode is checked as well as the text, so replacing the file with a new one of other
    // permissions also fails.
    EXPECT_EQ(ModeOf(Folder / "locked.fil"), 0444);
}

TEST_F(CompileProtections, TheFilKeepsItsPermissionsAndANewOneFollowsTheUmask)
{
    // The child processes inherit the umask set here. A file the tool creates gets 0666 & ~077 =
    // 0600, while private.fil must keep the 0600 it already had.
    const mode_t oldMask = ::umask(077);
    Folder.Write("private.fil", "old");
    ASSERT_EQ(::chmod((Folder / "private.fil").c_str(), 0600), 0);
    const ToolResult kept = Compile((Folder / "private.fil").string());
    const ToolResult made = Compile((Folder / "new.fil").string());
    ::umask(oldMask);
    // The umask is put back before any ASSERT, since a failed ASSERT returns at once and would
    // leave 077 in force for the later tests.
    ASSERT_EQ(kept.ExitCode, 0) << kept.Err;
    ASSERT_EQ(made.ExitCode, 0) << made.Err;
    EXPECT_EQ(ModeOf(Folder / "private.fil"), 0600);
    EXPECT_EQ(ModeOf(Folder / "new.fil"), 0600);
    // The content changed, so the 0600 above belongs to a rewritten file and not to one left
    // untouched.
    EXPECT_NE(ReadText(Folder / "private.fil"), "old");
}

TEST_F(CompileProtections, ASymbolicLinkIsWrittenThrough)
{
    fs::create_directory(Folder / "library");
    Folder.Write("library/Invert.fil", "old");
    // The link target is relative, so it resolves against the folder holding link.fil.
    fs::create_symlink("library/Invert.fil", Folder / "link.fil");
    const ToolResult result = Compile((Folder / "link.fil").string());
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    // The link must survive as a link, and the compiled text must land in its target, which now
    // starts with the des line.
    EXPECT_TRUE(fs::is_symlink(Folder / "link.fil"));
    EXPECT_EQ(ReadText(Folder / "library/Invert.fil").rfind("\"des\"", 0), 0u);
}

}  // namespace

namespace {

// A plain 24-bit bitmap of width x height black pixels, written straight to disk.
void WriteBlackBitmap(const std::string& path, int32_t width, int32_t height)
{
    // Each row is padded to a multiple of four bytes. Width 5 gives 15 bytes rounded up to 16;
    // width 4000 gives exactly 12000, so the 4000 by 4000 picture holds 48,000,000 bytes of
    // pixels.
    const uint32_t row = (static_cast<uint32_t>(width) * 3 + 3) / 4 * 4, size = row * static_cast<uint32_t>(height);
    uint8_t header[54] = {'B', 'M'};
    const auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) header[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    // These are the BMP file header and a 40-byte info header, stored little endian by put32: file
    // size at 2, pixel offset 54 at 10, header size at 14, width and height at 18 and 22, one
    // plane at 26 and 24 bits a pixel at 28.
    put32(2, 54 + size);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    header[26] = 1;
    header[28] = 24;
    put32(34, size);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    // Seeking to the last byte and writing only that byte gives the file its full length. The gap
    // reads back as zero bytes, which are black pixels, without the test writing them.
    out.seekp(54 + size - 1);
    out.put('\0');
}

// True when the folder holds any entry whose name contains .pictavo-, the test's marker for the
// tool's temporary file.
bool HoldsTemporary(const std::string& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(".pictavo-") != std::string::npos) return true;
    return false;
}

// Ctrl+C, a kill or a closed terminal while the tool writes a large picture: the half-written temporary file
// beside the target goes with the tool. The signal is sent once the temporary file is
// seen; a write that ends before that is tried again.
TEST(CheckedWrites, AToolStoppedWhileWritingLeavesNoTemporaryFile)
{
    TempFolder folder;
    const std::string input = folder.Path + "/big.bmp", output = folder.Path + "/out.bmp";
    // The large input makes the run last long enough for the temporary file to be seen while it
    // exists.
    WriteBlackBitmap(input, 4000, 4000);
    const std::string invert = std::string(PICTAVO_SOURCE_DIR) + "/resources/Filters/Invert.fil";
    // SIGHUP: the terminal the tool runs in was closed.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        bool stopped = false;
        // Each signal gets up to five tries. A try that misses the temporary file leaves stopped
        // false, and the loop runs again.
        for (int attempt = 0; attempt < 5 && !stopped; ++attempt) {
            // An earlier try that finished may have left out.bmp, which would break the final
            // exists check.
            std::filesystem::remove(output);
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            // The child replaces itself with the tool. If execl fails, it leaves by _exit(127) and
            // so never runs the rest of the test in the forked copy.
            if (pid == 0) {
                ::execl(PICTAVO_FILTER_TOOL, PICTAVO_FILTER_TOOL, "run", invert.c_str(), input.c_str(), output.c_str(),
                        static_cast<char*>(nullptr));
                ::_exit(127);
            }
            int status = 0;
            // Polls every 500 microseconds while the child runs. Once the temporary file shows up,
            // the signal is sent and the loop blocks until the child ends. If the child exits
            // first, waitpid returns its pid and the loop ends with a normal exit status.
            while (::waitpid(pid, &status, WNOHANG) == 0) {
                if (HoldsTemporary(folder.Path)) {
                    ::kill(pid, signal);
                    ::waitpid(pid, &status, 0);
                    break;
                }
                ::usleep(500);
            }
            // Only a child ended by the signal counts: after cleaning up, the tool must end
            // through that same signal, not with an exit code, for WTERMSIG to match.
            stopped = WIFSIGNALED(status);
            if (stopped) {
                EXPECT_EQ(WTERMSIG(status), signal);
            }
        }
        // After five tries without a stopped write, the checks below would prove nothing, so the
        // test stops here.
        ASSERT_TRUE(stopped) << "the write always ended before it could be stopped";
        // Neither the half-written temporary file nor a partial out.bmp may remain after the
        // signal.
        EXPECT_FALSE(HoldsTemporary(folder.Path)) << signal;
        EXPECT_FALSE(std::filesystem::exists(output)) << signal;
    }
}

}  // namespace
