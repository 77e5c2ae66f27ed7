/*
 * Checks that the shipped filters written with neighbour reads give the same pixels as their
 * hand-written .fil files. Each source is compiled with CompileFilter into a fresh program folder,
 * and both files are registered in that folder's Filters.ini. The library is then loaded and each
 * filter is applied to the same synthetic picture. Every output pixel must match, and more than
 * half must differ from the input. Run rebuilds the picture from PixelAt before each filter, so
 * both start from identical pixels.
 */
#include "CompilerTestSupport.h"
#include "state/DocumentCommands.h"
#include "files/TextFiles.h"
#include "compiler/FilterCreator.h"
#include "compiler/NormalizeSource.h"
#include "filters/ApplyFilter.h"
#include "filters/FilterLibrary.h"
#include "support/FakeShell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

// Blur, Sharpen, Emboss and Edge Detect are shipped as hand-written files; their sources,
// written with neighbour reads, must give the same pixels.

namespace {

namespace fs = std::filesystem;

const fs::path Shipped = fs::path(PICTAVO_SOURCE_DIR) / "resources" / "Filters";

struct FromSource : ShellFixture, testing::WithParamInterface<const char*> {
    ProgramFolder Folder;
    // Pointing State at the test folder makes the registration and LoadFilterLibrary below use
    // that folder's Filters.ini.
    FromSource() { State.ProgramFolder = Folder.Path; }

    // 97 x 73, like a photograph: smooth light, a dark disc with a hard rim, fine grain,
    // and corners that clip to 0 and 255.
    static ColorQuad PixelAt(int32_t x, int32_t y)
    {
        // Light varies smoothly across the picture and rises with x; at x = 96 it can reach about
        // 90 + 60 + 77 = 227, so the blue channel (light * 1.2 + 20) clips at 255.
        const double light = 90 + 60 * std::sin(x * 0.11) * std::cos(y * 0.07) + x * 0.8;
        const bool inDisc = (x - 60) * (x - 60) + (y - 30) * (y - 30) < 18 * 18;
        // Two large odd multipliers mix x and y into grain. Shifting by 3, 7 or 11 takes different
        // bits for each channel, and % 23 - 11 turns them into noise from -11 to 11.
        const uint32_t grain = (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u);
        const auto channel = [&](double base, int shift) {
            const double value = (inDisc ? base * 0.3 : base) + static_cast<int>((grain >> shift) % 23) - 11;
            return static_cast<uint8_t>(std::clamp(value, 0.0, 255.0));
        };
        // Corner blocks of pure black and pure white make the filters' clipping at both 0 and 255
        // show in the result.
        if (x < 6 && y < 6) return ColorQuad{0, 0, 0, 255};
        if (x > 90 && y > 66) return ColorQuad{255, 255, 255, 255};
        // Alpha is 200 plus (grain >> 5) % 56, so it runs from 200 to 255.
        return ColorQuad{channel(light * 0.8, 3), channel(light, 7), channel(light * 1.2 + 20, 11),
                         static_cast<uint8_t>(200 + (grain >> 5) % 56)};
    }

    std::vector<ColorQuad> Run(int16_t index)
    {
        // The loops fill x from 0 to 96 and y from 0 to 72 inclusive, which is 97 by 73 pixels,
        // matching the 97 per row that the comparison below divides by.
        EXPECT_TRUE(CreateDocument(State, 96, 72));
        State.ImageLoaded = true;
        for (int32_t x = 0; x <= 96; ++x)
            for (int32_t y = 0; y <= 72; ++y) State.ImagePixels(x, y) = PixelAt(x, y);
        // Each call first rebuilds the document and its pixels, so the second filter never sees
        // the first one's output.
        ApplyFilter(State, index);
        return {State.ImagePixels.Data(), State.ImagePixels.Data() + State.ImagePixels.Size()};
    }
};

TEST_P(FromSource, GivesThePixelsOfTheHandWrittenFile)
{
    const std::string name = GetParam();
    // The hand-written file is copied in under a fixed name, so the registration below does not
    // depend on which filter is under test.
    fs::copy_file(Shipped / (name + ".fil"), Folder / "Filters" / "HandWritten.fil");
    std::string source;
    ASSERT_TRUE(ReadTextFile((Shipped / (name + ".flt")).string(), source));
    const CompileResult result =
        CompileFilter(UnifyLineBreaks(source), "", (Folder / "Filters" / "FromSource.fil").string());
    ASSERT_TRUE(result.Ok) << result.Reason;
    std::string error;
    ASSERT_TRUE(RegisterFilterFile((Folder / "Filters.ini").string(), "HandWritten.fil", error));
    ASSERT_TRUE(RegisterFilterFile((Folder / "Filters.ini").string(), "FromSource.fil", error));
    LoadFilterLibrary(State);
    // Run(1) and Run(2) below rely on exactly these two filters being loaded, in the order they
    // were registered.
    ASSERT_EQ(State.FilterCount, 2);

    const std::vector<ColorQuad> handWritten = Run(1);
    const std::vector<ColorQuad> fromSource = Run(2);
    ASSERT_EQ(fromSource.size(), handWritten.size());
    size_t differing = 0, changed = 0;
    for (size_t i = 0; i < handWritten.size(); ++i) {
        differing += !(fromSource[i] == handWritten[i]);
        // Pixels are stored along rows of 97, so i % 97 and i / 97 give back x and y.
        const int32_t x = static_cast<int32_t>(i % 97), y = static_cast<int32_t>(i / 97);
        // Counts the pixels the hand-written filter altered, measured against the untouched input.
        changed += !(handWritten[i] == PixelAt(x, y));
    }
    EXPECT_EQ(differing, 0u);
    // The comparison means something only if the filter did change the picture.
    EXPECT_GT(changed, handWritten.size() / 2);
}

INSTANTIATE_TEST_SUITE_P(Shipped, FromSource, testing::Values("Blur", "Sharpen", "Emboss", "EdgeDetect"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
