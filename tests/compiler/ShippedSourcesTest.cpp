#include "CompilerTestSupport.h"
#include "state/DocumentCommands.h"
#include "files/TextFiles.h"
#include "compiler/CompileFilter.h"
#include "compiler/FilterCreator.h"
#include "compiler/NormalizeSource.h"
#include "filters/ApplyFilter.h"
#include "filters/FilterDecoder.h"
#include "filters/FilterLibrary.h"
#include "filters/TextItems.h"
#include "support/FakeShell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

// The shipped filters that the language can express have their source beside them.

namespace {

namespace fs = std::filesystem;

const fs::path Shipped = fs::path(PICTAVO_SOURCE_DIR) / "resources" / "Filters";

std::string Read(const fs::path& path)
{
    std::string text;
    EXPECT_TRUE(ReadTextFile(path.string(), text)) << path;
    return text;
}

// The shipped file's description, so that the compiled file can be compared whole.
std::string DescriptionOf(const std::string& name)
{
    const std::vector<std::string> items = ReadAllItems(Read(Shipped / (name + ".fil")));
    return items.size() >= 2 && items[0] == "des" ? items[1] : "";
}

std::string Compiled(const std::string& name)
{
    CompilerState state;
    CompileSource(state, UnifyLineBreaks(Read(Shipped / (name + ".flt"))));
    return FormatFilterFile(DescriptionOf(name), state.InstructionLines, state.Parameters);
}

TEST(ShippedSources, CompileToTheShippedFiles)
{
    for (const char* name : {"Invert", "Grayscale", "Sepia", "Brighten", "Darken", "Contrast", "Noise", "Tint", "Threshold",
                             "Mirror", "Pixelate", "Swirl", "Ripple", "Lens", "BoxBlur"})
        EXPECT_EQ(Compiled(name), Read(Shipped / (std::string(name) + ".fil"))) << name;
}

// Written again with comments, these compile to the very bytes their sources gave before
// (kept beside this test).
TEST(ShippedSources, WithCommentsCompileAsBefore)
{
    const fs::path before = fs::path(PICTAVO_SOURCE_DIR) / "tests" / "compiler" / "uncommented";
    for (const char* name : {"Blur", "Sharpen", "Emboss", "EdgeDetect"}) {
        EXPECT_NE(Read(Shipped / (std::string(name) + ".flt")).find("//"), std::string::npos) << name;
        EXPECT_EQ(Compiled(name), Read(before / (std::string(name) + ".fil"))) << name;
    }
}


// The filters that gained parameters, with their defaults, give exactly the pixels their
// files without parameters gave (kept beside this test).
struct ParameterDefaults : ShellFixture {
    std::vector<ColorQuad> Run(const fs::path& file)
    {
        FilterRecord program;
        std::string error;
        EXPECT_TRUE(DecodeFilterFile(file.string(), program, error)) << file << ": " << error;
        program.Name = "Under test";
        EXPECT_TRUE(CreateDocument(State, 63, 63));
        State.ImageLoaded = true;
        for (int32_t x = 0; x <= 63; ++x)
            for (int32_t y = 0; y <= 63; ++y)
                State.ImagePixels(x, y) = ColorQuad{static_cast<uint8_t>(x * 4 + y % 4), static_cast<uint8_t>(y * 4 + x % 4),
                                                    static_cast<uint8_t>(x * 7 + y * 3), 125};
        State.PrimaryColor = ColorQuad{200, 30, 90, 255};
        State.FixedRandomSeed = 11;
        State.FilterTable = {program};
        State.FilterCount = 1;
        ApplyFilter(State, 1);
        return {State.ImagePixels.Data(), State.ImagePixels.Data() + State.ImagePixels.Size()};
    }
};

TEST_F(ParameterDefaults, GiveThePixelsOfTheFilesWithoutParameters)
{
    const fs::path before = fs::path(PICTAVO_SOURCE_DIR) / "tests" / "compiler" / "unparameterised";
    for (const char* name : {"Brighten", "Darken", "Contrast", "Threshold", "Noise", "Sepia", "Tint"}) {
        const std::string file = std::string(name) + ".fil";
        const std::vector<ColorQuad> was = Run(before / file);
        EXPECT_EQ(Run(Shipped / file), was) << name;
        FilterRecord program;
        std::string error;
        ASSERT_TRUE(DecodeFilterFile((Shipped / file).string(), program, error));
        EXPECT_EQ(program.Parameters.size(), 1u) << name;
    }
}

// Box Blur over a radius of 1 averages the 3 x 3 pixels as Blur does, away from the border;
// at the border it averages the pixels of the picture only.
TEST_F(ParameterDefaults, BoxBlurOfRadiusOneIsBlurAwayFromTheBorder)
{
    State.ParameterChoices["Under test"] = {1};
    const std::vector<ColorQuad> box = Run(Shipped / "BoxBlur.fil");
    const std::vector<ColorQuad> blur = Run(Shipped / "Blur.fil");
    const PixelGrid& grid = State.ImagePixels;
    for (int32_t x = 1; x < 63; ++x)
        for (int32_t y = 1; y < 63; ++y) {
            const size_t i = static_cast<size_t>(&grid(x, y) - grid.Data());
            ASSERT_EQ(box[i], blur[i]) << x << ", " << y;
        }
    // The corner: the mean of the 2 x 2 pixels there, (0 + 4 + 1 + 5) / 4 in blue.
    EXPECT_EQ(box[static_cast<size_t>(&grid(0, 0) - grid.Data())].Blue, 2);
}

}  // namespace
