// Reading the picture anywhere (bilinear, 0 outside) and the maths instructions, on small
// pictures with hand-computed results, the same on both filter paths.
#include "filters/ApplyFilter.h"
#include "filters/FilterTestSupport.h"
#include "filters/AnalyseProgram.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
    const char* Name;
    std::vector<uint8_t> Reds;  // the picture's reds from the left, one row
    const char* Program;        // its result goes to red; pixel (0, 0) is looked at
    uint8_t Red;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.Name; }

// RedAfter builds a one-row picture from Reds, with blue 9, green 8 and alpha 125 on every pixel.
// It runs the case's program as filter 1 and returns the new red of pixel (0, 0); ScalarOnly true
// holds the run to the scalar path.
struct Sampling : ShellFixture, ::testing::WithParamInterface<Case> {
    uint8_t RedAfter(bool scalarOnly)
    {
        const std::vector<uint8_t>& reds = GetParam().Reds;
        EXPECT_TRUE(CreateDocument(State, static_cast<int32_t>(reds.size()) - 1, 0));
        State.ImageLoaded = true;
        for (size_t x = 0; x < reds.size(); ++x) State.ImagePixels(static_cast<int32_t>(x), 0) = ColorQuad{9, 8, reds[x], 125};
        State.FilterTable = {Program(GetParam().Program)};
        State.FilterCount = 1;
        State.FilterRun.ScalarOnly = scalarOnly;
        ApplyFilter(State, 1);
        return State.ImagePixels(0, 0).Red;
    }
};

TEST_P(Sampling, GivesTheHandComputedRedOnBothPaths)
{
    // The picture is rebuilt for each path, so both paths must give the same red.
    EXPECT_EQ(RedAfter(true), GetParam().Red);
    EXPECT_EQ(RedAfter(false), GetParam().Red);
}

// A read mixes the pixels around a point by distance and counts outside pixels as 0. At x 0.25 it
// gives 0.75 x 10 + 0.25 x 30 = 15; at 1.5 it gives half of 30 and half of nothing, 15; at (0.5,
// 0.5) one pixel keeps a quarter of 100. atan2 takes y first: atan2,1,-1 is 3pi/4, and x 100 gives
// 235.6, stored as 236. Stored results round to the nearest whole number and clamp to 0 to 255,
// with infinity giving 255 and not-a-number 0.
const Case Cases[] = {
    {"WholePointReadsThatPixel", {10, 30}, "redat,r2,1,0", 30},
    {"HalfWayMixesTwo", {10, 30}, "redat,r2,0.5,0", 20},
    {"QuarterWayMixesByThreeToOne", {10, 30}, "redat,r2,0.25,0", 15},
    {"PastTheRightEdgeCountsZero", {10, 30}, "redat,r2,1.5,0", 15},
    {"BeforeTheLeftEdgeCountsZero", {10, 30}, "redat,r2,-0.5,0", 5},
    {"AboveTheTopRowCountsZero", {10, 30}, "redat,r2,0,0.5", 5},
    {"WhollyOutside", {10, 30}, "redat,r2,2,0", 0},
    {"FarOutside", {10, 30}, "redat,r2,-1e30,5e9", 0},
    {"NotANumberReadsZero", {10, 30}, "div,r40,0,0,redat,r2,r40,0", 0},
    {"InfinityReadsZero", {10, 30}, "div,r40,1,0,redat,r2,0,r40", 0},
    {"OnePixelAQuarterOfItAtTheCorner", {100}, "redat,r2,0.5,0.5", 25},
    {"OtherChannels", {10}, "greenat,r2,0,0,blueat,r3,0,0,alphaat,r4,0,0,add,r2,r2,r3,add,r2,r2,r4", 8 + 9 + 125},
    {"SquareRoot", {0}, "sqrt,r2,2025", 45},
    {"SquareRootOfANegativeIsNotANumberAndStoresZero", {7}, "sqrt,r2,-1", 0},
    {"FloorGoesDown", {0}, "floor,r40,-0.5,add,r2,r40,101", 100},
    {"FloorOfAWholeNumber", {0}, "floor,r2,7", 7},
    {"NaturalLogarithm", {0}, "exp,r40,2.718281828,3,log,r2,r40", 3},
    {"LogarithmOfZeroIsMinusInfinityAndStoresZero", {9}, "log,r2,0", 0},
    {"Atan2FirstQuadrant", {0}, "atan2,r40,1,1,mul,r2,r40,100", 79},           // pi/4 x 100
    {"Atan2SecondQuadrant", {0}, "atan2,r40,1,-1,mul,r2,r40,100", 236},        // 3pi/4
    {"Atan2ThirdQuadrant", {0}, "atan2,r40,-1,-1,mul,r40,r40,50,add,r2,r40,200", 82},  // -3pi/4 x 50 + 200
    {"Atan2FourthQuadrant", {0}, "atan2,r40,-1,1,mul,r40,r40,50,add,r2,r40,200", 161},  // -pi/4
    {"Atan2PositiveYAxis", {0}, "atan2,r40,1,0,mul,r2,r40,100", 157},          // pi/2
    {"Atan2NegativeXAxis", {0}, "atan2,r40,0,-1,mul,r2,r40,80", 251},          // pi
    {"Atan2AtTheOrigin", {5}, "atan2,r2,0,0", 0},
    {"Min", {0}, "min,r2,40,-3,add,r2,r2,50", 47},
    {"Max", {0}, "max,r2,40,-3", 40},
    {"MinOfANumberAndNotANumberIsTheNumber", {0}, "div,r40,0,0,min,r2,r40,33", 33},
    {"MaxWithInfinity", {3}, "div,r40,1,0,max,r2,r40,2", 255},
};

INSTANTIATE_TEST_SUITE_P(Reads, Sampling, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.Name); });

TEST_F(Sampling, ReadsThePictureAsItWasBeforeTheRun)
{
    // Each pixel takes the red of the one on its left: pixel 1 must see pixel 0's old red.
    for (bool scalarOnly : {true, false}) {
        ASSERT_TRUE(CreateDocument(State, 2, 0));
        State.ImageLoaded = true;
        for (int32_t x = 0; x <= 2; ++x) State.ImagePixels(x, 0) = ColorQuad{0, 0, static_cast<uint8_t>(10 + x), 125};
        // r19 and r20 hold the pixel's own x and y here, so r40 = x - 1 reads the left neighbour.
        // Pixel 0 reads outside and gets 0, and pixel 2 gets 11 although pixel 1 has already been
        // changed.
        State.FilterTable = {Program("sub,r40,r19,1,redat,r2,r40,r20")};
        State.FilterCount = 1;
        State.FilterRun.ScalarOnly = scalarOnly;
        ApplyFilter(State, 1);
        EXPECT_EQ(State.ImagePixels(0, 0).Red, 0);
        EXPECT_EQ(State.ImagePixels(1, 0).Red, 10);
        EXPECT_EQ(State.ImagePixels(2, 0).Red, 11);
    }
}

TEST(SamplingAnalysis, ReachesAnywhereAndRunsBatched)
{
    // Reading at register coordinates can land anywhere; the analysis marks this as
    // SamplesAnywhere and reports reach anywhere, yet the program still runs batched.
    const ProgramAnalysis analysis = AnalyseProgram(Program("redat,r2,r19,r20"));
    EXPECT_TRUE(analysis.SamplesAnywhere);
    EXPECT_TRUE(analysis.ReadsPixels);
    EXPECT_TRUE(RunsBatched(analysis));
    EXPECT_NE(DescribeAnalysis(analysis).find("; reach: anywhere"), std::string::npos);
}

}  // namespace
