/*
 * Checks the per-pixel mix on each path that uses it. Every channel, alpha included, moves from
 * the old value toward the blend value by selection weight times strength and is rounded half to
 * even. Also covers turning a percent into the factor, the 34 x 34 strength sample, and when a
 * blend leaves an undo step.
 */
#include "BlendFixture.h"

#include "state/Operation.h"
#include "state/History.h"

namespace {

struct MixCase {
    const char* Name;  // the test's name
    // Streamed after a failure, together with which blend and which pixel failed.
    const char* Says;
    int32_t Percent;
    // Filled into the selection mask for every pixel of the document.
    float Weight;
    uint8_t Old, Src;
    uint8_t Expected;
    uint8_t ExpectedAlpha;  // the blend picture's alpha 125 is mixed in like a colour
};

// gtest prints a case by its name in test listings and failures.
void PrintTo(const MixCase& c, std::ostream* os) { *os << c.Name; }

// Each result is old + (source - old) x weight x percent / 100; for example, alpha in the halfway
// case is 200 + (125 - 200) x 0.5 = 162.5, rounded to 162.
const MixCase MixCases[] = {
    {"StrengthZeroKeepsThePixel", "strength 0 keeps the pixel", 0, 1.0f, 200, 10, 200, 200},
    {"StrengthHundredTakesTheBlendPixel", "strength 100 takes the blend pixel", 100, 1.0f, 200, 10, 10, 125},
    {"HalfBlackOverWhiteRoundsHalfToEven", "50 % of black over white is 127.5, half to even", 50, 1.0f, 255, 0, 128, 190},
    {"HalfWeightAtFullStrengthMovesHalfway", "weight 0.5 at strength 100 moves halfway", 100, 0.5f, 200, 100, 150, 162},
    {"HalfWeightAtHalfStrengthMovesAQuarter", "weight 0.5 at strength 50 moves a quarter", 50, 0.5f, 0, 200, 50, 31},
    {"WeightZeroNeverChanges", "weight 0 never changes", 100, 0.0f, 200, 10, 200, 200},
};

struct BlendMix : BlendFixture, ::testing::WithParamInterface<MixCase> {};

// Through both blends: a one-pixel document and a one-pixel blend picture.
TEST_P(BlendMix, MixesEveryChannelByWeightTimesStrength)
{
    const MixCase& c = GetParam();
    for (const bool region : {false, true}) {
        // Largest indexes 1, 1 make the document 2 x 2 pixels; it is remade on each pass, so the
        // second blend starts again from the old value.
        MakeDocument(1, 1, ColorQuad{c.Old, c.Old, c.Old, c.Old});
        State.SelectionMask.Fill(c.Weight);
        LoadPlainBlend(1, 1, uint32_t(c.Src) * 0x010101u);
        SetBlendStrength(State, c.Percent);
        if (region)
            BlendRegion(State, IntPoint{399, 301}, IntPoint{401, 299});  // the whole 2 x 2 picture
        else
            BlendWhole(State, true);  // the one blend pixel stretched over all four
        for (int32_t x = 0; x <= 1; ++x)
            for (int32_t y = 0; y <= 1; ++y)
                EXPECT_EQ(State.ImagePixels(x, y), (ColorQuad{c.Expected, c.Expected, c.Expected, c.ExpectedAlpha}))
                    << c.Says << (region ? " (region)" : " (whole)") << " at " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BlendMix, ::testing::ValuesIn(MixCases),
                         [](const ::testing::TestParamInfo<MixCase>& info) { return std::string(info.param.Name); });

TEST(MixBlendPixel, StrengthHundredGivesTheBlendColoursAndAlpha125)
{
    // Alpha comes out 125 at factor 1 whatever the old alpha was, and factor 0 hands back the old
    // quad unchanged.
    EXPECT_EQ(MixBlendPixel(ColorQuad{1, 2, 3, 4}, ColorToQuad(0x00302010), 1.0f), (ColorQuad{0x30, 0x20, 0x10, 125}));
    EXPECT_EQ(MixBlendPixel(ColorQuad{1, 2, 3, 4}, ColorToQuad(0x00302010), 0.0f), (ColorQuad{1, 2, 3, 4}));
}

struct BlendStrength : BlendFixture {};

TEST_F(BlendStrength, PercentBecomesTheFactor)
{
    SetBlendStrength(State, 50);
    EXPECT_EQ(State.BlendFactor, 0.5f);
    SetBlendStrength(State, 100);
    EXPECT_EQ(State.BlendFactor, 1.0f);
    SetBlendStrength(State, 0);
    EXPECT_EQ(State.BlendFactor, 0.0f);
}

TEST_F(BlendStrength, SampleGoesFromTheDocumentsToTheBlendPictures)
{
    Picture documentSample{StrengthSampleSize, StrengthSampleSize,
                           ColorBuffer(StrengthSampleSize * StrengthSampleSize, 0x00C86400)};
    Picture blendSample{StrengthSampleSize, StrengthSampleSize,
                        ColorBuffer(StrengthSampleSize * StrengthSampleSize, 0x000000FF)};
    blendSample.Colors[5] = 0x0000FF00;
    // Colors runs row by row, so index 5 is column 5 of row 0; factors 0 and 1 give each side's
    // pixel exactly.
    EXPECT_EQ(MixStrengthSample(documentSample, blendSample, 0.0f).PixelAt(5, 0), 0x00C86400);
    EXPECT_EQ(MixStrengthSample(documentSample, blendSample, 1.0f).PixelAt(5, 0), 0x0000FF00);
    // Red 0 and 255 give 127.5 -> 128; green 100 and 0 give 50; blue 200 and 0 give 100.
    EXPECT_EQ(MixStrengthSample(documentSample, blendSample, 0.5f).PixelAt(33, 33), 0x00643280);
    const Picture mixed = MixStrengthSample(documentSample, blendSample, 0.25f);
    EXPECT_EQ(mixed.Columns, 34);
    EXPECT_EQ(mixed.Rows, 34);
    // A sample smaller than 34 x 34 reads white beyond its edge, as the point reader does.
    const Picture tiny{1, 1, {0}};
    EXPECT_EQ(MixStrengthSample(tiny, tiny, 1.0f).PixelAt(20, 20), 0x00FFFFFF);
}

struct BlendUndo : BlendFixture {};

TEST_F(BlendUndo, AChangingBlendIsAStepAndMarksUnsaved)
{
    MakeDocument(2, 2, ColorQuad{10, 20, 30, 40});
    LoadPlainBlend(3, 3, 0x00FFFFFF);
    SetBlendStrength(State, 100);
    // Stretch is off, and the 3 x 3 white picture covers the whole 3 x 3 document one to one,
    // changing every pixel.
    BlendWhole(State, false);
    EXPECT_TRUE(State.UndoAvailable);
    EXPECT_FALSE(State.ImageSaved);
    EXPECT_EQ(UndoName(State), "Image Blend");
    UndoStep(State);
    EXPECT_EQ(State.ImagePixels(1, 1), (ColorQuad{10, 20, 30, 40}));
}

TEST_F(BlendUndo, ABlendThatChangesNothingLeavesNoStep)
{
    MakeDocument(2, 2, ColorQuad{10, 20, 30, 40});
    // The Operation records the pixels changed between its construction and End as one undo step
    // named Spray; marking the history saved then lets the test see whether the blend clears
    // ImageSaved.
    Operation change(State, "Spray", OperationStep::Picture);
    State.ImagePixels(0, 0) = ColorQuad{1, 1, 1, 1};  // an earlier stroke
    change.End();
    MarkHistorySaved(State);
    LoadPlainBlend(3, 3, 0x00FFFFFF);
    // Strength 0 leaves every pixel as it was, so no step is added and the document stays saved.
    SetBlendStrength(State, 0);
    BlendWhole(State, true);
    EXPECT_TRUE(State.ImageSaved);
    EXPECT_EQ(UndoName(State), "Spray");
    UndoStep(State);
    EXPECT_EQ(State.ImagePixels(0, 0), (ColorQuad{10, 20, 30, 40}));
}

}  // namespace
