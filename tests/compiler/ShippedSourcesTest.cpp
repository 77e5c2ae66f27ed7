#include "CompilerTestSupport.h"
#include "app/Document.h"
#include "app/TextFiles.h"
#include "compiler/CompileFilter.h"
#include "compiler/FilterCreator.h"
#include "compiler/NormalizeSource.h"
#include "filters/ApplyFilter.h"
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
    for (const char* name : {"Invert", "Grayscale", "Sepia", "Brighten", "Darken", "Contrast", "Noise", "Tint"})
        EXPECT_EQ(Compiled(name), Read(Shipped / (std::string(name) + ".fil"))) << name;
}

// The shipped Threshold ends early with "end", which the compiler never writes; its source
// computes the same with an if block. Both run over the same picture.
struct ThresholdSource : ShellFixture {
    ProgramFolder Folder;
    ThresholdSource() { State.ProgramFolder = Folder.Path; }

    std::vector<ColorQuad> RunOnRamp(int16_t index)
    {
        EXPECT_TRUE(CreateDocument(State, 15, 15));
        State.ImageLoaded = true;
        for (int32_t x = 0; x <= 15; ++x)
            for (int32_t y = 0; y <= 15; ++y)
                State.ImagePixels(x, y) = ColorQuad{static_cast<uint8_t>(x * 17), static_cast<uint8_t>(120 + y),
                                                    static_cast<uint8_t>(127 + x % 3), 125};
        ApplyFilter(State, index);
        return {State.ImagePixels.Data(), State.ImagePixels.Data() + State.ImagePixels.Size()};
    }
};

TEST_F(ThresholdSource, ComputesWhatTheShippedFileComputes)
{
    fs::copy_file(Shipped / "Threshold.fil", Folder / "Filters" / "Threshold.fil");
    std::string error;
    ASSERT_TRUE(RegisterFilterFile((Folder / "Filters.ini").string(), "Threshold.fil", error));
    const CompileResult result = CompileFilter(UnifyLineBreaks(Read(Shipped / "Threshold.flt")), "",
                                               (Folder / "Filters" / "FromSource.fil").string());
    ASSERT_TRUE(result.Ok) << result.Reason;
    ASSERT_TRUE(RegisterFilterFile((Folder / "Filters.ini").string(), "FromSource.fil", error));
    LoadFilterLibrary(State);
    ASSERT_EQ(State.FilterCount, 2);

    const std::vector<ColorQuad> shipped = RunOnRamp(1);
    const std::vector<ColorQuad> fromSource = RunOnRamp(2);
    EXPECT_EQ(fromSource, shipped);
    EXPECT_NE(std::count(shipped.begin(), shipped.end(), ColorQuad{0, 0, 0, 125}), 0);
    EXPECT_NE(std::count(shipped.begin(), shipped.end(), ColorQuad{255, 255, 255, 125}), 0);
}

}  // namespace
