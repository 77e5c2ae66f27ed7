/*
 * Checks ReadAllItems and FormatItemLine. ReadAllItems splits text into items at commas and at CR
 * LF, LF or CR; it keeps quoted items whole, trims unquoted ones and skips a byte order mark at
 * the start. FormatItemLine quotes every item and ends the line with CR LF, and the last test
 * reads a formatted line back to show that a comma inside a quoted item survives.
 */
#include "filters/TextItems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ItemCase {
    const char* Name;
    std::string Text;
    std::vector<std::string> Items;
};

void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.Name; }

class TextItems : public ::testing::TestWithParam<ItemCase> {};

TEST_P(TextItems, ReadsItems)
{
    EXPECT_EQ(ReadAllItems(GetParam().Text), GetParam().Items);
}

// In BlankLinesAreEmptyItems each CR LF ends one item and an empty line gives an empty item, so
// four line ends give four items and the last one starts none.
INSTANTIATE_TEST_SUITE_P(
    Forms, TextItems,
    ::testing::Values(
        ItemCase{"QuotedKeepCommasAndBlanks", "\"a, b \",\"c\"\r\n", {"a, b ", "c"}},
        ItemCase{"UnquotedAreTrimmed", "  add , r2 ,\tr3\r\n", {"add", "r2", "r3"}},
        ItemCase{"LineEndsSeparate", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        ItemCase{"BlankLinesAreEmptyItems", "a\r\n\r\nb\r\n\r\n", {"a", "", "b", ""}},
        ItemCase{"EmptyBetweenCommas", "a,,b", {"a", "", "b"}},
        ItemCase{"TextAfterClosingQuoteIsDropped", "\"a\"x,b", {"a", "b"}},
        ItemCase{"UnclosedQuoteRunsToTheEnd", "\"a,b", {"a,b"}},
        ItemCase{"ByteOrderMarkIsSkipped", "\xEF\xBB\xBF\"Blur.fil\"\r\nInvert.fil", {"Blur.fil", "Invert.fil"}},
        ItemCase{"ByteOrderMarkOnlyAtTheStart", "a,\xEF\xBB\xBF", {"a", "\xEF\xBB\xBF"}},
        ItemCase{"EmptyText", "", {}}),
    [](const auto& info) { return info.param.Name; });

TEST(FormatItemLine, QuotesEveryItemAndEndsWithCrLf)
{
    EXPECT_EQ(FormatItemLine({"add", "r2", "r02", "5"}), "\"add\",\"r2\",\"r02\",\"5\"\r\n");
    EXPECT_EQ(ReadAllItems(FormatItemLine({"des", "Soft, warm focus"})),
              (std::vector<std::string>{"des", "Soft, warm focus"}));
}

}  // namespace
