// The recovery copies offered at start, read from a folder anyone could have filled: a
// description that is a device, a pipe or a huge file never stops the start, a picture
// without its description is still offered, a description whose name and path disagree
// never lets Save write a file the user was not shown, and many copies hold no descriptors.
#include "files/RecoveryOffer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include <sys/resource.h>
#include <sys/stat.h>
#include <utime.h>

namespace {

namespace fs = std::filesystem;

// The start of a PNG of 30 x 20 pixels: all the offer reads of a picture.
std::string PngHeader()
{
    const unsigned char bytes[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                   0,    0,   0,   30,  0,    0,    0,    20,   8, 2, 0, 0,  0};
    // The explicit length keeps the zero bytes in the array, which would otherwise end the string.
    // The result is 29 bytes (16 + 13), the size RecoverySizeText reports later.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

std::string Description(const std::string& name, const std::string& path)
{
    // Only the name and the path vary; the other fields stay the same for every copy the tests
    // describe.
    return DescribeRecoveryCopy(RecoveryCopy{"", name, path, "png", "2026-12-13 09:41"});
}

struct Folder {
    TempFolder Temp;
    std::string Path() const { return Temp.string(); }
    // An empty extension gives the bare id as a file name, as the link target in
    // DescriptionLinkedToAFile uses.
    std::string Of(const std::string& id, const char* extension) const { return (Temp / (id + extension)).string(); }
    void Picture(const std::string& id) const { Temp.Write(id + ".png", PngHeader()); }
    void Describe(const std::string& id, const std::string& text) const { Temp.Write(id + ".txt", text); }
};

// One hostile (or plain) copy called "pictavo-7-7", what running Pictavos hold meanwhile, and
// what is offered of it.
struct EntryCase {
    const char* Name;
    // Builds the folder's contents and may add claims to the vector, which the test keeps alive
    // until the offer has been read.
    std::function<void(const Folder&, std::vector<std::unique_ptr<RecoveryClaim>>&)> Make;
    bool Offered;
    std::string ShownName;  // "" when not offered
    bool Described;
    bool SavesToItsPath;
};

const std::string Id = "pictavo-7-7";

class HostileRecoveryEntries : public testing::TestWithParam<EntryCase> {};

TEST_P(HostileRecoveryEntries, AreOfferedOrLeftWithoutHangingOrReadingWithoutBound)
{
    const EntryCase& c = GetParam();
    Folder folder;
    // Declared before the offer is read, so any claim a case makes is still held during
    // OfferableRecoveryCopies.
    std::vector<std::unique_ptr<RecoveryClaim>> running;
    c.Make(folder, running);
    // The own id differs from Id, so the case's copy is not left out as this program's own.
    const std::vector<RecoveryEntry> offered = OfferableRecoveryCopies(folder.Path(), "pictavo-1-1");
    if (!c.Offered) {
        EXPECT_TRUE(offered.empty());
        return;
    }
    ASSERT_EQ(offered.size(), 1u);
    const RecoveryEntry& entry = offered[0];
    EXPECT_EQ(entry.Copy.Id, Id);
    EXPECT_EQ(entry.Copy.Name, c.ShownName);
    EXPECT_EQ(entry.Described, c.Described);
    EXPECT_FALSE(entry.Copy.Time.empty());
    // The size comes from the picture header, read from the picture file.
    EXPECT_EQ(entry.Columns, 30);
    EXPECT_EQ(entry.Rows, 20);
    // A save path is given back only for a description whose path passes; otherwise the result is
    // an empty string.
    EXPECT_EQ(RecoveredSavePath(entry.Copy), c.SavesToItsPath ? entry.Copy.Path : std::string());
    // Without a usable description there is no path to save to.
    if (!entry.Described) EXPECT_EQ(entry.Copy.Path, "");
}

const std::string Elsewhere = "/home/someone/Pictures/";

INSTANTIATE_TEST_SUITE_P(
    Recovery, HostileRecoveryEntries,
    testing::Values(
        EntryCase{"PlainCopy",
                  [](const Folder& f, auto&) {
                      f.Picture(Id);
                      f.Describe(Id, Description("holiday.jpg", Elsewhere + "holiday.jpg"));
                  },
                  true, "holiday.jpg", true, true},
        EntryCase{"DescriptionLinkedToDevZero",
                  [](const Folder& f, auto&) {
                      f.Picture(Id);
                      // The description is a link to an endless device. It must be skipped without
                      // reading, and the picture is offered as "Untitled".
                      fs::create_symlink("/dev/zero", f.Of(Id, ".txt"));
                  },
                  true, "Untitled", false, false},
        EntryCase{"DescriptionIsAPipe",
                  [](const Folder& f, auto&) {
                      f.Picture(Id);
                      ASSERT_EQ(::mkfifo(f.Of(Id, ".txt").c_str(), 0600), 0);
                  },
                  true, "Untitled", false, false},
        EntryCase{"DescriptionLinkedToAFile",
                  [](const Folder& f, auto&) {
                      f.Picture(Id);
                      f.Describe("elsewhere", Description("holiday.jpg", Elsewhere + "holiday.jpg"));
                      // Even a valid description is ignored when reached through a link.
                      fs::create_symlink(f.Of("elsewhere", ""), f.Of(Id, ".txt"));
                  },
                  true, "Untitled", false, false},
        EntryCase{"DescriptionOfAMegabyte",
                  [](const Folder& f, auto&) {
                      f.Picture(Id);
                      // A valid description followed by 1 MiB of filler is rejected whole, not
                      // read in part.
                      f.Describe(Id, Description("holiday.jpg", Elsewhere + "holiday.jpg") +
                                         std::string(1 << 20, 'x'));
                  },
                  true, "Untitled", false, false},
        EntryCase{"DescriptionMissing", [](const Folder& f, auto&) { f.Picture(Id); }, true, "Untitled", false, false},
        EntryCase{"NameIsNotThePathsFileName",
                  [](const Folder& f, auto&) {
                      f.Picture(Id);
                      // The name is shown, but a path whose file name differs from it gives no
                      // save path.
                      f.Describe(Id, Description("holiday.jpg", Elsewhere + "thesis.png"));
                  },
                  true, "holiday.jpg", true, false},
        EntryCase{"PathIsNotWhole",
                  [](const Folder& f, auto&) {
                      f.Picture(Id);
                      // A path that is not absolute gives no save path either.
                      f.Describe(Id, Description("holiday.jpg", "holiday.jpg"));
                  },
                  true, "holiday.jpg", true, false},
        EntryCase{"PictureLinkedToDevZero",
                  [](const Folder& f, auto&) {
                      // Without a readable regular picture the copy is not offered at all,
                      // whatever its description says.
                      fs::create_symlink("/dev/zero", f.Of(Id, ".png"));
                      f.Describe(Id, Description("holiday.jpg", Elsewhere + "holiday.jpg"));
                  },
                  false, "", false, false},
        EntryCase{"PictureIsAPipe",
                  [](const Folder& f, auto&) {
                      ASSERT_EQ(::mkfifo(f.Of(Id, ".png").c_str(), 0600), 0);
                      f.Describe(Id, Description("holiday.jpg", Elsewhere + "holiday.jpg"));
                  },
                  false, "", false, false},
        EntryCase{"PictureIsAFolder",
                  [](const Folder& f, auto&) {
                      fs::create_directory(f.Of(Id, ".png"));
                      f.Describe(Id, Description("holiday.jpg", Elsewhere + "holiday.jpg"));
                  },
                  false, "", false, false},
        EntryCase{"HeldByARunningPictavo",
                  [](const Folder& f, auto& running) {
                      f.Picture(Id);
                      f.Describe(Id, Description("holiday.jpg", Elsewhere + "holiday.jpg"));
                      running.push_back(std::make_unique<RecoveryClaim>());
                      // The claim is kept in running, so it still holds when the offer is read.
                      ASSERT_TRUE(running.back()->Claim(f.Path(), Id));
                  },
                  false, "", false, false},
        EntryCase{"NotAnIdOfThisProgram",
                  [](const Folder& f, auto&) {
                      // A name outside the program's id form is never offered.
                      f.Picture("Holiday Copy");
                      f.Describe("Holiday Copy", Description("holiday.jpg", Elsewhere + "holiday.jpg"));
                  },
                  false, "", false, false}),
    [](const testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.Name); });

TEST(RecoveryOffer, ACopyWithoutDescriptionIsUntitledAtItsPicturesTime)
{
    Folder folder;
    folder.Picture(Id);
    const std::time_t when = 1765618860;  // a moment in December 2025
    const utimbuf times{when, when};
    // utime sets both times. A copy without a description takes its Time from the picture's
    // modification time, formatted by RecoveryTimeText.
    ASSERT_EQ(::utime(folder.Of(Id, ".png").c_str(), &times), 0);
    // An empty own id excludes nothing.
    const std::vector<RecoveryEntry> offered = OfferableRecoveryCopies(folder.Path(), "");
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].Copy.Name, "Untitled");
    EXPECT_EQ(offered[0].Copy.Time, RecoveryTimeText(when));
    EXPECT_EQ(RecoverySizeText(offered[0]), "30 x 20 pixels, 29 bytes");
}

TEST(RecoveryOffer, ThisProgramsOwnCopyIsNeverOffered)
{
    Folder folder;
    folder.Picture("pictavo-1-1");
    folder.Describe("pictavo-1-1", Description("a.png", Elsewhere + "a.png"));
    // The own id is left out even when fully described.
    EXPECT_TRUE(OfferableRecoveryCopies(folder.Path(), "pictavo-1-1").empty());
}

// The descriptors this process has open now.
size_t OpenDescriptors()
{
    size_t count = 0;
    // The iterator's own descriptor is counted in both calls, so it cancels out in the comparison.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

TEST(RecoveryOffer, ThousandsOfCopiesAreAllOfferedNewestFirstWithoutHoldingADescriptorEach)
{
    Folder folder;
    constexpr int Copies = 1500;
    for (int i = 0; i < Copies; ++i) {
        const std::string id = "pictavo-" + std::to_string(i) + "-1";
        folder.Picture(id);
        folder.Describe(id, Description("p" + std::to_string(i) + ".png", Elsewhere + "p" + std::to_string(i) + ".png"));
        // Each copy is one second newer than the one before, so the order is fixed and p1499 is
        // the newest.
        const utimbuf times{1765618860 + i, 1765618860 + i};
        ASSERT_EQ(::utime(folder.Of(id, ".png").c_str(), &times), 0);
    }
    // Fewer descriptors than copies: listing them all must still work.
    rlimit kept{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &kept), 0);
    const size_t before = OpenDescriptors();
    rlimit few = kept;
    // At most 64 descriptors above those open now, far fewer than the 3000 files, so keeping one
    // open per copy would run out. min never raises the limit.
    few.rlim_cur = std::min<rlim_t>(kept.rlim_cur, before + 64);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
    const std::vector<RecoveryEntry> offered = OfferableRecoveryCopies(folder.Path(), "");
    const size_t after = OpenDescriptors();
    // The limit is restored before any ASSERT below can end the test early.
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &kept), 0);
    ASSERT_EQ(offered.size(), size_t(Copies));
    EXPECT_EQ(offered.front().Copy.Name, "p1499.png");
    EXPECT_EQ(offered.back().Copy.Name, "p0.png");
    // The same count before and after shows that no descriptor was left open.
    EXPECT_EQ(after, before);
}

TEST(RecoveryOffer, DiscardRemovesACopyNobodyHoldsAndLeavesOneARunningPictavoHolds)
{
    Folder folder;
    for (const char* id : {"pictavo-1-1", "pictavo-2-2"}) {
        folder.Picture(id);
        folder.Describe(id, Description("a.png", Elsewhere + "a.png"));
    }
    RecoveryClaim running;
    ASSERT_TRUE(running.Claim(folder.Path(), "pictavo-2-2"));
    EXPECT_TRUE(DiscardRecoveryCopy(folder.Path(), "pictavo-1-1"));
    // A copy held by a running claim is refused, and both of its files stay.
    EXPECT_FALSE(DiscardRecoveryCopy(folder.Path(), "pictavo-2-2"));
    EXPECT_FALSE(fs::exists(folder.Of("pictavo-1-1", ".png")));
    EXPECT_FALSE(fs::exists(folder.Of("pictavo-1-1", ".txt")));
    EXPECT_TRUE(fs::exists(folder.Of("pictavo-2-2", ".png")));
    EXPECT_TRUE(fs::exists(folder.Of("pictavo-2-2", ".txt")));
}

TEST(RecoveryOffer, SizesAreWrittenInTheLargestUnitUnderWhichTheyFit)
{
    RecoveryEntry entry;
    entry.Bytes = 1000;
    // Under 1024 the size stays in bytes, and with no pixel size there is no pixels part.
    EXPECT_EQ(RecoverySizeText(entry), "1000 bytes");
    entry.Bytes = 1536;
    // 1536 / 1024 = 1.5 exactly.
    EXPECT_EQ(RecoverySizeText(entry), "1.5 KB");
    entry.Bytes = 1280;  // 1.25 KB: the half goes to the even tenth
    EXPECT_EQ(RecoverySizeText(entry), "1.2 KB");
    entry.Bytes = 5 * 1024 * 1024;
    entry.Columns = 4000;
    entry.Rows = 3000;
    // 5 MiB is 5.0 MB. With columns and rows set, the pixel size comes first.
    EXPECT_EQ(RecoverySizeText(entry), "4000 x 3000 pixels, 5.0 MB");
}

}  // namespace
