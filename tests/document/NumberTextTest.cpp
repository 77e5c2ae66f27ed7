// Numbers kept in the settings file, which anyone may edit by hand.
#include "document/NumberText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A table row: the text as it would stand in the settings file, and the value WholeNumberHeldTo
// must return for it.
struct HeldCase {
    const char* Name;
    const char* Text;
    int32_t Expected;  // with fallback 1024 and the range 16 to 65536
};
void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.Name; }
// Each HeldCase below runs the test once.
struct WholeNumbersHeld : ::testing::TestWithParam<HeldCase> {};

TEST_P(WholeNumbersHeld, TakeTheFallbackForTextAndTheRangeForNumbers)
{
    EXPECT_EQ(WholeNumberHeldTo(GetParam().Text, 1024, 16, 65536), GetParam().Expected);
}

// Text that is not wholly a decimal number, such as hex, a trailing unit, inf or empty, gives the
// fallback 1024. Any readable decimal, even beyond an int or a double, is clamped to 16..65536,
// and a fraction is dropped, so 100.5 gives 100.
INSTANTIATE_TEST_SUITE_P(
    Table, WholeNumbersHeld,
    ::testing::Values(HeldCase{"InRange", "512", 512}, HeldCase{"BlanksAround", " 2048 ", 2048},
                      HeldCase{"Word", "lots", 1024}, HeldCase{"Empty", "", 1024}, HeldCase{"NumberThenWord", "12MiB", 1024},
                      HeldCase{"Hexadecimal", "0x100", 1024}, HeldCase{"Infinity", "inf", 1024},
                      HeldCase{"BeyondAnInt", "99999999999", 65536}, HeldCase{"BeyondADouble", "1e999", 65536},
                      HeldCase{"BelowTheRange", "3", 16}, HeldCase{"Negative", "-5", 16},
                      HeldCase{"FarNegative", "-99999999999", 16}, HeldCase{"Fraction", "100.5", 100},
                      HeldCase{"Exponent", "2e3", 2000}, HeldCase{"PlusSign", "+64", 64}),
    [](const ::testing::TestParamInfo<HeldCase>& info) { return std::string(info.param.Name); });

}  // namespace
