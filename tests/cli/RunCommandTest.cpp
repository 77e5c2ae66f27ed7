/*
 * Runs the pictavo-filter tool's run subcommand end to end and checks its exit code, its standard
 * error and the pictures it writes. Each test writes pictures and programs into a temporary
 * folder, then starts the tool as a separate process through RunTool. The RunCommand fixture
 * supplies that folder, builds pictures from pixel rows and puts "run" in front of every argument
 * list. Tests of other subcommands, or of a copied tool, call RunTool or RunToolAt directly. Exit
 * 0 means success, 1 a file or program that cannot be read or run, and 2 wrong usage. Two tests
 * change the environment and working directory for the whole process and restore them before they
 * end.
 */
#include "cli/ToolRunner.h"
#include "files/ProgramText.h"
#include "filters/FilterTestSupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// Filter programs kept under the source tree's resources folder; PICTAVO_SOURCE_DIR is a macro
// supplied to the build, so the tests run those files themselves rather than copies.
const std::string Filters = std::string(PICTAVO_SOURCE_DIR) + "/resources/Filters/";

// Each test gets a fresh TempFolder. Every picture, program and output lives in it, and it is also
// the scratch folder where RunTool keeps the tool's captured output and error streams.
struct RunCommand : ::testing::Test {
    TempFolder Folder;
    std::string File(const std::string& name) const { return Folder.Path + "/" + name; }
    // The picture's width comes from the first row and its height from the row count, so rows must
    // be non-empty and all the same length. The extension of name picks the format Qt saves in. A
    // failed save is recorded as a test failure, but the path is still returned.
    std::string Picture(const std::string& name, const std::vector<std::vector<QRgb>>& rowsFromTop) const
    {
        QImage image(static_cast<int>(rowsFromTop[0].size()), static_cast<int>(rowsFromTop.size()),
                     QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, rowsFromTop[y][x]);
        EXPECT_TRUE(image.save(QString::fromStdString(File(name))));
        return File(name);
    }
    // Writes the text exactly as given, CR LF included, so small programs can be written inline in
    // a test.
    std::string Fil(const std::string& name, const std::string& text) const
    {
        Folder.Write(name, text);
        return File(name);
    }
    // Every call starts the tool afresh, with the fixture's folder as scratch and standard input
    // taken from /dev/null by RunTool's default.
    ToolResult Run(const std::vector<std::string>& args) const
    {
        std::vector<std::string> all{"run"};
        all.insert(all.end(), args.begin(), args.end());
        return RunTool(all, Folder.Path);
    }
    // A missing or unreadable file gives a null image, so a comparison against it fails instead of
    // matching.
    static QImage Read(const std::string& path) { return QImage(QString::fromStdString(path)); }
};

// Each channel becomes 255 minus itself: (10,20,30) turns into (245,235,225), and black and white
// swap. The input is PNG and the output BMP, so both formats pass through the tool's reading and
// writing.
TEST_F(RunCommand, InvertsAPictureReadAndWrittenAsTheWindowDoes)
{
    const std::string input = Picture("in.png", {{qRgb(10, 20, 30), qRgb(200, 100, 0)}, {qRgb(0, 0, 0), qRgb(255, 255, 255)}});
    const ToolResult result = Run({Filters + "Invert.fil", input, File("out.bmp")});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Err, "");
    const QImage out = Read(File("out.bmp"));
    ASSERT_EQ(out.size(), QSize(2, 2));
    EXPECT_EQ(out.pixel(0, 0), qRgb(245, 235, 225));
    EXPECT_EQ(out.pixel(1, 0), qRgb(55, 155, 255));
    EXPECT_EQ(out.pixel(0, 1), qRgb(255, 255, 255));
    EXPECT_EQ(out.pixel(1, 1), qRgb(0, 0, 0));
}

// Copying r01 into red gives 125 on every pixel. Copying r20 into green gives the row counted from
// the bottom: in three rows the top reads 2 and the bottom 0. Blue is never set and keeps the
// input's 1.
TEST_F(RunCommand, PixelsHaveAlpha125AndTheTopRowIsTheHighest)
{
    const std::string input = Picture("in.bmp", {{qRgb(1, 1, 1)}, {qRgb(1, 1, 1)}, {qRgb(1, 1, 1)}});
    const std::string program = Fil("p.fil", "\"mov\",\"r2\",\"r01\"\r\n\"mov\",\"r3\",\"r20\"\r\n");
    ASSERT_EQ(Run({program, input, File("out.png")}).ExitCode, 0);
    const QImage out = Read(File("out.png"));
    EXPECT_EQ(out.pixel(0, 0), qRgb(125, 2, 1));
    EXPECT_EQ(out.pixel(0, 2), qRgb(125, 0, 1));
}

// The program sets red to 0 everywhere, and the mask decides how much of that change each pixel
// takes. Mask red 255 gives the full change (0), mask red 0 leaves the input (200), and 128 gives
// about half (100).
TEST_F(RunCommand, MaskWeighsByItsRedChannelStretchedToThePicture)
{
    const std::string input = Picture("in.png", {{qRgb(200, 0, 0), qRgb(200, 0, 0), qRgb(200, 0, 0), qRgb(200, 0, 0),
                                                  qRgb(200, 0, 0)}});
    // Three mask columns over five picture columns: 0, 0, 1, 2, 2 by nearest lookup.
    const std::string mask = Picture("mask.png", {{qRgb(255, 0, 0), qRgb(128, 255, 255), qRgb(0, 255, 255)},
                                                  {qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 0)}});
    const std::string program = Fil("p.fil", "\"mov\",\"r2\",\"0\"\r\n");
    const ToolResult result = Run({program, input, File("out.png"), "--mask", mask});
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    const QImage out = Read(File("out.png"));
    std::vector<int> reds;
    for (int x = 0; x < 5; ++x) reds.push_back(qRed(out.pixel(x, 0)));
    // A picture one row high takes the mask's first row, as Load Selection Mask lays it.
    EXPECT_EQ(reds, (std::vector<int>{0, 0, 100, 200, 200}));

    // With two picture rows over two mask rows, each row takes its own mask row. The top row
    // repeats the first pattern, and the bottom row, under an all-zero mask row, stays at 200.
    const std::string tall = Picture("tall.png", {{qRgb(200, 0, 0), qRgb(200, 0, 0), qRgb(200, 0, 0), qRgb(200, 0, 0),
                                                   qRgb(200, 0, 0)},
                                                  {qRgb(200, 0, 0), qRgb(200, 0, 0), qRgb(200, 0, 0), qRgb(200, 0, 0),
                                                   qRgb(200, 0, 0)}});
    ASSERT_EQ(Run({program, tall, File("out2.png"), "--mask", mask}).ExitCode, 0);
    const QImage out2 = Read(File("out2.png"));
    reds.clear();
    for (int x = 0; x < 5; ++x) reds.push_back(qRed(out2.pixel(x, 0)));
    EXPECT_EQ(reds, (std::vector<int>{0, 0, 100, 200, 200}));  // 128 / 255 leaves 99.6 of 200
    EXPECT_EQ(qRed(out2.pixel(0, 1)), 200);
}

// A 30 by 20 mid-grey picture gives the noise 600 pixels to work on. Two runs with seed 5 must
// match byte for byte, seed 6 must differ, and the noise must change the input.
TEST_F(RunCommand, SeedMakesTheRandomNumbersReproducible)
{
    std::vector<std::vector<QRgb>> rows(20, std::vector<QRgb>(30, qRgb(128, 128, 128)));
    const std::string input = Picture("in.png", rows);
    for (const char* name : {"a.png", "b.png"})
        ASSERT_EQ(Run({Filters + "Noise.fil", input, File(name), "--seed", "5"}).ExitCode, 0);
    ASSERT_EQ(Run({Filters + "Noise.fil", input, File("c.png"), "--seed", "6"}).ExitCode, 0);
    EXPECT_EQ(Read(File("a.png")), Read(File("b.png")));
    EXPECT_NE(Read(File("a.png")), Read(File("c.png")));
    EXPECT_NE(Read(File("a.png")), Read(input));
}

TEST_F(RunCommand, ColoursFromTheCommandLineReachTheRegisters)
{
    const std::string input = Picture("in.png", {{qRgb(0, 0, 0)}});
    // Tint run on a black pixel with the given primary colour; the expected pixel depends only on
    // that program and that colour.
    ASSERT_EQ(Run({Filters + "Tint.fil", input, File("tint.png"), "--primary", "255,255,0,30"}).ExitCode, 0);
    EXPECT_EQ(Read(File("tint.png")).pixel(0, 0), qRgb(85, 0, 10));

    // The program copies r16 into red, r12 into green and r15 into blue. The given run traces them
    // in A,R,G,B order: secondary 7,10,20,30 and primary 0,40,0,0 give (10,40,7). So r16 holds the
    // secondary's R, r12 the primary's R and r15 the secondary's A. The default run's (255,0,0)
    // therefore shows a default secondary with R 255 and A 0.
    const std::string program = Fil("p.fil", "\"mov\",\"r2\",\"r16\"\r\n\"mov\",\"r3\",\"r12\"\r\n\"mov\",\"r4\",\"r15\"\r\n");
    ASSERT_EQ(Run({program, input, File("default.png")}).ExitCode, 0);
    EXPECT_EQ(Read(File("default.png")).pixel(0, 0), qRgb(255, 0, 0));  // white secondary, black primary
    ASSERT_EQ(Run({program, input, File("given.png"), "--secondary", "7,10,20,30", "--primary", "0,40,0,0"}).ExitCode, 0);
    EXPECT_EQ(Read(File("given.png")).pixel(0, 0), qRgb(10, 40, 7));
}

// A copy of Brighten whose default is edited to 25 must produce exactly the same picture as the
// shipped Brighten given --set AMOUNT=25.
TEST_F(RunCommand, SetGivesParametersTheirValuesAsEditedDefaultsWould)
{
    const std::string input = Picture("in.png", {{qRgb(10, 20, 30), qRgb(100, 200, 250)}});
    // Brighten by 25 from the command line, and a copy whose default is 25.
    std::string edited = ReadWhole(Filters + "Brighten.fil");
    // 13 is the length of "\"40\",\"Amount\"" with its quotes. If that text is absent, find
    // returns npos and replace throws, which fails the test.
    edited.replace(edited.find("\"40\",\"Amount\""), 13, "\"25\",\"Amount\"");
    ASSERT_EQ(Run({Fil("edited.fil", edited), input, File("edited.png")}).ExitCode, 0);
    // The uppercase AMOUNT still reaches the parameter named Amount, so names are matched
    // regardless of case.
    const ToolResult set = Run({Filters + "Brighten.fil", input, File("set.png"), "--set", "AMOUNT=25"});
    ASSERT_EQ(set.ExitCode, 0) << set.Err;
    EXPECT_EQ(Read(File("set.png")), Read(File("edited.png")));
    // (10,20,30) brightened by 25 gives (35,45,55). The default 40 gives (50,60,70), as the run
    // below shows.
    EXPECT_EQ(Read(File("set.png")).pixel(0, 0), qRgb(35, 45, 55));
    // Not given: the default.
    ASSERT_EQ(Run({Filters + "Brighten.fil", input, File("default.png")}).ExitCode, 0);
    EXPECT_EQ(Read(File("default.png")).pixel(0, 0), qRgb(50, 60, 70));
}

// Each case is a bad --set and must exit 2 with a message naming the parameter and its range, both
// taken from the program. Invert has no parameters, so it says it has none. The --out-dir case is
// refused the same way.
TEST_F(RunCommand, WrongSettingsExitWithTwoNamingTheParameterAndItsRange)
{
    const std::string input = Picture("in.png", {{qRgb(10, 20, 30)}});
    const std::string brighten = Filters + "Brighten.fil", out = File("out.png");
    struct Case {
        std::vector<std::string> Args;
        const char* Says;
    };
    const Case cases[] = {
        {{brighten, input, out, "--set", "amount=256"}, "parameter Amount (0 to 255) cannot be 256"},
        {{brighten, input, out, "--set", "amount=-1"}, "(0 to 255)"},
        {{brighten, input, out, "--set", "amount=lots"}, "parameter Amount (0 to 255) takes a number"},
        {{brighten, input, out, "--set", "level=3"}, "no parameter \"level\"; its parameters: Amount (0 to 255)"},
        {{Filters + "Invert.fil", input, out, "--set", "amount=3"}, "no parameter \"amount\": it has none"},
        {{brighten, input, out, "--set", "amount"}, "usage:"},
        {{brighten, input, out, "--set", "=3"}, "usage:"},
        {{brighten, input, "--out-dir", File("dir"), "--set", "amount=300"}, "cannot be 300"},
    };
    for (const Case& c : cases) {
        const ToolResult result = Run(c.Args);
        EXPECT_EQ(result.ExitCode, 2) << ::testing::PrintToString(c.Args);
        EXPECT_NE(result.Err.find(c.Says), std::string::npos) << result.Err;
    }
    // Out is never created, because every refused setting ends the run before a picture is written
    // there.
    EXPECT_FALSE(std::filesystem::exists(out));
}

// The tool here lies in a folder that can be written, as the window's beside it does: both
// keep every filter there and leave the user's library alone (where the folder cannot be
// written, both take the user's library; FilterNamesTest checks that rule).
TEST_F(RunCommand, ABareNameIsAFilterOfTheLibraryTheWindowUsesUnlessAFileHasIt)
{
    const std::string input = Picture("in.png", {{qRgb(10, 20, 30)}});
    const std::string data = File("data");
    std::filesystem::create_directories(data + "/Pictavo/Filters");
    // The variable is process-wide, and the tool inherits it through std::system, so its earlier
    // value is kept here and restored at the end.
    const char* kept = std::getenv("XDG_DATA_HOME");
    const std::string before = kept ? kept : "";
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    const auto red = [&](const std::string& program) {
        const ToolResult result = Run({program, input, File("out.png")});
        EXPECT_EQ(result.ExitCode, 0) << result.Err;
        return qRed(Read(File("out.png")).pixel(0, 0));
    };
    // Before any library file exists, the bare name finds the shipped Invert: 255 minus 10 gives
    // 245.
    EXPECT_EQ(red("Invert"), 245);  // shipped
    // Filters written into the library are passed over by this tool. A same-named Invert still
    // gives 245, and Redder is not found at all (exit 1).
    Folder.Write("data/Pictavo/Filters/Invert.fil", "\"mov\",\"r2\",\"7\"\r\n");
    Folder.Write("data/Pictavo/Filters/Redder.fil", "\"mov\",\"r2\",\"250\"\r\n");
    EXPECT_EQ(red("Invert"), 245);
    const ToolResult redder = Run({"Redder", input, File("redder.png")});
    EXPECT_EQ(redder.ExitCode, 1);
    EXPECT_NE(redder.Err.find("cannot read the program Redder"), std::string::npos) << redder.Err;
    // A file of that name where the tool runs is the program itself.
    const std::filesystem::path here = std::filesystem::current_path();
    Folder.Write("Invert", "\"mov\",\"r2\",\"99\"\r\n");
    // The shell that std::system starts inherits this working directory. There, a plain file named
    // Invert holds a program that writes 99 into red, and it wins over the shipped filter.
    std::filesystem::current_path(Folder.Path);
    EXPECT_EQ(red("Invert"), 99);
    std::filesystem::current_path(here);
    // Both the environment and the working directory are put back so later tests see them
    // unchanged.
    if (kept) ::setenv("XDG_DATA_HOME", before.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
}

TEST_F(RunCommand, OnlyARegularFileNamedLikeAFilterIsTheProgramAndAPipeIsNeverWaitedFor)
{
    const std::string input = Picture("in.png", {{qRgb(10, 20, 30)}});
    // A folder named Invert in the working directory is not a regular file, so the bare name must
    // still reach the shipped filter.
    std::filesystem::create_directory(File("Invert"));
    // A FIFO with nothing writing to it. The run must end with exit 1 rather than wait on it.
    ASSERT_EQ(::mkfifo(File("pipe.fil").c_str(), 0600), 0);
    const char* kept = std::getenv("XDG_DATA_HOME");
    const std::string before = kept ? kept : "";
    ::setenv("XDG_DATA_HOME", File("data").c_str(), 1);
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(Folder.Path);
    const ToolResult shipped = Run({"Invert", input, File("out.png")});
    const ToolResult piped = Run({File("pipe.fil"), input, File("piped.png")});
    // Everything is restored before the first ASSERT, because a failed ASSERT returns at once and
    // would leave the process changed for the tests that follow.
    std::filesystem::current_path(here);
    if (kept) ::setenv("XDG_DATA_HOME", before.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    ASSERT_EQ(shipped.ExitCode, 0) << shipped.Err;
    EXPECT_EQ(qRed(Read(File("out.png")).pixel(0, 0)), 245);
    EXPECT_EQ(piped.ExitCode, 1);
    EXPECT_NE(piped.Err.find("It is not a file but a pipe, a device or a socket"), std::string::npos) << piped.Err;
    EXPECT_FALSE(std::filesystem::exists(File("piped.png")));
}

TEST_F(RunCommand, QualityChoosesHowFinelyAJpegIsWritten)
{
    // Gradients and products make a 64 by 64 picture varied enough for JPEG quality to change the
    // file size.
    std::vector<std::vector<QRgb>> rows(64, std::vector<QRgb>(64));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) rows[y][x] = qRgb(x * 4, (x * y) & 255, y * 4);
    const std::string input = Picture("in.png", rows), invert = Filters + "Invert.fil";
    ASSERT_EQ(Run({invert, input, File("default.jpg")}).ExitCode, 0);
    ASSERT_EQ(Run({invert, input, File("q92.jpg"), "--quality", "92"}).ExitCode, 0);
    ASSERT_EQ(Run({invert, input, File("q20.jpg"), "--quality", "20"}).ExitCode, 0);
    // Without --quality, the file equals the quality 92 file byte for byte, so 92 is the default.
    // Quality 20 must compress to fewer bytes.
    EXPECT_EQ(ReadWhole(File("default.jpg")), ReadWhole(File("q92.jpg")));
    EXPECT_LT(ReadWhole(File("q20.jpg")).size(), ReadWhole(File("q92.jpg")).size());
}

TEST_F(RunCommand, WrongUsageExitsWithTwo)
{
    // in.png is never written here, yet every case expects exit 2 and not exit 1, so the arguments
    // are refused before any file is read. 4294967296 is one past the largest seed, 4294967295.
    const std::string p = Filters + "Invert.fil", in = File("in.png"), out = File("out.png");
    const std::vector<std::vector<std::string>> cases{
        {},
        {p, in},
        {p, in, out, "extra"},
        {p, in, out, "--seed"},
        {p, in, out, "--seed", "x"},
        {p, in, out, "--seed", "-1"},
        {p, in, out, "--seed", "4294967296"},
        {p, in, out, "--primary", "1,2,3"},
        {p, in, out, "--primary", "1,2,3,256"},
        {p, in, out, "--secondary", "1,2,3,4,5"},
        {p, in, out, "--mask", ""},
        {p, in, out, "--quality", "0"},
        {p, in, out, "--quality", "101"},
        {p, in, out, "--quality", "high"},
        {p, in, out, "--bogus", "1"},
    };
    for (const auto& args : cases) {
        const ToolResult result = Run(args);
        EXPECT_EQ(result.ExitCode, 2) << ::testing::PrintToString(args);
        EXPECT_NE(result.Err.find("usage:"), std::string::npos);
    }
}

TEST_F(RunCommand, UnreadableFilesExitWithOneAndWriteNothing)
{
    const std::string input = Picture("in.png", {{qRgb(1, 2, 3)}});
    // A .png file that holds text: it exists but is no picture.
    Folder.Write("notapicture.png", "hello");
    const std::string invert = Filters + "Invert.fil";
    struct Case {
        std::vector<std::string> Args;
        std::string Named;
    };
    // Each case has exactly one file the tool cannot use: a missing input, a broken input, a
    // missing program, a missing mask or a missing output folder. That file's name must appear in
    // the error.
    const std::vector<Case> cases{
        {{invert, File("missing.png"), File("out.png")}, "missing.png"},
        {{invert, File("notapicture.png"), File("out.png")}, "notapicture.png"},
        {{File("missing.fil"), input, File("out.png")}, "missing.fil"},
        {{invert, input, File("out.png"), "--mask", File("nomask.png")}, "nomask.png"},
        {{invert, input, File("no/such/folder/out.png")}, "out.png"},
    };
    for (const Case& c : cases) {
        const ToolResult result = Run(c.Args);
        EXPECT_EQ(result.ExitCode, 1) << c.Named;
        EXPECT_NE(result.Err.find(c.Named), std::string::npos) << result.Err;
        // No case may leave out.png behind, not even the one where only the output folder is
        // missing.
        EXPECT_FALSE(std::filesystem::exists(File("out.png"))) << c.Named;
    }
}

TEST_F(RunCommand, AFolderOrAProgramOfSeparatorsIsRefusedWithItsName)
{
    const std::string input = Picture("in.png", {{qRgb(1, 2, 3)}});
    // A folder carrying a program's extension.
    std::filesystem::create_directory(File("Folder.fil"));
    // Ten million commas and no instructions. The last check expects the message to name the limit
    // of 1000000 instruction slots.
    const std::string commas = Fil("Commas.fil", std::string(10'000'000, ','));
    for (const std::string& program : {File("Folder.fil"), commas}) {
        const ToolResult result = Run({program, input, File("out.png")});
        EXPECT_EQ(result.ExitCode, 1) << program;
        EXPECT_NE(result.Err.find(program), std::string::npos) << result.Err;
        EXPECT_FALSE(std::filesystem::exists(File("out.png"))) << program;
        // The dump subcommand reads programs too, and must refuse both with their names.
        const ToolResult dump = RunTool({"dump", program}, Folder.Path);
        EXPECT_EQ(dump.ExitCode, 1) << program;
        EXPECT_NE(dump.Err.find(program), std::string::npos) << dump.Err;
    }
    EXPECT_NE(Run({commas, input, File("out.png")}).Err.find("more than 1000000 instruction slots"), std::string::npos);
}

// Programs and sources are read whole, so they are bounded: a sparse file claiming more than
// the bound, or a file of NUL bytes, is refused before it is read, naming it and the reason.
// Standard input is read up to the same bound.
TEST_F(RunCommand, OverlongProgramsAndSourcesAndNulBytesAreRefusedWithTheirNames)
{
    const std::string input = Picture("in.bmp", {{qRgb(1, 2, 3)}});
    const std::string sparse = Fil("sparse.fil", "");
    // resize_file makes a sparse file one byte over the bound without writing data, so the tool
    // has to judge the file by its size.
    std::filesystem::resize_file(sparse, MaxProgramTextBytes + 1);
    // The explicit lengths, 12 and 9, keep the NUL byte inside the text. The const char*
    // constructor alone would stop at it.
    const std::string nul = Fil("nul.fil", std::string("\"des\",\"x\"\r\n\0", 12));
    const std::string nulSource = Fil("nul.flt", std::string("main()\0{}", 9));
    const std::string tooLong = "It is longer than 64 MB, more than any filter program or source.";
    const std::string holdsNul = "It holds a NUL byte, which no filter program or source does.";
    struct Case {
        std::vector<std::string> Args;
        std::string Named, Reason;
        // The file standard input reads for this case. It is /dev/null unless the case needs
        // endless input.
        std::string Input = "/dev/null";
    };
    // The last case compiles from standard input ("-") fed by /dev/zero, an endless run of NUL
    // bytes. The read must stop at the bound and name <stdin>.
    const std::vector<Case> cases{
        {{"run", sparse, input, File("out.bmp")}, sparse, tooLong},
        {{"run", nul, input, File("out.bmp")}, nul, holdsNul},
        {{"dump", sparse}, sparse, tooLong},
        {{"compile", sparse, File("out.fil")}, sparse, tooLong},
        {{"compile", nulSource, File("out.fil")}, nulSource, holdsNul},
        {{"compile", "--stages", nulSource}, nulSource, holdsNul},
        {{"compile", "-", File("out.fil")}, "<stdin>", holdsNul, "/dev/zero"},
    };
    for (const Case& c : cases) {
        const ToolResult result = RunTool(c.Args, Folder.Path, c.Input);
        EXPECT_EQ(result.ExitCode, 1) << c.Args[0] << " " << c.Named;
        EXPECT_NE(result.Err.find(c.Named), std::string::npos) << result.Err;
        EXPECT_NE(result.Err.find(c.Reason), std::string::npos) << result.Err;
        // No refused case, whether run, dump or compile, may leave either output file behind.
        EXPECT_FALSE(std::filesystem::exists(File("out.bmp")));
        EXPECT_FALSE(std::filesystem::exists(File("out.fil")));
    }
}

// A program that loops without end: each pixel ends on its step budget, the run says how many
// did, and when the first 1,000 all did it stops with exit 1 unless told to keep going.
TEST_F(RunCommand, PixelsEndedOnTheStepBudgetAreToldAndARunawayRunStops)
{
    // cmp r20 with 0, then jne to 3, which lies past the last instruction, so any pixel whose r20
    // is not 0 finishes. The bottom row, where r20 is 0, jumps back to 0 forever. In a 3 by 2
    // picture that is 3 pixels, and the run still succeeds with a warning.
    const std::string bottomRowLoops = Fil("some.fil", "\"cmp\",\"r20\",\"0\"\r\n\"jne\",\"3\"\r\n\"jmp\",\"0\"\r\n");
    // Every pixel adds 1 to r40 and jumps back to the start, so none ever finishes.
    const std::string everyPixelLoops = Fil("all.fil", "\"add\",\"r40\",\"r40\",\"1\"\r\n\"jmp\",\"0\"\r\n");
    const std::string small = Picture("small.bmp", {{qRgb(1, 2, 3), qRgb(1, 2, 3), qRgb(1, 2, 3)}, {qRgb(1, 2, 3), qRgb(1, 2, 3), qRgb(1, 2, 3)}});
    // 1001 one-pixel rows, one more than the first 1,000 that trip the stop, so --keep-going must
    // report 1,001.
    const std::string tall = Picture("tall.bmp", std::vector<std::vector<QRgb>>(1001, {qRgb(1, 2, 3)}));
    const struct {
        std::vector<std::string> Args;
        int ExitCode;
        std::string Said;
    } cases[] = {
        {{bottomRowLoops, small, File("out.bmp")}, 0,
         "pictavo-filter: warning: " + small + ": 3 pixels ended on the step budget of 1,000,000 steps per pixel"},
        {{everyPixelLoops, tall, File("out.bmp")}, 1,
         "pictavo-filter: cannot filter " + tall + ": the program does not finish within 1,000,000 steps per pixel"},
        {{everyPixelLoops, tall, File("out.bmp"), "--keep-going"}, 0,
         "pictavo-filter: warning: " + tall + ": 1,001 pixels ended on the step budget"},
    };
    for (const auto& c : cases) {
        // Removed before each case so the existence check speaks for this run alone.
        std::filesystem::remove(File("out.bmp"));
        const ToolResult result = Run(c.Args);
        EXPECT_EQ(result.ExitCode, c.ExitCode) << result.Err;
        EXPECT_NE(result.Err.find(c.Said), std::string::npos) << result.Err;
        EXPECT_EQ(std::filesystem::exists(File("out.bmp")), c.ExitCode == 0);
    }
}

// The window refuses an empty filter; so does the tool, in single and batch runs, and a
// picture given in the program's place is no program either.
TEST_F(RunCommand, AnEmptyProgramOrAPictureAsTheProgramIsRefused)
{
    const std::string input = Picture("in.bmp", {{qRgb(1, 2, 3)}});
    const std::string empty = Fil("empty.fil", "");
    const std::string onlyDescription = Fil("described.fil", "\"des\",\"nothing\"\r\n");
    // A BMP picture given as the program is refused because its bytes hold a NUL.
    const std::pair<std::string, std::string> cases[] = {
        {empty, "It holds no instructions."},
        {input, "It holds a NUL byte"},
    };
    for (const auto& [program, reason] : cases) {
        // Each program is tried as a single run and as a batch run with --out-dir. Both must
        // refuse it with the same message.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{program, input, File("out.bmp")},
              std::vector<std::string>{program, input, "--out-dir", File("out")}}) {
            const ToolResult result = Run(args);
            EXPECT_EQ(result.ExitCode, 1) << program;
            EXPECT_NE(result.Err.find("cannot read the program " + program + ": " + reason), std::string::npos)
                << result.Err;
        }
        EXPECT_FALSE(std::filesystem::exists(File("out.bmp")));
        EXPECT_FALSE(std::filesystem::exists(File("out/in.bmp")));
    }
    // A description is a slot of its own: the window runs such a program, and so does the tool.
    EXPECT_EQ(Run({onlyDescription, input, File("out.bmp")}).ExitCode, 0);
}

// The tool reads and writes bitmaps, JPEG and PNG itself and reaches every other format
// through a library beside it. Where that library is missing, those three still run exactly,
// and every other picture is refused with the reason instead of a crash or a bitmap written
// under another type's name.
TEST_F(RunCommand, WithoutTheCodecLibraryBitmapsJpegAndPngStillRunAndOtherPicturesAreRefused)
{
    const std::vector<std::vector<QRgb>> pixels{{qRgb(10, 20, 30), qRgb(200, 100, 0)}, {qRgb(0, 0, 0), qRgb(1, 2, 3)}};
    const std::string bitmap = Picture("in.bmp", pixels);
    const std::string png = Picture("in.png", pixels);
    const std::string jpeg = Picture("in.jpg", pixels);
    // Written by Qt as TIFF. This format is not one of the three the tool handles itself.
    const std::string tiff = Picture("in.tif", pixels);
    const std::string invert = Filters + "Invert.fil";

    // A copy of the tool in a folder of its own, with no codec library beside it.
    const std::string alone = File("alone/pictavo-filter");
    std::filesystem::create_directory(File("alone"));
    std::filesystem::copy_file(PICTAVO_FILTER_TOOL, alone);
    // All nine pairs of BMP, PNG and JPEG input and output must give the same bytes with and
    // without the library.
    for (const std::string& input : {bitmap, png, jpeg})
        for (const char* type : {"bmp", "png", "jpg"}) {
            const std::string with = File("with." + std::string(type)), without = File("without." + std::string(type));
            ASSERT_EQ(Run({invert, input, with}).ExitCode, 0) << input << " " << type;
            const ToolResult result = RunToolAt(alone, {"run", invert, input, without}, Folder.Path);
            ASSERT_EQ(result.ExitCode, 0) << input << " " << type << ": " << result.Err;
            EXPECT_EQ(ReadWhole(without), ReadWhole(with)) << input << " " << type;
        }

    struct Case {
        std::string Input, Output;
    };
    // Another type on either side, input or output, must be refused with exit 1 and nothing
    // written.
    for (const Case& c : {Case{tiff, File("out.bmp")}, Case{bitmap, File("out.tif")}, Case{bitmap, File("out.gif")},
                          Case{png, File("out.webp")}}) {
        const ToolResult refused = RunToolAt(alone, {"run", invert, c.Input, c.Output}, Folder.Path);
        EXPECT_EQ(refused.ExitCode, 1) << c.Input << " -> " << c.Output;
        EXPECT_NE(refused.Err.find("the picture codecs cannot be loaded"), std::string::npos) << refused.Err;
        EXPECT_FALSE(std::filesystem::exists(c.Output)) << c.Output;
    }
}

TEST_F(RunCommand, NoProgressWhenErrorsGoToAFile)
{
    // A 300 by 300 picture gives Blur 90,000 pixels to work through. RunTool sends standard error
    // to a file rather than a terminal, so no progress text may appear there.
    std::vector<std::vector<QRgb>> rows(300, std::vector<QRgb>(300, qRgb(9, 9, 9)));
    const std::string input = Picture("big.png", rows);
    const ToolResult result = Run({Filters + "Blur.fil", input, File("out.jpg")});
    ASSERT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(ReadWhole(File("out.jpg")).substr(0, 3), "\xFF\xD8\xFF");  // JPEG by the extension
}

}  // namespace
