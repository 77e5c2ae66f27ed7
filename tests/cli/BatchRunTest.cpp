/*
 * Runs the filter tool's batch mode on pictures written into a fresh temporary folder. Each test
 * reads the outputs back with Qt and checks the error text and the exit code. Most use the Invert
 * program, which maps each channel c to 255 - c, so any output pixel shows that the filter ran.
 * Exit code 0 means all pictures done, 1 means some failed, and 2 means wrong usage with nothing
 * written.
 */
#include "cli/ToolRunner.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string Invert = std::string(PICTAVO_SOURCE_DIR) + "/resources/Filters/Invert.fil";
const std::string Noise = std::string(PICTAVO_SOURCE_DIR) + "/resources/Filters/Noise.fil";

// A folder of small pictures and the out folder of a batch run over them.
struct BatchRun : ::testing::Test {
    TempFolder Folder;
    std::string File(const std::string& name) const { return Folder.Path + "/" + name; }
    std::string Out(const std::string& name) const { return Folder.Path + "/out/" + name; }

    // Qt chooses the encoder from the file's suffix, so a name with no extension is saved as PNG
    // explicitly.
    std::string Picture(const std::string& name, QRgb colour = qRgb(10, 20, 30), QSize size = {3, 2}) const
    {
        fs::create_directories(fs::path(File(name)).parent_path());
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const bool named = fs::path(name).has_extension();
        EXPECT_TRUE(image.save(QString::fromStdString(File(name)), named ? nullptr : "PNG"));
        return File(name);
    }
    // Prepends the run subcommand and runs the tool with the temporary folder as its working
    // folder.
    ToolResult Run(std::vector<std::string> args) const
    {
        args.insert(args.begin(), "run");
        return RunTool(args, Folder.Path);
    }
    static QImage Read(const std::string& path) { return QImage(QString::fromStdString(path)); }
    static std::string Magic(const std::string& path) { return ReadWhole(path).substr(0, 4); }
};

constexpr const char* PngMagic = "\x89PNG";
constexpr const char* JpegMagic = "\xFF\xD8\xFF";

TEST_F(BatchRun, EveryPictureKeepsItsNameAndFormat)
{
    // Inverting (10, 20, 30) gives (245, 235, 225); c.jpg is left out of the pixel check because
    // JPEG is lossy, and only its first bytes are checked.
    const std::vector<std::string> inputs{Picture("a.png"), Picture("b.bmp"), Picture("c.jpg"), Picture("d.png")};
    std::vector<std::string> args{Invert};
    args.insert(args.end(), inputs.begin(), inputs.end());
    args.insert(args.end(), {"--out-dir", Folder.Path + "/out"});
    const ToolResult result = Run(args);
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Err, "");  // no progress line when standard error is not a terminal
    EXPECT_EQ(Magic(Out("a.png")), PngMagic);
    EXPECT_EQ(Magic(Out("b.bmp")).substr(0, 2), "BM");
    EXPECT_EQ(Magic(Out("c.jpg")).substr(0, 3), JpegMagic);
    for (const char* name : {"a.png", "b.bmp", "d.png"}) {
        const QImage out = Read(Out(name));
        ASSERT_EQ(out.size(), QSize(3, 2)) << name;
        EXPECT_EQ(out.pixel(2, 1), qRgb(245, 235, 225)) << name;
    }
    EXPECT_EQ(Read(File("a.png")).pixel(0, 0), qRgb(10, 20, 30));  // the inputs stay as they were
}

// Two of four inputs fail, one not a picture and one absent. The run still writes both good ones,
// exits with 1 and names only the failures.
TEST_F(BatchRun, ABadPictureIsNamedAndTheOthersAreStillWritten)
{
    const std::string good1 = Picture("good1.png"), good2 = Picture("good2.png");
    Folder.Write("broken.png", "not a picture");
    const ToolResult result =
        Run({Invert, good1, File("broken.png"), File("missing.bmp"), good2, "--out-dir", Folder.Path + "/out"});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_NE(result.Err.find("broken.png"), std::string::npos) << result.Err;
    EXPECT_NE(result.Err.find("missing.bmp"), std::string::npos) << result.Err;
    EXPECT_NE(result.Err.find("2 of 4 pictures failed"), std::string::npos) << result.Err;
    EXPECT_EQ(result.Err.find("good"), std::string::npos) << result.Err;
    EXPECT_EQ(Read(Out("good1.png")).pixel(0, 0), qRgb(245, 235, 225));
    EXPECT_EQ(Read(Out("good2.png")).pixel(0, 0), qRgb(245, 235, 225));
    EXPECT_FALSE(fs::exists(Out("broken.png")));
    EXPECT_FALSE(fs::exists(Out("missing.bmp")));
}

TEST_F(BatchRun, ExistingOutputsAreKeptUnlessForced)
{
    const std::string kept = Picture("kept.png"), fresh = Picture("fresh.png");
    Folder.Write("out/kept.png", "the user's own file");
    const std::vector<std::string> args{Invert, kept, fresh, "--out-dir", Folder.Path + "/out"};

    // Without --force the existing output stays as it was and the run exits with 1, yet the other
    // picture is still written.
    const ToolResult refused = Run(args);
    EXPECT_EQ(refused.ExitCode, 1);
    EXPECT_NE(refused.Err.find("kept.png"), std::string::npos) << refused.Err;
    EXPECT_NE(refused.Err.find("--force"), std::string::npos) << refused.Err;
    EXPECT_EQ(ReadWhole(Out("kept.png")), "the user's own file");
    EXPECT_EQ(Read(Out("fresh.png")).pixel(0, 0), qRgb(245, 235, 225));

    std::vector<std::string> forced = args;
    forced.push_back("--force");
    const ToolResult overwritten = Run(forced);
    EXPECT_EQ(overwritten.ExitCode, 0) << overwritten.Err;
    EXPECT_EQ(Read(Out("kept.png")).pixel(0, 0), qRgb(245, 235, 225));
}

TEST_F(BatchRun, FormatReplacesEachExtensionAndEncoding)
{
    const std::string a = Picture("a.bmp"), b = Picture("b.jpg"), c = Picture("noextension");
    ASSERT_EQ(Run({Invert, a, b, "--out-dir", Folder.Path + "/out", "--format", "png"}).ExitCode, 0);
    EXPECT_EQ(Magic(Out("a.png")), PngMagic);
    EXPECT_EQ(Magic(Out("b.png")), PngMagic);
    EXPECT_FALSE(fs::exists(Out("a.bmp")));

    // Both the dot and the capitals of ".JPG" are kept in the new names, and a name with no
    // extension just gets it added.
    const ToolResult dotted = Run({Invert, a, c, "--format", ".JPG", "--out-dir", Folder.Path + "/out"});
    ASSERT_EQ(dotted.ExitCode, 0) << dotted.Err;
    EXPECT_EQ(Magic(Out("a.JPG")).substr(0, 3), JpegMagic);
    EXPECT_EQ(Magic(Out("noextension.JPG")).substr(0, 3), JpegMagic);
}

TEST_F(BatchRun, PicturesTheWriterCannotKeepInTheirFormatAskForFormat)
{
    // Portable pixmaps are read but not written (Save would write a bitmap under that name).
    const std::string pixmap = Picture("p.ppm"), other = Picture("other.png");
    const ToolResult kept = Run({Invert, pixmap, other, "--out-dir", Folder.Path + "/out"});
    EXPECT_EQ(kept.ExitCode, 1);
    EXPECT_NE(kept.Err.find("p.ppm"), std::string::npos) << kept.Err;
    EXPECT_NE(kept.Err.find("--format"), std::string::npos) << kept.Err;
    EXPECT_FALSE(fs::exists(Out("p.ppm")));
    EXPECT_TRUE(fs::exists(Out("other.png")));

    const ToolResult converted = Run({Invert, pixmap, "--out-dir", Folder.Path + "/out", "--format", "png"});
    EXPECT_EQ(converted.ExitCode, 0) << converted.Err;
    EXPECT_EQ(Read(Out("p.png")).pixel(0, 0), qRgb(245, 235, 225));
}

// Only the first same.png is written: black inverted to white. The second is reported by its full
// path.
TEST_F(BatchRun, TwoInputsOfOneNameDoNotOverwriteEachOther)
{
    const std::string first = Picture("x/same.png", qRgb(0, 0, 0)), second = Picture("y/same.png", qRgb(255, 255, 255));
    const ToolResult result = Run({Invert, first, second, "--out-dir", Folder.Path + "/out"});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_NE(result.Err.find(second), std::string::npos) << result.Err;
    EXPECT_EQ(Read(Out("same.png")).pixel(0, 0), qRgb(255, 255, 255));  // the first one's result
}

TEST_F(BatchRun, OptionsReachEveryPictureAsInASingleRun)
{
    const std::string a = Picture("a.png", qRgb(128, 128, 128), {40, 30});
    const std::string b = Picture("b.png", qRgb(128, 128, 128), {40, 30});
    // The single run takes --seed after the output path and the batch run before the inputs; with
    // the same seed every batch output must equal the single result. The nested out folder also
    // checks that missing folders are created.
    ASSERT_EQ(Run({Noise, a, File("single.png"), "--seed", "5"}).ExitCode, 0);
    const ToolResult batch = Run({Noise, "--seed", "5", a, b, "--out-dir", Folder.Path + "/deep/new/out"});
    ASSERT_EQ(batch.ExitCode, 0) << batch.Err;
    const QImage single = Read(File("single.png"));
    EXPECT_EQ(Read(Folder.Path + "/deep/new/out/a.png"), single);
    EXPECT_EQ(Read(Folder.Path + "/deep/new/out/b.png"), single);
    // Tells that the noise really changed pixels, so the equalities above are not just copies of
    // the input.
    EXPECT_NE(single, Read(a));
}

TEST_F(BatchRun, AProgramThatCannotBeReadStopsBeforeAnyPicture)
{
    const ToolResult result = Run({File("missing.fil"), Picture("a.png"), "--out-dir", Folder.Path + "/out"});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_NE(result.Err.find("missing.fil"), std::string::npos) << result.Err;
    EXPECT_FALSE(fs::exists(Out("a.png")));
}

TEST_F(BatchRun, ProgressLineOnlyOnATerminal)
{
    // script -q quiet, -e returning the child's exit status, -c running the command; its copy of
    // the terminal output lands in the typescript file.
    if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1) to make a terminal";
    const std::string a = Picture("a.png"), b = Picture("b.png");
    // script(1) runs the tool with a terminal for its output and copies what it printed.
    const std::string command = std::string(PICTAVO_FILTER_TOOL) + " run " + Invert + " " + a + " " + b +
                                " --out-dir " + Folder.Path + "/out";
    const std::string typescript = File("typescript");
    const int status = std::system(("script -qec " + ShellQuoted(command) + " " + ShellQuoted(typescript) +
                                    " </dev/null >/dev/null 2>&1").c_str());
    // WEXITSTATUS is only meaningful after WIFEXITED confirms a normal exit.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(ReadWhole(typescript).find("2 of 2 pictures done"), std::string::npos) << ReadWhole(typescript);
}

struct UsageCase {
    std::string Name;
    std::vector<std::string> Args;  // after the program; {DIR} is the out folder
};

// gtest prints a case by its name in test listings and failures.
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.Name; }

class BatchWrongUsage : public BatchRun, public ::testing::WithParamInterface<UsageCase> {};

// {IN} is replaced by a freshly written picture, rewriting the same in.png each time it appears,
// and {DIR} by the out folder. Every case must exit with 2 before that folder is made.
TEST_P(BatchWrongUsage, ExitsWithTwoAndWritesNothing)
{
    std::vector<std::string> args{Invert};
    for (const std::string& arg : GetParam().Args)
        args.push_back(arg == "{IN}" ? Picture("in.png") : arg == "{DIR}" ? Folder.Path + "/out" : arg);
    const ToolResult result = Run(args);
    EXPECT_EQ(result.ExitCode, 2) << result.Err;
    EXPECT_FALSE(fs::exists(Folder.Path + "/out"));
}

// The last argument names each instance after its case, so listings show, for example,
// BatchWrongUsage.ExitsWithTwoAndWritesNothing/BadSeed.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatchWrongUsage,
    ::testing::Values(UsageCase{"NoInput", {"--out-dir", "{DIR}"}}, UsageCase{"OutDirWithoutValue", {"{IN}", "--out-dir"}},
                      UsageCase{"EmptyOutDir", {"{IN}", "--out-dir", ""}},
                      UsageCase{"ForceWithoutOutDir", {"{IN}", "{IN}", "--force"}},
                      UsageCase{"FormatWithoutOutDir", {"{IN}", "{IN}", "--format", "png"}},
                      UsageCase{"EmptyFormat", {"{IN}", "--out-dir", "{DIR}", "--format", ""}},
                      UsageCase{"FormatWithAFolder", {"{IN}", "--out-dir", "{DIR}", "--format", "x/png"}},
                      UsageCase{"FormatNobodyKnows", {"{IN}", "--out-dir", "{DIR}", "--format", "xyz"}},
                      UsageCase{"BadSeed", {"{IN}", "--out-dir", "{DIR}", "--seed", "x"}}),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return info.param.Name; });

}  // namespace
