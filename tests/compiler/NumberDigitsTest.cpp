// Numbers the compiler writes read back as the same single-precision number: seven
// significant digits where they are enough (so the files it wrote before stay as they
// were), nine where seven would land on another number.
#include "CompilerTestSupport.h"
#include "compiler/TextRules.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <string>

namespace {

float ReadBack(const std::string& text)
{
    float value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(result.ec, std::errc()) << text;
    EXPECT_EQ(result.ptr, text.data() + text.size()) << text;
    return value;
}

struct Written {
    const char* Name;
    float Value;
    const char* Text;
};
void PrintTo(const Written& c, std::ostream* os) { *os << c.Name; }
struct NumberDigits : ::testing::TestWithParam<Written> {};

TEST_P(NumberDigits, AreWrittenInTheFewestOfSevenOrNineThatReadBackTheSame)
{
    const std::string text = FormatSingle(GetParam().Value);
    EXPECT_EQ(text, GetParam().Text);
    EXPECT_EQ(std::bit_cast<uint32_t>(ReadBack(text)), std::bit_cast<uint32_t>(GetParam().Value)) << text;
}

const Written Numbers[] = {
    // Seven digits are enough: written as before.
    {"Whole", 255.0f, "255"},
    {"Half", 0.5f, "0.5"},
    {"Tenth", 0.1f, "0.1"},
    {"TenMillionItself", 10000000.0f, "1e+07"},
    {"TinyButExact", 1e-30f, "1e-30"},
    // Seven digits land on another number.
    {"TenMillionAndFive", 10000005.0f, "10000005"},
    {"TwoToTheTwentyFour", 16777216.0f, "16777216"},
    {"PiInSinglePrecision", 3.14159265f, "3.14159274"},
    {"OneAndTheSmallestStep", 1.00000012f, "1.00000012"},
    {"LargestSingle", 3.40282347e38f, "3.40282347e+38"},
    {"SmallFraction", 0.333333343f, "0.333333343"},
    {"FractionOfAGreatNumber", 123456.79f, "123456.789"},
    {"SmallestNormal", 1.17549435e-38f, "1.17549435e-38"},
    {"OneStepAboveATenth", 0.100000009f, "0.100000009"},
    {"SmallestStepItself", 1.40129846e-45f, "1.401298e-45"},
};

INSTANTIATE_TEST_SUITE_P(Table, NumberDigits, ::testing::ValuesIn(Numbers),
                         [](const ::testing::TestParamInfo<Written>& info) { return std::string(info.param.Name); });

TEST(NumberDigits, EverySampledSingleReadsBackAsItself)
{
    // Every 997th positive finite bit pattern, from the smallest step to the largest number.
    for (uint32_t bits = 1; bits < 0x7f800000u; bits += 997) {
        const float value = std::bit_cast<float>(bits);
        const std::string text = FormatSingle(value);
        ASSERT_EQ(std::bit_cast<uint32_t>(ReadBack(text)), bits) << text;
    }
}

TEST(NumberDigits, AParameterRangeOfLargeNumbersStaysARange)
{
    const std::string file = CompiledFileOf("param big (10000000, 10000005, 10000000);\nmain() {\n  red = big;\n};\n");
    EXPECT_NE(file.find("\"param\",\"r50\",\"1e+07\",\"10000005\",\"1e+07\",\"big\""), std::string::npos) << file;
    const std::vector<FilterParameter> read = ParametersReadBack(file);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].Max, 10000005.0f);
}

TEST(NumberDigits, AFirstOperandKeepsItsNearestSingle)
{
    // 16777217 is no single; its nearest is 16777216, not the 16777220 of seven digits.
    EXPECT_EQ(LinesOf("var a;main(){a=16777000;red=16777217-a;};"),
              (std::vector<std::string>{"mov,r50,16777000", "sub,r2,16777216,r50"}));
}

}  // namespace
