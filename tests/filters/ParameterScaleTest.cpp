#include "filters/ParameterScale.h"

#include <gtest/gtest.h>

namespace {

struct ScaleCase {
    float Min, Max, Default;
    double Step;
    int32_t Decimals;
    int32_t Positions;
};

// The step follows the range's power of ten; the decimals show the step and the declared
// numbers exactly.
TEST(ParameterScale, StepAndDecimalsFollowTheRange)
{
    const ScaleCase cases[] = {
        {0, 1, 0.5f, 0.01, 2, 100},          // hundredths
        {0, 100, 40, 1, 0, 100},             // whole numbers
        {0, 255, 128, 1, 0, 255},
        {-10, 10, 0, 0.1, 1, 200},
        {0, 99, 1, 0.1, 1, 990},             // below 100 a whole range still moves in tenths
        {0, 2000, 3, 10, 0, 200},
        {0, 0.05f, 0.01f, 0.0001, 4, 500},
        {0, 1, 0.125f, 0.01, 3, 100},        // the default shows as declared
        {0, 250.5f, 10, 1, 1, 251},          // the last position is the maximum
        {5, 5, 5, 1, 0, 0},                  // nothing to choose
    };
    for (const ScaleCase& c : cases) {
        const FilterParameter p{50, "x", c.Min, c.Max, c.Default};
        const ParameterScale scale = ScaleOf(p);
        SCOPED_TRACE(testing::Message() << c.Min << ".." << c.Max << " default " << c.Default);
        EXPECT_NEAR(scale.Step, c.Step, c.Step * 1e-9);
        EXPECT_EQ(scale.Decimals, c.Decimals);
        EXPECT_EQ(scale.Positions, c.Positions);
    }
}

TEST(ParameterScale, PositionsAndValuesMeetAtTheEnds)
{
    const FilterParameter p{50, "x", -1, 250.5f, 10};
    const ParameterScale scale = ScaleOf(p);
    EXPECT_EQ(ValueAtPosition(p, scale, 0), -1);
    EXPECT_EQ(ValueAtPosition(p, scale, scale.Positions), 250.5);
    EXPECT_EQ(ValueAtPosition(p, scale, 11), 10);
    EXPECT_EQ(PositionOfValue(p, scale, 10), 11);
    EXPECT_EQ(PositionOfValue(p, scale, 250.5), scale.Positions);
    EXPECT_EQ(PositionOfValue(p, scale, 1e9), scale.Positions);
    EXPECT_EQ(PositionOfValue(p, scale, -1e9), 0);
}

}  // namespace
