/*
 * Tests how an engine name is read and how the chosen engine is described. Only the exact
 * lowercase names batched, scalar and jit select an engine. Null, empty, a different case or a
 * trailing space all fall back to Jit. DescribeEngine writes one comment line naming the engine
 * and why, and an analysis reason such as flags carried between pixels is given ahead of the
 * requested kind.
 */
#include "filters/EngineChoice.h"

#include <gtest/gtest.h>

namespace {

TEST(EngineFromText, NamesTheThreeEnginesAndTakesTheGeneratedCodeForAnythingElse)
{
    EXPECT_EQ(EngineFromText("batched"), EngineKind::Batched);
    EXPECT_EQ(EngineFromText("scalar"), EngineKind::Scalar);
    EXPECT_EQ(EngineFromText("jit"), EngineKind::Jit);
    for (const char* other : {static_cast<const char*>(nullptr), "", "Batched", "fast", "scalar "})
        EXPECT_EQ(EngineFromText(other), EngineKind::Jit) << (other ? other : "unset");
}

TEST(DescribeEngine, GivesTheAnalysisReasonForAProgramKeptScalar)
{
    ProgramAnalysis carried;
    carried.CarriesFlags = true;
    EXPECT_EQ(DescribeEngine(carried, EngineKind::Jit), "# engine: scalar (its flags pass from pixel to pixel)\n");
    EXPECT_EQ(DescribeEngine(ProgramAnalysis{}, EngineKind::Scalar), "# engine: scalar (PICTAVO_ENGINE=scalar)\n");
    EXPECT_EQ(DescribeEngine(ProgramAnalysis{}, EngineKind::Batched), "# engine: batched (PICTAVO_ENGINE=batched)\n");
}

}  // namespace
