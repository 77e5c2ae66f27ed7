/*
 * Tests WriteFileReplacing, which puts new contents in place of a file through a dot-prefixed
 * temporary in the target's own folder. Each test gets a fresh TempFolder through the Replacing
 * fixture, and the write's error text is collected in Error. The tests cover five things. The
 * bytes land exactly and nothing else is left behind. A failed write (full disk, refused target)
 * leaves the old file and no temporary. The target keeps its mode, while a new file follows the
 * umask without the umask ever being changed. Links are written through. Temporaries are removed
 * by RemoveUnfinishedTemporaries, or at the next write once older than a day.
 */
#include "files/FileReplacing.h"
#include "support/SmallDisk.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Only the permission bits are returned: the 07777 mask drops the file-type bits, so a regular
// file at 0644 compares equal to 0644. EXPECT is used because ASSERT cannot return a value; on a
// failed stat the zeroed struct gives 0.
mode_t ModeOf(const fs::path& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// ASSERT only returns from SetMode itself, so a failed chmod is recorded but the calling test goes
// on.
void SetMode(const fs::path& path, mode_t mode) { ASSERT_EQ(::chmod(path.c_str(), mode), 0); }

// The umask of the process for one test, put back afterwards.
struct Umask {
    // umask returns the previous mask, which is kept in Old and put back by the destructor. That
    // undoes the change even when an assertion ends the test early.
    explicit Umask(mode_t mask) : Old(::umask(mask)) {}
    ~Umask() { ::umask(Old); }
    mode_t Old;
};

struct Replacing : ::testing::Test {
    TempFolder Folder;
    std::string Error;
    // Returns a string path because WriteFileReplacing and the Write helper take strings.
    std::string PathOf(const std::string& name) const { return (Folder / name).string(); }
    bool Write(const std::string& path, const std::string& content) { return WriteFileReplacing(path, content, Error); }
    // Lists every entry of the folder, hidden dot files included, sorted so that comparisons do
    // not depend on directory order. This is how the tests see a leftover temporary.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Folder.Path)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(Replacing, WritesTheBytesExactlyAndLeavesNothingElse)
{
    // The explicit length 14 keeps the CR LF and the embedded NUL (3 + 2 + 3 + 1 + 5 bytes), so a
    // write that translated line ends or stopped at NUL would fail.
    const std::string bytes("one\r\ntwo\0three", 14);
    ASSERT_TRUE(Write(PathOf("a.fil"), bytes)) << Error;
    EXPECT_EQ(ReadText(Folder / "a.fil"), bytes);
    ASSERT_TRUE(Write(PathOf("a.fil"), "")) << Error;
    EXPECT_EQ(ReadText(Folder / "a.fil"), "");
    // Only the target remains, so neither write left its temporary.
    EXPECT_EQ(Names(), std::vector<std::string>{"a.fil"});
}

TEST_F(Replacing, AFullDiskLeavesTheOldFileAsItWasAndNoLeftovers)
{
    SmallDisk disk;
    // SmallDisk may fail to mount on this machine; the test is then skipped with its reason rather
    // than failed.
    if (!disk.Mounted) GTEST_SKIP() << disk.Refusal;
    const std::string old = disk.File("old.png");
    ASSERT_TRUE(Write(old, "the old picture")) << Error;
    disk.Fill();

    // Fill leaves no room, so 20000 bytes cannot be written; the error carries the system's ENOSPC
    // text.
    EXPECT_FALSE(Write(old, std::string(20000, 'n')));
    EXPECT_NE(Error.find("No space left on device"), std::string::npos) << Error;
    EXPECT_EQ(ReadText(old), "the old picture");
    // Only the filler and the untouched target exist: the failed temporary was removed.
    EXPECT_EQ(disk.Names(), (std::vector<std::string>{"filler", "old.png"}));

    // With room again, the same write goes through.
    fs::remove(disk.File("filler"));
    EXPECT_TRUE(Write(old, std::string(20000, 'n'))) << Error;
    EXPECT_EQ(ReadText(old).size(), 20000u);
}

TEST_F(Replacing, TheTargetKeepsItsPermissions)
{
    // With umask 022 a new file would get 0644, so 0600, 0640, 0664 and 0755 can only survive if
    // the old file's mode is copied. For example, 0664 & ~022 = 0644.
    const Umask anyMask(022);
    for (const mode_t mode : {0600, 0640, 0664, 0755}) {
        SCOPED_TRACE(mode);
        const std::string path = PathOf("kept.fil");
        // Each round recreates the file and sets its mode again, so the rounds do not depend on
        // each other.
        Folder.Write("kept.fil", "old");
        SetMode(path, mode);
        ASSERT_TRUE(Write(path, "new")) << Error;
        EXPECT_EQ(ModeOf(path), mode);
        EXPECT_EQ(ReadText(path), "new");
    }
}

TEST_F(Replacing, ANewFileFollowsTheUmask)
{
    for (const mode_t mask : {022, 077, 002}) {
        SCOPED_TRACE(mask);
        const Umask set(mask);
        // The mask goes into the name in decimal: 022 gives "new18.fil". Each round therefore
        // makes a new file instead of replacing the last.
        const std::string path = PathOf("new" + std::to_string(mask) + ".fil");
        ASSERT_TRUE(Write(path, "new")) << Error;
        // For example, mask 077 gives 0666 & ~077 = 0600, and 002 gives 0664.
        EXPECT_EQ(ModeOf(path), 0666 & ~mask);
    }
}

// Another thread creating files while new files are written sees the umask as it is: the
// writer never changes it, not even for a moment.
TEST_F(Replacing, WritingANewFileLeavesTheUmaskAsItIsForOtherThreads)
{
    // Under 022 a file opened with 0666 gets 0644; any other mode means the umask was different at
    // that moment.
    const Umask set(022);
    std::atomic<bool> writing{true};
    std::vector<mode_t> wrongModes;
    std::thread creator([&] {
        // The loop runs while the writer works and at least 100 times. Names cycle through 50, and
        // O_EXCL skips a name that still exists.
        for (int i = 0; writing.load() || i < 100; ++i) {
            const std::string path = PathOf("other" + std::to_string(i % 50));
            const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
            if (fd < 0) continue;
            struct stat info {};
            if (::fstat(fd, &info) == 0 && (info.st_mode & 07777) != 0644) wrongModes.push_back(info.st_mode & 07777);
            ::close(fd);
            ::unlink(path.c_str());
        }
    });
    // 400 writes of new files give the creator many chances to overlap a write.
    for (int i = 0; i < 400; ++i) {
        const std::string path = PathOf("new" + std::to_string(i) + ".fil");
        EXPECT_TRUE(Write(path, "x")) << Error;
        fs::remove(path);
    }
    // The thread is joined before wrongModes is read, so the vector is never read while the thread
    // may still push to it.
    writing = false;
    creator.join();
    // The streamed message is only built when the expectation fails, that is when wrongModes is
    // not empty, so front() has an element. std::oct prints the mode as octal.
    EXPECT_TRUE(wrongModes.empty()) << wrongModes.size() << " files made meanwhile had mode " << std::oct
                                    << wrongModes.front();
}

// Mask is nullopt where the text holds no usable mask.
struct StatusCase {
    const char* Name;
    const char* Text;
    std::optional<unsigned> Mask;
};

class UmaskStatus : public testing::TestWithParam<StatusCase> {};

TEST_P(UmaskStatus, IsReadFromTheUmaskLine)
{
    EXPECT_EQ(UmaskInStatus(GetParam().Text), GetParam().Mask);
}

// The cases pin the parse rules. The value must be octal digits and fit in 07777, so 017777 fails.
// A missing newline after the last line is accepted. "Umask:" counts only at a line start. The
// last argument names each instance by its Name.
INSTANTIATE_TEST_SUITE_P(
    Replacing, UmaskStatus,
    testing::Values(StatusCase{"Usual", "Name:\tpictavo\nUmask:\t0022\nState:\tR (running)\n", 022u},
                    StatusCase{"Strict", "Umask:\t0077\n", 077u},
                    StatusCase{"None", "Umask:\t0000\n", 0u},
                    StatusCase{"LastLine", "Name:\tx\nUmask:\t0027", 027u},
                    StatusCase{"Missing", "Name:\tx\nState:\tR\n", std::nullopt},
                    StatusCase{"NotOctal", "Umask:\t0089\n", std::nullopt},
                    StatusCase{"Empty", "Umask:\t\n", std::nullopt},
                    StatusCase{"TooLarge", "Umask:\t017777\n", std::nullopt},
                    StatusCase{"OnlyAtALineStart", "XUmask:\t0022\n", std::nullopt}),
    [](const testing::TestParamInfo<StatusCase>& info) { return info.param.Name; });

TEST_F(Replacing, TheProcessUmaskIsReadWithoutChangingIt)
{
    const Umask set(027);
    EXPECT_EQ(CurrentUmask(), 027u);
    // umask(027) returns the mask in force, so getting 027 back shows CurrentUmask left it
    // unchanged. Setting 027 again keeps the Umask destructor's restore correct.
    EXPECT_EQ(::umask(027), 027u);
}

TEST_F(Replacing, ARefusedTargetIsLeftAsItWas)
{
    Folder.Write("locked.fil", "old");
    SetMode(Folder / "locked.fil", 0444);
    // A target without write permission is refused with a fixed message; its content and its 0444
    // mode stay.
    EXPECT_FALSE(Write(PathOf("locked.fil"), "new"));
    EXPECT_EQ(Error, "The file is read-only.");
    EXPECT_EQ(ReadText(Folder / "locked.fil"), "old");
    EXPECT_EQ(ModeOf(Folder / "locked.fil"), 0444);

    fs::create_directory(Folder / "folder.fil");
    EXPECT_FALSE(Write(PathOf("folder.fil"), "new"));
    EXPECT_EQ(Error, "It is a folder, not a file.");
    EXPECT_TRUE(fs::is_directory(Folder / "folder.fil"));

    // A missing parent folder gives the system's ENOENT text. Names shows that no temporary was
    // left in Folder for this or the earlier refusals.
    EXPECT_FALSE(Write(PathOf("missing/a.fil"), "new"));
    EXPECT_NE(Error.find("No such file or directory"), std::string::npos) << Error;
    EXPECT_EQ(Names(), (std::vector<std::string>{"folder.fil", "locked.fil"}));
}

TEST_F(Replacing, ASymbolicLinkIsWrittenThrough)
{
    fs::create_directory(Folder / "real");
    Folder.Write("real/target.fil", "old");
    SetMode(Folder / "real/target.fil", 0600);
    // The relative link resolves against its own folder, and chain.fil links to that link, giving
    // two levels.
    fs::create_symlink("real/target.fil", Folder / "relative.fil");
    fs::create_symlink(Folder / "relative.fil", Folder / "chain.fil");

    ASSERT_TRUE(Write(PathOf("chain.fil"), "through the chain")) << Error;
    EXPECT_TRUE(fs::is_symlink(Folder / "chain.fil"));
    EXPECT_TRUE(fs::is_symlink(Folder / "relative.fil"));
    EXPECT_EQ(ReadText(Folder / "real/target.fil"), "through the chain");
    // Both links stay links, and the final target receives the bytes and keeps its 0600.
    EXPECT_EQ(ModeOf(Folder / "real/target.fil"), 0600);

    // A link to a file that does not exist yet makes that file.
    fs::create_symlink("real/later.fil", Folder / "dangling.fil");
    ASSERT_TRUE(Write(PathOf("dangling.fil"), "made")) << Error;
    EXPECT_TRUE(fs::is_symlink(Folder / "dangling.fil"));
    EXPECT_EQ(ReadText(Folder / "real/later.fil"), "made");

    // A link to a read-only file is refused like the file itself.
    SetMode(Folder / "real/target.fil", 0400);
    EXPECT_FALSE(Write(PathOf("relative.fil"), "new"));
    EXPECT_EQ(ReadText(Folder / "real/target.fil"), "through the chain");

    fs::create_symlink("loop2.fil", Folder / "loop1.fil");
    fs::create_symlink("loop1.fil", Folder / "loop2.fil");
    // Two links naming each other can never resolve, so the write must fail rather than loop.
    EXPECT_FALSE(Write(PathOf("loop1.fil"), "new"));
}

}  // namespace

namespace {

// A stopped program calls RemoveUnfinishedTemporaries from its signal handler: the
// temporary file of a write still in progress goes, and the target is never touched.
TEST_F(Replacing, AStoppedWriteLeavesNoTemporaryFileBehind)
{
    Folder.Write("big.bmp", "old");
    std::vector<std::string> during, afterRemoval;
    // This overload takes the content from a callback through a PieceWriter; returning false from
    // the callback abandons the write.
    const bool written = WriteFileReplacing(
        PathOf("big.bmp"), 8,
        [&](const PieceWriter& write) {
            write("half");
            during = Names();
            RemoveUnfinishedTemporaries();
            afterRemoval = Names();
            return false;
        },
        Error);
    EXPECT_FALSE(written);
    // The target and the temporary. The temporary starts with '.', which sorts before 'b', so it
    // is during[0].
    ASSERT_EQ(during.size(), 2u);
    EXPECT_EQ(during[0].rfind(".big.bmp.pictavo-", 0), 0u) << during[0];
    // After RemoveUnfinishedTemporaries only the target is left, and the write then reports
    // failure.
    EXPECT_EQ(afterRemoval, std::vector<std::string>{"big.bmp"});
    EXPECT_EQ(ReadText(Folder / "big.bmp"), "old");
}

// Leftovers of writes killed before that could remove them: the writer's own, older than
// a day, go when it next writes into their folder; anything else stays.
TEST_F(Replacing, StaleTemporariesOfItsOwnNamingGoAtTheNextWriteThere)
{
    const auto now = fs::file_time_type::clock::now();
    const struct {
        const char* Name;
        std::chrono::hours Age;
        bool Stays;
    } files[] = {
        {".photo.jpg.pictavo-Ab3dE9", std::chrono::hours(25), false},
        {".photo.jpg.pictavo-x7Yz01", std::chrono::hours(23), true},  // may still be written
        {".bashrc.backup", std::chrono::hours(1000), true},
        {".notes.pictavo-abc", std::chrono::hours(1000), true},
        {"photo.jpg.pictavo-Ab3dE9", std::chrono::hours(1000), true},
    };
    for (const auto& file : files) {
        Folder.Write(file.Name, "x");
        // Modification times are set relative to now, so only the 25-hour file is past the one-day
        // age.
        fs::last_write_time(Folder / file.Name, now - file.Age);
    }
    // Any write into the folder sweeps it. Of the five files only the first is removed: the
    // 23-hour one is too young, and the others differ in name shape (no leading dot, or a
    // three-character suffix).
    ASSERT_TRUE(Write(PathOf("new.bmp"), "new")) << Error;
    for (const auto& file : files) EXPECT_EQ(fs::exists(Folder / file.Name), file.Stays) << file.Name;
}

}  // namespace
