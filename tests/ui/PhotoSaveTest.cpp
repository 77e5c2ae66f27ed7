// The window's Save writes the opened photograph's information back: the same blocks as
// `run` writes, whatever was done to the picture meanwhile.
#include "MainWindowFixture.h"

#include "files/PictureFiles.h"
#include "files/RecoveryFolder.h"
#include "window/FrmPreferences.h"
#include "imageio/PhotoBlocks.h"
#include "support/PhotoFiles.h"

#include <QCheckBox>

namespace {

struct SaveCase {
    const char* Name;
    const char* From;
    // When From and To are equal the test triggers Save; otherwise it queues the chosen file and
    // triggers Save As.
    const char* To;  // Save As to this type; the same type saves in place
    int Orientation;
};

struct PhotoSave : MainWindowFixture, testing::WithParamInterface<SaveCase> {};

TEST_P(PhotoSave, KeepsEveryBlockAndChangesOnlyWhatMust)
{
    const SaveCase& c = GetParam();
    const std::string input = PathOf(QString("in.") + c.From);
    PhotoInformation written = photo::CameraInformation(true, c.Orientation, photo::WideGamutProfile(true));
    ASSERT_TRUE(photo::WritePhoto(input, photo::Gradient(24, 16), written));
    // The information is read back from the file before the window opens it, so the saved file is
    // compared with what was really on disk.
    const PhotoInformation opened = ReadPhotoInformationFile(input);

    Window.Start(QStringList{QString::fromStdString(input)});
    // Only a JPEG with an orientation other than 1 is turned on opening; the PNG case uses 1, so
    // it is never turned.
    const bool turned = std::string(c.From) == "jpg" && c.Orientation != 1;
    // ImageWidth holds the last column index, hence the added 1: 24 wide stays 24, or becomes 16
    // once turned.
    ASSERT_EQ(Window.State.ImageWidth + 1, turned ? 16 : 24);
    // One changed pixel and the cleared saved flag make a real edit that Save has to write.
    Window.State.ImagePixels(0, 0) = ColorQuad{255, 255, 255, 125};
    Window.State.ImageSaved = false;
    std::string output = input;
    if (std::string(c.From) != c.To) {
        output = PathOf(QString("out.") + c.To);
        // The queued choice answers the next file dialog, through the fixture's hook.
        Files.push_back(FileChoice{output, "out." + std::string(c.To)});
        Window.mnuSaveAs->trigger();
    } else {
        Window.mnuSave->trigger();
    }
    // The streamed text is only evaluated when the assertion fails, that is when there is a
    // message to show.
    ASSERT_TRUE(Messages.empty()) << Messages[0].first;
    ASSERT_TRUE(Window.State.ImageSaved);
    // The expected size follows the turn, the orientation becomes 1 once turned, and the last flag
    // is true only for JPEG saved as JPEG.
    photo::ExpectCarriedOver(opened, ReadPhotoInformationFile(output),
                             {turned ? 16 : 24, turned ? 24 : 16, turned ? 1 : c.Orientation,
                              std::string(c.From) == "jpg" && std::string(c.To) == "jpg"});
}

INSTANTIATE_TEST_SUITE_P(Photos, PhotoSave,
                         testing::Values(SaveCase{"JpegTurnedInPlace", "jpg", "jpg", 6},
                                         SaveCase{"PngInPlace", "png", "png", 1},
                                         SaveCase{"JpegAsPng", "jpg", "png", 6}),
                         [](const testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.Name); });

}  // namespace

namespace {

// Edit > Preferences: "Keep photo information when saving" on and "Remove the location when
// saving" off until changed; Save follows them, and the profile is written either way.
struct PhotoPreferences : MainWindowFixture {};

TEST_F(PhotoPreferences, SaveFollowsThemAndKeepsTheProfileAlways)
{
    Start();
    // Pending deferred deletions are carried out first, so findChild cannot return a dialog that
    // is waiting to be deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Window.findChild<QAction*>("mnuPreferences")->trigger();
    QApplication::processEvents();
    auto* dialog = Window.findChild<FrmPreferences*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->KeepPhotoInformation->text(), "Keep photo information when saving");
    EXPECT_EQ(dialog->RemoveLocation->text(), "Remove the location when saving");
    EXPECT_TRUE(dialog->KeepPhotoInformation->isChecked());
    EXPECT_FALSE(dialog->RemoveLocation->isChecked());
    dialog->RemoveLocation->setChecked(true);
    // Accepting the dialog turns location removal on before any photograph is saved.
    dialog->Accept();
    QApplication::processEvents();

    const std::string input = PathOf("trip.jpg");
    PhotoInformation written = photo::CameraInformation(false, 1, photo::WideGamutProfile());
    ASSERT_TRUE(photo::WritePhoto(input, photo::Gradient(24, 16), written));
    ASSERT_TRUE(OpenPictureFile(Window.State, input, "trip.jpg"));
    Files.push_back(FileChoice{PathOf("nowhere.jpg"), "nowhere.jpg"});
    Window.mnuSaveAs->trigger();
    ASSERT_TRUE(Messages.empty()) << Messages[0].first;
    ASSERT_TRUE(Window.State.ImageSaved);
    const PhotoInformation nowhere = ReadPhotoInformationFile(PathOf("nowhere.jpg"));
    const auto exif = ReadExifEntries(nowhere.Exif);
    ASSERT_TRUE(exif);
    // The location tag must be gone while the camera maker is kept.
    EXPECT_EQ(exif->Find(ExifDirectory::Main, 0x8825), nullptr);
    EXPECT_EQ(exif->Text(ExifDirectory::Main, 0x010F), "Pictacam");
    EXPECT_EQ(nowhere.Xmp.find("GPS"), std::string::npos);
    std::vector<int> datasets;
    for (const IptcRecord& r : ReadIptcRecords(nowhere.Iptc)) datasets.push_back(r.Dataset);
    // The IPTC records that are left keep their order.
    EXPECT_EQ(datasets, (std::vector<int>{80, 120, 116}));

    Window.findChild<QAction*>("mnuPreferences")->trigger();
    QApplication::processEvents();
    dialog = Window.findChild<FrmPreferences*>();
    ASSERT_NE(dialog, nullptr);
    // With photo information off, the PNG saved next must carry no EXIF or XMP, but the colour
    // profile is still written.
    dialog->KeepPhotoInformation->setChecked(false);
    dialog->Accept();
    QApplication::processEvents();
    Files.push_back(FileChoice{PathOf("bare.png"), "bare.png"});
    Window.mnuSaveAs->trigger();
    const PhotoInformation bare = ReadPhotoInformationFile(PathOf("bare.png"));
    EXPECT_TRUE(bare.Exif.empty() && bare.Xmp.empty());
    EXPECT_EQ(bare.Icc, written.Icc);
}

// A recovery copy keeps the information beside it; the recovered picture saves with it.
TEST(PhotoRecovery, TheInformationFileRoundTripsAndRefusesOtherBytes)
{
    PhotoInformation info;
    info.Exif = photo::CameraExif(true, 6, 24, 16);
    info.Xmp = photo::CameraXmp(6, 24, 16);
    info.Iptc = photo::CameraIptc();
    info.Icc = photo::SrgbProfile();
    info.TurnedUpright = true;
    PhotoInformation read;
    ASSERT_TRUE(DecodeRecoveryInformation(EncodeRecoveryInformation(info), read));
    EXPECT_EQ(read.Exif, info.Exif);
    EXPECT_EQ(read.Xmp, info.Xmp);
    EXPECT_EQ(read.Iptc, info.Iptc);
    EXPECT_EQ(read.Icc, info.Icc);
    EXPECT_TRUE(read.TurnedUpright);
    std::string cut = EncodeRecoveryInformation(info);
    // Dropping one byte from the end must make decoding fail.
    cut.pop_back();
    EXPECT_FALSE(DecodeRecoveryInformation(cut, read));
    // Bytes that were never encoded are refused as well.
    EXPECT_FALSE(DecodeRecoveryInformation("not this", read));
}

}  // namespace
