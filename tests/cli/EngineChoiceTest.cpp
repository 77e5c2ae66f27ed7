// The engine chosen with PICTAVO_ENGINE changes how fast a run is, never what it writes:
// every shipped filter gives the same file with the generated code, the batched interpreter
// and the scalar one.
#include "cli/ToolRunner.h"
#include "filters/FilterTestSupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> ShippedFilters()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(PICTAVO_SOURCE_DIR) + "/resources/Filters"))
        if (entry.path().extension() == ".fil") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct EveryEngine : ::testing::TestWithParam<std::string> {};

TEST_P(EveryEngine, WritesTheSamePicture)
{
    TempFolder folder;
    // Not a multiple of eight wide, so that every row ends in a part block; alpha varies.
    QImage image(203, 61, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba((x * 37 + y * 11) & 255, (x * y) & 255, (255 - x * 3 - y) & 255, (y * 29 + x) & 255));
    const std::string input = folder.Path + "/in.png";
    ASSERT_TRUE(image.save(QString::fromStdString(input)));
    const std::string program = std::string(PICTAVO_SOURCE_DIR) + "/resources/Filters/" + GetParam() + ".fil";

    std::string reference;
    for (const char* engine : {"scalar", "batched", "jit"}) {
        const std::string output = folder.Path + "/" + engine + ".png";
        const ToolResult result = RunToolAt(
            "env", {std::string("PICTAVO_ENGINE=") + engine, PICTAVO_FILTER_TOOL, "run", program, input, output, "--seed", "7"},
            folder.Path);
        ASSERT_EQ(result.ExitCode, 0) << engine << ": " << result.Err;
        const std::string written = ReadWhole(output);
        ASSERT_FALSE(written.empty()) << engine;
        if (reference.empty()) reference = written;
        EXPECT_TRUE(written == reference) << engine << " differs from scalar";
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryEngine, ::testing::ValuesIn(ShippedFilters()),
                         [](const auto& info) { return info.param; });

}  // namespace
