/*
 * Checks the starter filters under resources/Filters in the source tree. Each file must open with
 * a des item and hold only lines in the exact quoted, CR LF form that FormatItemLine writes.
 * LoadFilterLibrary must list each starter with a description of at least 20 characters and no
 * failed slots, and applying each to a small picture must clear ImageSaved. Blur and Threshold are
 * also checked against hand-computed pixels.
 */
#include "filters/ApplyFilter.h"
#include "filters/FilterLibrary.h"
#include "filters/FilterTestSupport.h"
#include "filters/TextItems.h"
#include "files/TextFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string Resources = std::string(PICTAVO_SOURCE_DIR) + "/resources";
const std::vector<std::string> Starters{"Invert",    "Grayscale", "Sepia",  "Brighten", "Darken", "Contrast",
                                        "Noise",     "Blur",      "Sharpen", "Emboss",  "EdgeDetect", "Threshold",
                                        "Tint",      "Mirror",    "Pixelate", "Swirl",  "Ripple", "Lens",
                                        "BoxBlur"};

TEST(ShippedFilters, AreWrittenInTheExactTextForm)
{
    for (const std::string& name : Starters) {
        std::string text;
        ASSERT_TRUE(ReadTextFile(Resources + "/Filters/" + name + ".fil", text)) << name;
        // rfind from position 0 can only match at the start, so the file must open with a quoted
        // des item.
        EXPECT_EQ(text.rfind("\"des\",\"", 0), 0u) << name;
        size_t start = 0;
        while (start < text.size()) {
            const size_t end = text.find("\r\n", start);
            ASSERT_NE(end, std::string::npos) << name << ": every line ends with CR LF";
            const std::string line = text.substr(start, end - start + 2);
            // The slice includes its CR LF, and its only LF must be the last byte.
            EXPECT_EQ(line.find('\n'), line.size() - 1) << name;
            // Reading the items and formatting them again must give back the line byte for byte,
            // so an unquoted item or stray spacing fails.
            EXPECT_EQ(FormatItemLine(ReadAllItems(line)), line) << name << ": every item in double quotes";
            start = end + 2;
        }
    }
}

struct ShippedLibrary : ShellFixture {};

TEST_F(ShippedLibrary, ListsEveryStarterWithADescriptionAndAWholeProgram)
{
    State.ProgramFolder = Resources;
    LoadFilterLibrary(State);
    for (const std::string& name : Starters) {
        const auto entry = std::find_if(State.FilterTable.begin(), State.FilterTable.end(),
                                        [&](const FilterRecord& r) { return r.Name == name; });
        ASSERT_NE(entry, State.FilterTable.end()) << name;
        EXPECT_GE(entry->Description.size(), 20u) << name;
        ASSERT_GT(entry->InstructionCount, 1) << name;
        // Slot 1 is the des line; no later slot may have failed to decode (line n is slot n;
        // a "nop" the compiler wrote is meant empty).
        std::string text;
        ASSERT_TRUE(ReadTextFile(Resources + "/Filters/" + name + ".fil", text));
        for (int32_t slot = 2, at = 0; slot <= entry->InstructionCount; ++slot) {
            at = static_cast<int32_t>(text.find("\r\n", static_cast<size_t>(at))) + 2;
            // Only a line that is exactly "nop" may decode to opcode 0.
            if (text.compare(static_cast<size_t>(at), 7, "\"nop\"\r\n") == 0) continue;
            EXPECT_NE(entry->Instructions[slot - 1].Opcode, 0) << name << " slot " << slot;
        }

        // Each runs on a small picture and changes it.
        ASSERT_TRUE(CreateDocument(State, 7, 5));
        State.ImageLoaded = true;
        for (int32_t x = 0; x <= 7; ++x)
            for (int32_t y = 0; y <= 5; ++y)
                State.ImagePixels(x, y) = ColorQuad{static_cast<uint8_t>(30 * x), static_cast<uint8_t>((x + y) % 2 * 200),
                                                    static_cast<uint8_t>(x * y * 5), 125};
        State.PrimaryColor = ColorQuad{0, 0, 255, 255};
        State.ImageSaved = true;
        // The table is searched by name, and the entry's position plus 1 is the filter number
        // ApplyFilter takes.
        ApplyFilter(State, static_cast<int16_t>(entry - State.FilterTable.begin() + 1));
        EXPECT_FALSE(State.ImageSaved) << name;
    }
}

TEST_F(ShippedLibrary, ThresholdAndBlurDoWhatTheySay)
{
    State.ProgramFolder = Resources;
    LoadFilterLibrary(State);
    // index gives a filter's 1-based number, or 0 when no entry has that name.
    const auto index = [&](const std::string& name) {
        for (size_t i = 0; i < State.FilterTable.size(); ++i)
            if (State.FilterTable[i].Name == name) return static_cast<int16_t>(i + 1);
        return int16_t{0};
    };
    ASSERT_TRUE(CreateDocument(State, 2, 2));
    State.ImageLoaded = true;
    State.ImagePixels.Fill(ColorQuad{0, 0, 0, 125});
    // One grey pixel of 90 on black; Blur spreads it over the centre pixel's 3 x 3 neighbourhood.
    State.ImagePixels(1, 1) = ColorQuad{90, 90, 90, 125};
    ApplyFilter(State, index("Blur"));
    EXPECT_EQ(State.ImagePixels(1, 1), (ColorQuad{10, 10, 10, 125}));  // 90 / 9
    EXPECT_EQ(State.ImagePixels(0, 0), (ColorQuad{0, 0, 0, 125}));     // edges are left alone

    State.ImagePixels(0, 0) = ColorQuad{128, 128, 128, 125};
    State.ImagePixels(2, 2) = ColorQuad{127, 127, 127, 125};
    // 128 turns white and 127 turns black, so the cut lies between them; the blurred centre is not
    // checked.
    ApplyFilter(State, index("Threshold"));
    EXPECT_EQ(State.ImagePixels(0, 0), (ColorQuad{255, 255, 255, 125}));
    EXPECT_EQ(State.ImagePixels(2, 2), (ColorQuad{0, 0, 0, 125}));
}

}  // namespace
