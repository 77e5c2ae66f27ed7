#include "compiler/MappedText.h"
#include "compiler/TextRules.h"

#include <gtest/gtest.h>

namespace {

// "ab cd" as the source; the text without the space, each character at its source offset.
MappedText Normalised()
{
    MappedText text;
    text.push_back('a', 0);
    text.push_back('b', 1);
    text.push_back('c', 3);
    text.push_back('d', 4);
    return text;
}

TEST(MappedText, TextPutInPlaceOfOtherTextSpansWhatItReplaced)
{
    MappedText text = Normalised();
    text.replace(0, 4, "r02");  // a name bound to its register
    EXPECT_EQ(text, "r02");
    EXPECT_EQ(text.Span(0, 3), std::make_pair(0u, 4u));
    text.replace(0, 3, "x");  // shorter than the register it replaces
    EXPECT_EQ(text.Span(0, 1), std::make_pair(0u, 0u));
}

TEST(MappedText, CutCopiedAndInsertedTextKeepsItsOffsets)
{
    const MappedText source = Normalised();
    MappedText text = source.substr(2);              // "cd" at 3, 4
    text.insert(1, source.substr(0, 1));             // "cad"
    EXPECT_EQ(text, "cad");
    EXPECT_EQ(text.Origin(1), 0u);
    text = "(" + text + ")";                         // plain text beside mapped text stands for its neighbour
    EXPECT_EQ(text.Span(0, 5), std::make_pair(3u, 4u));
    text.erase(0, 2);
    EXPECT_EQ(text, "ad)");
    EXPECT_EQ(text.Origin(0), 0u);
    EXPECT_EQ(ReplaceAll(text, "ad", "xyz").Span(0, 3), std::make_pair(0u, 4u));
    // Text that stands for nothing borrows the nearest offset there is.
    EXPECT_EQ(MappedText("free").Origin(2), MappedText::Nowhere);
    EXPECT_EQ((MappedText("ab") + Normalised()).Origin(0), 0u);
}

}  // namespace
