// The type a run writes is the one its output name promises: a name of a type the program
// reads but does not write is refused before anything runs; a name without an extension,
// or with one no reader knows, gets a bitmap as it always has.
#include "cli/ToolRunner.h"
#include "filters/FilterTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string Invert = std::string(PICTAVO_SOURCE_DIR) + "/resources/Filters/Invert.fil";

struct OutputName : ::testing::Test {
    TempFolder Folder;
    std::string File(const std::string& name) const { return Folder.Path + "/" + name; }
    std::string Input() const
    {
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(qRgb(10, 20, 30));
        EXPECT_TRUE(image.save(QString::fromStdString(File("in.png"))));
        return File("in.png");
    }
    ToolResult Run(const std::vector<std::string>& args) const
    {
        std::vector<std::string> all{"run"};
        all.insert(all.end(), args.begin(), args.end());
        return RunTool(all, Folder.Path);
    }
};

struct NameCase {
    std::string Name;    // the case's readable name
    std::string Output;  // the output's file name
    std::string Magic;   // the first bytes written; "" when the name is refused
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.Output; }

class RunOutputName : public OutputName, public ::testing::WithParamInterface<NameCase> {};

TEST_P(RunOutputName, WritesThePromisedTypeOrRefusesBeforeRunning)
{
    const NameCase& c = GetParam();
    const std::string output = File(c.Output);
    const ToolResult result = Run({Invert, Input(), output});
    if (c.Magic.empty()) {
        EXPECT_EQ(result.ExitCode, 1) << result.Err;
        EXPECT_NE(result.Err.find(output), std::string::npos) << result.Err;
        for (const char* writable : {"bmp", "jpg", "png", "tiff", "webp"})
            EXPECT_NE(result.Err.find(writable), std::string::npos) << writable << " in " << result.Err;
        EXPECT_FALSE(fs::exists(output));
        return;
    }
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(ReadWhole(output).substr(0, c.Magic.size()), c.Magic);
}

INSTANTIATE_TEST_SUITE_P(Cases, RunOutputName,
                         ::testing::Values(NameCase{"Gif", "out.gif", ""}, NameCase{"GifInCapitals", "out.GIF", ""},
                                           NameCase{"Pixmap", "out.ppm", ""}, NameCase{"Png", "out.png", "\x89PNG"},
                                           NameCase{"NoExtension", "out", "BM"},
                                           NameCase{"UnknownExtension", "out.xyz", "BM"}),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return info.param.Name; });

TEST_F(OutputName, RefusedBeforeTheProgramIsEvenRead)
{
    const ToolResult result = Run({File("missing.fil"), Input(), File("out.gif")});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Err.find("missing.fil"), std::string::npos) << result.Err;
    EXPECT_FALSE(fs::exists(File("out.gif")));
}

TEST_F(OutputName, BatchFormatOfATypeOnlyReadIsRefusedWithTheWrittenTypes)
{
    const ToolResult result = Run({Invert, Input(), "--out-dir", File("out"), "--format", "gif"});
    EXPECT_EQ(result.ExitCode, 1) << result.Err;
    EXPECT_NE(result.Err.find("gif"), std::string::npos) << result.Err;
    EXPECT_NE(result.Err.find("png"), std::string::npos) << result.Err;
    EXPECT_FALSE(fs::exists(File("out")));
}

}  // namespace
