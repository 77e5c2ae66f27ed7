/*
 * Each test compiles one filter program into the temporary folder's Filters folder, adds it to
 * Filters.ini, reloads the library and applies it to a freshly built picture, then compares single
 * pixels. Run looks up the filter's 1-based index by name after the reload. MakePicture runs anew
 * for each Run, so several Runs in one test all start from the same pixels. The expected values
 * are worked by hand from the picture's formula and the primary colour.
 */
#include "CompilerTestSupport.h"
#include "state/DocumentCommands.h"
#include "compiler/CompileFilter.h"
#include "compiler/FilterCreator.h"
#include "filters/ApplyFilter.h"
#include "filters/FilterLibrary.h"
#include "support/FakeShell.h"

#include <gtest/gtest.h>

#include <filesystem>

// The compiler and the interpreter meet only through files: each program here is
// compiled to a .fil, listed, loaded by the filter library and run over a small picture.

namespace {

namespace fs = std::filesystem;

// Holds a pixel in alpha, red, green, blue order and compares it member by member; PrintTo lets
// gtest show a failing pixel by channel.
struct Channels {
    int Alpha, Red, Green, Blue;
    bool operator==(const Channels&) const = default;
};

void PrintTo(const Channels& c, std::ostream* os)
{
    *os << "{a " << c.Alpha << " r " << c.Red << " g " << c.Green << " b " << c.Blue << "}";
}

struct CompiledFiltersRun : ShellFixture {
    ProgramFolder Folder;

    // Points the state at this test's folder, so LoadFilterLibrary reads the Filters.ini that Run
    // writes.
    CompiledFiltersRun() { State.ProgramFolder = Folder.Path; }

    // A 3 x 2 picture: pixel (x, y) has red 100x + 30, green 60 + y, blue 40, alpha 125.
    void MakePicture()
    {
        // The loops below fill x 0..2 and y 0..1, so 2 and 1 are the largest indices; programs see
        // picturewidth 2 and pictureheight 1.
        ASSERT_TRUE(CreateDocument(State, 2, 1));
        State.ImageLoaded = true;
        // ColorQuad is filled blue, green, red, alpha, the order At reads it back in; pixel (1,1)
        // is red 130, green 61, blue 40.
        for (int32_t x = 0; x <= 2; ++x)
            for (int32_t y = 0; y <= 1; ++y)
                State.ImagePixels(x, y) = ColorQuad{40, static_cast<uint8_t>(60 + y), static_cast<uint8_t>(100 * x + 30), 125};
        // The same order applies here: prired is 1 and priblue is 3, so prired*10+priblue gives
        // 13.
        State.PrimaryColor = ColorQuad{3, 2, 1, 255};
        State.FixedRandomSeed = 11;
    }

    // Compiles, lists and loads the program, then runs it over a fresh picture.
    void Run(const std::string& name, const std::string& source)
    {
        std::string error;
        const CompileResult result = CompileFilter(source, name, (Folder / "Filters" / (name + ".fil")).string());
        ASSERT_TRUE(result.Ok) << result.Reason;
        ASSERT_TRUE(RegisterFilterFile((Folder / "Filters.ini").string(), name + ".fil", error)) << error;
        LoadFilterLibrary(State);
        // Zero means not found; the scan keeps the last entry with the name.
        int16_t index = 0;
        for (int32_t i = 1; i <= State.FilterCount; ++i)
            if (State.FilterTable[i - 1].Name == name) index = static_cast<int16_t>(i);
        ASSERT_NE(index, 0);
        // The picture is rebuilt after loading, so a later Run works on the original pixels and
        // not on the previous filter's output.
        MakePicture();
        ApplyFilter(State, index);
    }

    Channels At(int32_t x, int32_t y) const
    {
        const ColorQuad q = State.ImagePixels(x, y);
        return {q.Alpha, q.Red, q.Green, q.Blue};
    }
};

TEST_F(CompiledFiltersRun, ArithmeticFollowsThePrecedenceOfTheLanguage)
{
    // The expected red 25 is 100-(50+25) and alpha 2 is 12/(2*3), so these chains group from the
    // right; green is 2*9.
    Run("Arithmetic", "main(){red=100-50+25;green=2*3^2;blue=(red+green)/2;alpha=12/2*3;};");
    // 12/(2*3) = 2; (25+18)/2 = 21.5 rounds to the even 22.
    EXPECT_EQ(At(0, 0), (Channels{2, 25, 18, 22}));
}

TEST_F(CompiledFiltersRun, NumbersBeyondSevenDigitsKeepTheirNearestSingle)
{
    // Registers hold singles: 16777217 is 16777216 there, so 216 and not the 220 that
    // 16777220, its seven digits, would give.
    Run("Digits", "var a; main(){a=16777000; red=16777217-a;};");
    EXPECT_EQ(At(0, 0).Red, 216);
}

TEST_F(CompiledFiltersRun, IfBlocksAndFunctionsChooseByPixel)
{
    Run("Worked",
        "var level; Main () { level = 128; if (red > level) { red = 255; }; green = half(green); };"
        "half (x) { return x/2; };");
    // Red 30 at (0,0) is not above 128 and stays; red 130 and 230 become 255. Green 60 halves to
    // exactly 30.
    EXPECT_EQ(At(0, 0), (Channels{125, 30, 30, 40}));
    EXPECT_EQ(At(1, 1), (Channels{125, 255, 30, 40}));  // 61 / 2 = 30.5 rounds to 30
    EXPECT_EQ(At(2, 0), (Channels{125, 255, 30, 40}));

    // The expected 200 for red 230 shows that the if block's return takes effect after the earlier
    // returnv; blue 40 passes through unchanged.
    Run("Clip", "main(){red=clip(red);blue=clip(blue);};clip(v){returnv;if(v>200){return200;};};");
    EXPECT_EQ(At(0, 0), (Channels{125, 30, 60, 40}));
    EXPECT_EQ(At(2, 0), (Channels{125, 200, 60, 40}));

    // In a condition a single = compares, and only (1,1) has green 61; blue 40 is always below 41,
    // so only cx 2 gets blue 2.
    Run("Compare", "main(){if(red!=130){red=0;};if(green=61){green=1;};if(blue<41){if(cx>1){blue=2;};};};");
    EXPECT_EQ(At(0, 0), (Channels{125, 0, 60, 40}));
    EXPECT_EQ(At(1, 1), (Channels{125, 130, 1, 40}));
    EXPECT_EQ(At(2, 0), (Channels{125, 0, 60, 2}));
}

TEST_F(CompiledFiltersRun, PredefinedNamesAndVariables)
{
    // count is 1 at both (0,0) and (2,1), so the declared variable starts from 0 at each of these
    // pixels; green at (2,1) is 1*10+2*100+1.
    Run("Names", "var count; main(){count=count+1; red=cx*100+count; green=cy*10+picturewidth*100+pictureheight;"
                 "blue=prired*10+priblue; alpha=rand1*0;};");
    EXPECT_EQ(At(0, 0), (Channels{0, 1, 201, 13}));
    EXPECT_EQ(At(2, 1), (Channels{0, 201, 211, 13}));

    // CRLF breaks and padded spacing are accepted; the check needs just one column whose two rows
    // got different rand1 values.
    Run("Random", "Main ()\r\n{\r\n   red   =rand1*255;\r\n   green =rand2*255;\r\n   blue  =rand3*255;\r\n};\r\n");
    bool differs = false;
    for (int32_t x = 0; x <= 2; ++x) differs = differs || At(x, 0).Red != At(x, 1).Red;
    EXPECT_TRUE(differs);
}

}  // namespace
