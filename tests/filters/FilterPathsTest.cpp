// The batched path and the generated machine code against the scalar interpreter, the
// reference: for every program the pictures must be byte for byte the same and so must the
// compare flags the run leaves.
#include "filters/ApplyFilter.h"
#include "filters/FilterRange.h"
#include "filters/Interpreter.h"
#include "filters/JitProgram.h"
#include "filters/AnalyseProgram.h"
#include "filters/FilterTestSupport.h"
#include "files/TextFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace {

// The three ways a run can execute a program; only Scalar is the reference the others are held to.
enum class Path { Scalar, Batched, Jit };

// One parameterised program: a name gtest shows through PrintTo and the program text, comma
// separated as Program accepts it.
struct PathCase {
    const char* Name;
    std::string Text;
};

// Makes gtest print a case by its Name in listings and failures instead of its raw bytes.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.Name; }

// A picture of varied pixels, weights of every kind (0, partial, 1, above 1, negative, NaN)
// and flags left by an earlier run.
struct Run : ShellFixture {
    // Creates a width + 1 by height + 1 document (the loops run to width and height inclusive),
    // fills it with patterned pixels and weights, and installs the one program with a fixed seed
    // and fixed colours so every path sees the same inputs.
    void Make(int32_t width, int32_t height, const std::string& text)
    {
        ASSERT_TRUE(CreateDocument(State, width, height));
        State.ImageLoaded = true;
        const float weights[] = {1, 0.5f, 0, 1, 0.3f, 1, 0.25f, 1.5f, -1, std::numeric_limits<float>::quiet_NaN(), 1};
        for (int32_t x = 0; x <= width; ++x)
            for (int32_t y = 0; y <= height; ++y) {
                // Byte casts wrap, so at (24, 17) red is (888 + 187) mod 256 = 51.
                State.ImagePixels(x, y) = ColorQuad{static_cast<uint8_t>(x * 37 + y * 11), static_cast<uint8_t>(x * y),
                                                    static_cast<uint8_t>(255 - x * 3 - y), static_cast<uint8_t>(y * 29)};
                // Weights cycle by (7x + 3y) mod 11; pixel (3, 4) takes weights[33 % 11] =
                // weights[0] = 1, the full weight the parameter test relies on.
                State.SelectionMask(x, y) = weights[(x * 7 + y * 3) % 11];
            }
        State.FilterTable = {Program(text)};
        State.FilterCount = 1;
        State.FixedRandomSeed = 11;
        State.PrimaryColor = ColorQuad{1, 2, 3, 4};
        State.SecondaryColor = ColorQuad{200, 150, 100, 50};
    }
    struct Outcome {
        PixelGrid Pixels;
        int32_t Flags;
    };
    // Runs the program on one path with a chunk size and starting compare flags, keeps the pixels
    // and the flags the run leaves, then restores the original pixels so every call starts from
    // the same picture.
    Outcome Apply(Path path, int64_t chunk, int32_t flags)
    {
        const PixelGrid before = State.ImagePixels;
        // Jit leaves both ScalarOnly and BatchedOnly false, so the run is free to use generated
        // code.
        State.FilterRun.ScalarOnly = path == Path::Scalar;
        State.FilterRun.BatchedOnly = path == Path::Batched;
        State.FilterRun.ChunkPixels = chunk;
        State.FilterRun.CompareFlags = flags;
        ApplyFilter(State, 1);
        Outcome outcome{State.ImagePixels, State.FilterRun.CompareFlags};
        State.ImagePixels = before;
        return outcome;
    }
};

// The faster paths each run a program the analysis lets them run; the generated code must
// cover every such program, loops included, on a processor that runs it.
void ExpectCodeFor(const FilterRecord& program)
{
    // Only programs the analysis admits to the batched path, on a processor with AVX2, must build
    // as generated code; for the rest this returns without checking.
    const ProgramAnalysis analysis = AnalyseProgram(program);
    if (!RunsBatched(analysis) || !ProcessorHasAvx2()) return;
    PixelGrid source;
    // PrepareSlots needs a source grid; this one is only allocated, with bounds reaching below
    // zero on both axes.
    ASSERT_TRUE(source.Allocate(-9, 40, -9, 30));
    std::string whyNot;
    // whyNot receives the builder's reason when it fails and is printed with the failed
    // expectation.
    EXPECT_TRUE(BuildJitProgram(PrepareSlots(program, source), analysis, &whyNot)) << whyNot;
}

// Each test compares these paths against the scalar reference.
const Path FasterPaths[] = {Path::Batched, Path::Jit};

// Sizes must match first; then every pixel over the expected grid's bounds is compared, stopping
// at the first difference with its coordinates.
void ExpectSame(const PixelGrid& expected, const PixelGrid& actual)
{
    ASSERT_EQ(expected.Size(), actual.Size());
    for (int32_t x = expected.LowX; x <= expected.HighX; ++x)
        for (int32_t y = expected.LowY; y <= expected.HighY; ++y)
            ASSERT_EQ(expected(x, y), actual(x, y)) << "pixel " << x << ", " << y;
}

struct BothPaths : Run, ::testing::WithParamInterface<PathCase> {};

TEST_P(BothPaths, GiveTheSamePixelsAndFlags)
{
    Make(24, 17, GetParam().Text);
    ExpectCodeFor(State.FilterTable[0]);
    // Each program starts from three compare flag values, because programs such as CarriedFlags
    // jump on flags before any cmp of their own.
    for (int32_t flags : {0, 5, 14}) {
        // The reference always runs with chunk 0; only the faster paths vary the chunk.
        const Outcome reference = Apply(Path::Scalar, 0, flags);
        for (Path path : FasterPaths)
            // Chunks narrower than a strip run up the columns, wider ones along the rows.
            for (int64_t chunk : {int64_t{0}, int64_t{1}, int64_t{37}, int64_t{200}}) {
                SCOPED_TRACE("flags " + std::to_string(flags) + ", chunk " + std::to_string(chunk) +
                             (path == Path::Jit ? ", generated code" : ", batched"));
                const Outcome faster = Apply(path, chunk, flags);
                ExpectSame(reference.Pixels, faster.Pixels);
                EXPECT_EQ(reference.Flags, faster.Flags);
            }
    }
}

// Every case goes through Make, ExpectCodeFor and the comparison above; the lambda names each
// instance after its Name.
INSTANTIATE_TEST_SUITE_P(
    Programs, BothPaths,
    ::testing::Values(
        PathCase{"CarriedFlags", "jeq,3,mov,r2,255,cmp,r2,128,mov,r3,r2"},
        PathCase{"BackwardLoop", "add,r5,r5,1,cmp,r5,r4,jse,0,mov,r3,r5"},
        // Each pixel loops as many rounds as its column, so the lanes of a strip part and meet.
        PathCase{"LoopsOfDifferentLengths", "mov,r40,0,add,r40,r40,3,cmp,r40,r19,jse,1,mul,r2,r40,5"},
        PathCase{"NestedLoopsWithAnEndInside", "mov,r41,0,mov,r40,0,add,r40,r40,1,add,r3,r3,1,cmp,r40,r20,jse,2,"
                                               "add,r41,r41,1,cmp,r41,7,jeq,12,cmp,r41,r19,jse,1,end,mov,r4,r41"},
        PathCase{"LoopThatTakesForwardJumpsInside", "mov,r40,0,cmp,r40,r2,jge,5,add,r2,r2,40,jmp,6,add,r4,r4,9,"
                                                    "add,r40,r40,50,cmp,r40,250,jse,1,mov,r1,r40"},
        PathCase{"EmptySlots", "des,x,nop,mov,r2,1,what,r2,7"},
        PathCase{"EndHalfway", "cmp,r19,5,jge,4,end,mov,r2,0"},
        PathCase{"NestedForwardJumps", "cmp,r19,r20,jse,6,mov,r2,0,cmp,r3,100,jge,8,mov,r4,0,jmp,9,mov,r3,255,add,r1,r1,1"},
        PathCase{"BorderOperands", "add,r2,cr-9+9,cg+9-9,mov,r3,cb-1-1,mov,r4,ca+0+9,sub,r1,cq+1+1,1"},
        PathCase{"NotANumberAndInfinities", "div,r2,0,0,div,r3,1,0,div,r4,-1,0,mul,r1,r3,0,exp,r40,0,-1,add,r1,r1,r40"},
        PathCase{"CompareWithNotANumber", "div,r40,0,0,cmp,r40,r2,jeq,5,mov,r2,0,jse,7,mov,r3,0"},
        PathCase{"PowersSinesAndCosines", "exp,r2,r2,0.5,sin,r3,r19,cos,r40,r20,mul,r4,r40,255,abs,r1,r3,exp,r1,-8,0.3"},
        PathCase{"RandomNumbers", "mul,r2,r6,255,mul,r3,r7,255,mul,r4,r8,255"},
        PathCase{"PredefinedRegistersWritten", "add,r19,r19,r20,mov,r9,5,add,r2,r19,r9,mov,r6,3,add,r3,r6,r21"},
        PathCase{"EveryStartingRegister",
                 "add,r2,r19,r20,add,r3,r9,r10,mul,r4,r22,1000,add,r4,r4,r21,add,r1,r11,r15,add,r1,r1,r5,"
                 "add,r2,r2,r12,add,r2,r2,r16,add,r3,r3,r13,add,r3,r3,r17,add,r4,r4,r14,add,r4,r4,r18,add,r1,r1,r99"},
        PathCase{"RoundingHalves", "div,r2,r19,2,add,r2,r2,100,div,r3,r20,2,mov,r4,127.5"},
        PathCase{"CmpWithoutAValue", "cmp,r2,cq+0+0,cmp,r3,9,jne,5,mov,r2,1"},
        PathCase{"MoreSlotsThanTheJumpTargets", "cmp,r2,r3,jge,99,mov,r2,0,mov,r3,0"},
        PathCase{"MathsAtTheirEdges", "sub,r40,r19,12,sqrt,r2,r40,floor,r3,r40,log,r4,r40,atan2,r41,r40,r20,"
                                      "mul,r41,r41,40,min,r1,r41,r3,max,r2,r2,r1,div,r42,0,0,min,r3,r42,r3"},
        PathCase{"ReadsAnywhere", "mul,r40,r19,0.37,sub,r41,r10,r20,redat,r2,r40,r41,greenat,r3,r41,r40,"
                                  "blueat,r4,-0.5,r20,alphaat,r1,r19,25,div,r42,1,0,redat,r40,r42,1"},
        PathCase{"SignedZerosInMinAndMax", "mul,r40,r19,-0,min,r41,r40,0,div,r2,1,r41,min,r42,0,r40,div,r3,1,r42,"
                                           "max,r43,r40,0,div,r4,1,r43,max,r44,0,r40,div,r1,1,r44"},
        PathCase{"NotANumberInMinAndMax", "div,r40,0,0,min,r2,r40,r2,max,r3,r3,r40,min,r41,r40,r40,add,r4,r41,0,"
                                          "max,r1,r40,r19"},
        PathCase{"LanesPartAndMeet", "cmp,r19,10,jge,7,cmp,r20,5,jse,9,mov,r2,0,jmp,11,mov,r3,0,jmp,11,mov,r4,0,"
                                     "end,add,r1,r1,1,mul,r2,r2,0.5"},
        PathCase{"EndFirst", "end,mov,r2,0"},
        PathCase{"ReadsAnywhereOnOneBranch", "cmp,r19,r20,jge,5,redat,r2,r20,r19,jmp,6,greenat,r3,r19,r20,add,r4,r4,1"}),
    [](const auto& info) { return info.param.Name; });

// Registers r50 to r52 are parameters; a program with no stored choice starts them at each
// parameter's last field, and a stored choice replaces them in order.
TEST_F(Run, ParametersStartTheirRegistersOnBothPaths)
{
    Make(24, 17, "mul,r2,r50,r19,add,r3,r51,r20,cmp,r52,r2,jge,7,mov,r4,r52");
    // The last field is the starting value used without a choice, as a = 2 and b = -7 below
    // confirm.
    State.FilterTable[0].Parameters = {{50, "a", 0, 10, 2}, {51, "b", -100, 100, -7}, {52, "c", 0, 255, 40}};
    State.FilterTable[0].Name = "Sums";
    for (const std::vector<float>& chosen : {std::vector<float>{}, std::vector<float>{0.5f, 90, 200}}) {
        // Choices are found by the filter's Name, set to Sums above; the empty vector falls back
        // to the defaults.
        State.ParameterChoices["Sums"] = chosen;
        const Outcome reference = Apply(Path::Scalar, 0, 0);
        for (Path path : FasterPaths) {
            const Outcome faster = Apply(path, 0, 0);
            ExpectSame(reference.Pixels, faster.Pixels);
            EXPECT_EQ(reference.Flags, faster.Flags);
        }
        // Pixel (3, 4), weight 1: red = a * x, green = b + y.
        const float a = chosen.empty() ? 2 : 0.5f, b = chosen.empty() ? -7 : 90;
        // With defaults red = 2 * 3 = 6 and green = -7 + 4 = -3, clamped to 0; with choices red =
        // 0.5 * 3 = 1.5, which nearbyint rounds to 2, and green = 90 + 4 = 94.
        EXPECT_EQ(reference.Pixels(3, 4).Red, static_cast<uint8_t>(std::nearbyint(std::clamp(a * 3, 0.0f, 255.0f))));
        EXPECT_EQ(reference.Pixels(3, 4).Green, static_cast<uint8_t>(std::nearbyint(std::clamp(b + 4, 0.0f, 255.0f))));
    }
}

// One instance per shipped filter file, compared on every path.
struct ShippedPaths : Run, ::testing::WithParamInterface<std::string> {};

TEST_P(ShippedPaths, GiveTheSamePixelsAndFlags)
{
    std::string text;
    // PICTAVO_SOURCE_DIR points at the source tree, so these programs are read from the resources
    // folder rather than from installed copies.
    ASSERT_TRUE(ReadTextFile(std::string(PICTAVO_SOURCE_DIR) + "/resources/Filters/" + GetParam(), text));
    Make(30, 20, text);
    ExpectCodeFor(State.FilterTable[0]);
    // Starting flags 5 are nonzero, so a program that tests flags before its first cmp still has
    // something to read.
    const Outcome reference = Apply(Path::Scalar, 0, 5);
    for (Path path : FasterPaths) {
        SCOPED_TRACE(path == Path::Jit ? "generated code" : "batched");
        const Outcome faster = Apply(path, 0, 5);
        ExpectSame(reference.Pixels, faster.Pixels);
        EXPECT_EQ(reference.Flags, faster.Flags);
    }
}

// Lists every .fil file in the source tree's Filters folder, sorted so the instances keep a stable
// order between runs.
std::vector<std::string> ShippedFilters()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(PICTAVO_SOURCE_DIR) + "/resources/Filters"))
        if (entry.path().extension() == ".fil") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each instance is named after the file's stem, so Blur.fil would run as
// Filters/ShippedPaths.GiveTheSamePixelsAndFlags/Blur.
INSTANTIATE_TEST_SUITE_P(Filters, ShippedPaths, ::testing::ValuesIn(ShippedFilters()),
                         [](const auto& info) { return std::filesystem::path(info.param).stem().string(); });

// Lanes that loop past the step budget beside lanes that end at once: every path ends the
// same pixels on the budget, with the same bytes.
TEST_F(Run, PixelsThatRunOutOfStepsEndAlikeOnEveryPath)
{
    // Pixels whose r19 equals 3 keep jumping back to the first slot and stop only on the step
    // budget; all the others pass through once.
    Make(24, 17, "add,r5,r5,1,div,r3,r5,1000,cmp,r19,3,jeq,0,mul,r2,r5,10");
    const Outcome reference = Apply(Path::Scalar, 0, 0);
    // PixelsOutOfSteps counts the pixels stopped by the budget in the reference run; each faster
    // path must stop exactly as many.
    const int64_t ended = State.FilterRun.PixelsOutOfSteps;
    EXPECT_GT(ended, 0);
    for (Path path : FasterPaths) {
        SCOPED_TRACE(path == Path::Jit ? "generated code" : "batched");
        const Outcome faster = Apply(path, 0, 0);
        ExpectSame(reference.Pixels, faster.Pixels);
        EXPECT_EQ(reference.Flags, faster.Flags);
        EXPECT_EQ(State.FilterRun.PixelsOutOfSteps, ended);
    }
}

// Large enough to be spread over the threads: the pixels may not depend on the count.
TEST_F(Run, NoiseIsTheSameOnAnyNumberOfThreads)
{
    // A 200 x 150 picture whose every pixel reads the random registers r6 to r8, ending with a cmp
    // so the flags are compared too.
    Make(199, 149, "mul,r2,r6,255,mul,r3,r7,255,mul,r4,r8,255,cmp,r19,r20");
    const Outcome reference = Apply(Path::Scalar, 0, 0);
    // omp_set_num_threads takes effect only in an OpenMP build; otherwise the three rounds repeat
    // the same run.
    for (int threads : {1, 2, 3}) {
#ifdef _OPENMP
        omp_set_num_threads(threads);
#endif
        for (Path path : FasterPaths) {
            const Outcome faster = Apply(path, 0, 0);
            ExpectSame(reference.Pixels, faster.Pixels);
            EXPECT_EQ(reference.Flags, faster.Flags) << threads;
        }
    }
}

// The preview's entry point: a rectangle of the picture, nothing else touched.
TEST_F(Run, ARectangleGetsWhatTheWholeRunGivesIt)
{
    // Reads the left and right neighbours' red, so the rectangle needs source pixels beyond its
    // own edges.
    Make(24, 17, "add,r2,cr-1+0,cr+1+0,mul,r3,r7,255,cmp,r2,r3");
    const Outcome whole = Apply(Path::Batched, 0, 0);

    PixelGrid source;
    // Nine spare pixels on every side, matching offsets up to 9 such as cr-9+9 in BorderOperands;
    // only the picture itself is copied in.
    ASSERT_TRUE(source.Allocate(-9, 24 + 9, -9, 17 + 9));
    for (int32_t x = 0; x <= 24; ++x)
        for (int32_t y = 0; y <= 17; ++y) source(x, y) = State.ImagePixels(x, y);
    PixelGrid target;
    ASSERT_TRUE(target.Allocate(5, 12, 3, 9));  // just the rectangle
    for (int32_t x = 5; x <= 12; ++x)
        for (int32_t y = 3; y <= 9; ++y) target(x, y) = State.ImagePixels(x, y);
    // Fills FilterRun.RandomKey, which the inputs pass on; the comparison with the whole run holds
    // only if the random numbers match.
    SeedFilterRandom(State);
    const FilterInputs inputs{24, 17, State.PrimaryColor, State.SecondaryColor, State.FilterRun.RandomKey, {}};
    int32_t flags = 0;
    // Flags start at 0 as in the whole run; PixelRect is left, bottom, right, top, matching the
    // loops over x 5 to 12 and y 3 to 9.
    RunFilterOverRect(State.FilterTable[0], inputs, FilterGrids{&source, &State.SelectionMask, &target},
                      PixelRect{5, 3, 12, 9}, flags);
    for (int32_t x = 5; x <= 12; ++x)
        for (int32_t y = 3; y <= 9; ++y) ASSERT_EQ(target(x, y), whole.Pixels(x, y)) << x << ", " << y;
}

}  // namespace
