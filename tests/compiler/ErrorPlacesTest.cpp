/*
 * Checks where and how the compiler reports a rejected source. A table of wrong programs drives a
 * parameterized test: it runs CheckSource on each one and compares the reported line, column,
 * quoted text and part of the reason. It then checks that the place really holds that text in the
 * lines as typed. Further tests feed in 2000 generated mixes of fragments, blank sources,
 * megabyte-long words and lines, and a two-byte character. The last test checks the header, source
 * line and caret that FormatDiagnostic prints.
 */
#include "compiler/CompileError.h"
#include "compiler/CompileFilter.h"
#include "compiler/Diagnostic.h"
#include "compiler/NormalizeSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One table row: Line and Column are 1-based and counted in the typed source; Reason need only
// occur somewhere in the message, while Text must equal the quoted place.
struct WrongSource {
    const char* Name;
    std::string Source;  // as typed, lines ended by LF
    int Line;
    int Column;
    const char* Text;    // the user's own text at the place
    const char* Reason;  // a part of the reason
};

// gtest prints a case by its name in test listings and failures.
void PrintTo(const WrongSource& c, std::ostream* os) { *os << c.Name; }

std::string FiftyOneDeclarations()
{
    std::string source;
    for (int i = 1; i <= 51; ++i) source += "var v" + std::to_string(i) + ";\n";
    return source + "main() {\n};\n";
}

// Columns count characters of the typed line; in MissingEndOfMainBlock, "  red = 1;" ends with ";"
// at column 10, the program's last text, which is where that error is shown.
const WrongSource WrongSources[] = {
    {"MissingSemicolonAfterANumber", "Main ()\n{\n   red = 1\n   green = 2;\n};\n", 4, 4, "green",
     "a missing \";\" before \"green\""},
    {"MissingSemicolonAfterAName", "main() {\n  red = rand1\n  Blue = 2;\n};\n", 3, 3, "Blue",
     "a missing \";\" before \"Blue\""},
    {"MissingSemicolonBeforeAnIf", "main() {\n  red = 1\n  if (red > 0) { red = 2; };\n};\n", 3, 3, "if",
     "a missing \";\" before \"if\""},
    {"MissingSemicolonBeforeTheEndOfTheMainBlock", "main() {\n  red = 1\n};\n", 3, 1, "}",
     "a statement without its \";\" before the \"};\" that ends the main block"},
    {"MissingSemicolonBeforeTheEndOfAnIfBlock", "main() {\n  if (red > 1) { red = 0 };\n};\n", 2, 26, "}",
     "a statement without its \";\" before the \"};\" that closes an if block"},
    {"MissingSemicolonBeforeTheEndOfAnOuterIfBlock",
     "main() {\n  if (red > 1) {\n    if (green > 1) { blue = 1; };\n    red = 2\n  };\n};\n", 5, 3, "}",
     "a statement without its \";\" before the \"};\" that closes an if block"},
    {"MissingSemicolonBeforeTheEndOfAFunction", "main() {\n  red = f(red);\n};\nf(x) {\n  return x\n};\n", 6, 1, "}",
     "a statement without its \";\" before the \"}\" that ends function \"f\""},
    {"UnknownName", "main() {\n  red = Lev el * 2;\n};\n", 2, 9, "Lev el", "unknown name \"Lev el\""},
    {"UnknownNameAsTarget", "main() {\n  red = 1;\n  Colour = red;\n};\n", 3, 3, "Colour",
     "unknown name \"Colour\""},
    {"DoubleEquals", "main() {\n  if (red == 10) {\n    red = 0;\n  };\n};\n", 2, 11, "==",
     "\"==\", \">=\" and \"<=\" are not comparisons"},
    {"GreaterOrEqual", "main() {\n  if (red >= 10) { red = 0; };\n};\n", 2, 11, ">=", "are not comparisons"},
    {"UnaryMinus", "main() {\n  red = -rand1;\n};\n", 2, 9, "-", "there are no negative numbers"},
    {"TwoOperatorsInARow", "main() {\n  red = 0 + * green;\n};\n", 2, 11, "+ *",
     "an operand is missing between \"+\" and \"*\""},
    {"MinusAfterAnOperator", "main() {\n  red = 2 * -3;\n};\n", 2, 11, "* -",
     "an operand is missing between \"*\" and \"-\" (there are no negative numbers: write 0-x)"},
    {"OperandMissingAtTheEnd", "main() {\n  red = green + ;\n};\n", 2, 15, "+", "an operand is missing after \"+\""},
    {"OperandMissingAtTheStart", "main() {\n  red = / green;\n};\n", 2, 9, "/", "an operand is missing before \"/\""},
    {"MissingClosingParenthesis", "main() {\n  red = (rand1 + 1 * 2;\n};\n", 2, 9, "(", "a missing \")\""},
    {"ClosingParenthesisWithoutOpening", "main() {\n  red = rand1 + 1) * 2;\n};\n", 2, 18, ")",
     "a \")\" without its \"(\""},
    {"ParenthesesAroundOneOperator", "main() {\n  red = (rand1*255);\n};\n", 2, 9, "(",
     "parentheses around fewer than two operations"},
    {"ErrorInsideAFunctionBody", "main() {\n  red = half(red);\n};\nhalf(x) {\n  return x / tw o;\n};\n", 5, 14,
     "tw o", "unknown name \"tw o\""},
    {"ArgumentOfACallIsTheUsersText", "main() {\n  red = dbl(Foo);\n};\ndbl(x) { return x*2; };\n", 2, 13, "Foo",
     "unknown name \"Foo\""},
    {"UndefinedFunction", "main() {\n  green = Twice(1);\n};\n", 2, 11, "Twice", "\"Twice\" is not a defined function"},
    {"NeighbourOffsetOutOfRange", "main() {\n  red = red(-1, 12);\n};\n", 2, 17, "12",
     "the offset 12 of a neighbour read lies outside -9..9"},
    {"NeighbourReadAssigned", "main() {\n  Red(1,0) = 5;\n};\n", 2, 3, "Red(1,0)", "a neighbour read cannot be assigned"},
    {"FiftyOneDeclarations", FiftyOneDeclarations(), 51, 5, "v51", "more than 50 variables are declared: this is the 51st"},
    {"OddSpacingOverSeveralLines", "  MAIN (\n )\n {\n RED\n  =\n Rand1 *\n  fo o ;\n } ;\n", 7, 3, "fo o",
     "unknown name \"fo o\""},
    {"ConditionWithoutComparison", "main() {\n  if (red) { red = 0; };\n};\n", 2, 7, "red",
     "an if condition without a comparison operator"},
    {"ReturnOutsideAFunction", "main() {\n  return red;\n};\n", 2, 3, "return", "\"return\" outside a function body"},
    {"FunctionThatCallsItself", "main() {\n  red = f(red);\n};\nf(x) {\n  return f(x);\n};\n", 5, 10, "f",
     "function \"f\" calls itself"},
    {"MissingEndOfMainBlock", "main() {\n  red = 1;\n", 2, 10, ";",
     "the main block must end with \"};\" (or an if block misses its \"};\") (shown at the end of the program)"},
    {"NoMainBlock", "var level;\nmane() {\n};\n", 2, 1, "mane()",
     "\"mane()\" stands after the declarations, where \"main() {\" belongs"},
    {"NoMainBlockAtAll", "Red = 1;\n", 1, 1, "Red = 1", "\"Red = 1\" stands where the program must begin with"},
};

// Splits at LF only and keeps the text after the last LF, so "a\nb\n" gives "a", "b" and an empty
// last line; a CR stays part of its line.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

// The fixture adds nothing to TestWithParam; each test reads its WrongSource through GetParam.
class ErrorPlaces : public ::testing::TestWithParam<WrongSource> {};

// The passes join text across line breaks; the message quotes each line's words as written.
TEST(ErrorQuotes, WordsJoinedAcrossALineBreakAreQuotedLineByLine)
{
    const CompileResult result = CheckSource(UnifyLineBreaks("main() {\n  red = zzz\n    blue;\n};\n"));
    ASSERT_FALSE(result.Ok);
    EXPECT_EQ(result.Reason, "unknown name \"zzz\" followed by \"blue\" on line 3");
    EXPECT_EQ(result.Place.Line, 2);
    EXPECT_EQ(result.Place.Column, 9);
}

TEST_P(ErrorPlaces, NameTheUsersLineColumnTextAndReason)
{
    const WrongSource& c = GetParam();
    // UnifyLineBreaks runs before checking, yet the lines below are split from c.Source, so the
    // place must be given in the text as typed.
    const CompileResult result = CheckSource(UnifyLineBreaks(c.Source));
    ASSERT_FALSE(result.Ok);
    EXPECT_NE(result.Reason.find(c.Reason), std::string::npos) << result.Reason;
    EXPECT_EQ(result.Place.Line, c.Line) << result.Reason;
    EXPECT_EQ(result.Place.Column, c.Column) << result.Reason;
    EXPECT_EQ(result.Place.Text, c.Text);

    // The place and its text are the user's own: that line, and the text at that column.
    const std::vector<std::string> lines = SplitLines(c.Source);
    ASSERT_GE(result.Place.Line, 1);
    ASSERT_LE(result.Place.Line, static_cast<int>(lines.size()));
    const std::string& line = lines[static_cast<size_t>(result.Place.Line - 1)];
    EXPECT_EQ(result.Place.LineText, line);
    // Column - 1 is used as a byte offset, which matches the character column only because every
    // table source is ASCII.
    EXPECT_EQ(line.compare(static_cast<size_t>(result.Place.Column - 1), std::string(c.Text).size(), c.Text), 0)
        << line;
    // The rewritten text of the passes never reaches the user.
    EXPECT_EQ(result.Reason.find(" in \""), std::string::npos) << result.Reason;
}

// The last argument names each instance after its Name field, so every Name must consist of
// letters, digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(WrongSources, ErrorPlaces, ::testing::ValuesIn(WrongSources),
                         [](const ::testing::TestParamInfo<WrongSource>& info) { return info.param.Name; });

TEST(ErrorPlaces, EveryRejectedSourceOfTheHostileMixHasAPlaceInTheSource)
{
    // Whatever the pass that rejects it, an error points at a line and column of the source.
    const char* fragments[] = {"main", "(", ")", "{", "}", ";", "if", "(red>1)", "return", "var", "x", "r99", "=",
                               "+", "-", "*", "/", "^", "!=", "f(", "};", "0.5", "e", "\n", " ", "tar1", ","};
    // A linear congruential generator from the fixed seed 777 builds the same 2000 sources on
    // every run; the index uses bits 16 and up, because the low bits of such a generator repeat in
    // short cycles.
    unsigned seed = 777;
    for (int round = 0; round < 2000; ++round) {
        // Odd rounds open a main block first, so mixes are tried both with and without a proper
        // beginning; pieces runs from 1 to 13.
        std::string source = round % 2 ? "main(){\n" : "";
        const int pieces = 1 + round % 13;
        for (int i = 0; i < pieces; ++i) {
            seed = seed * 1103515245u + 12345u;
            source += fragments[(seed >> 16) % std::size(fragments)];
        }
        // Every third round closes the block and repeats the mix built so far as the body of f;
        // the right side is complete before += changes source.
        if (round % 3 == 0) source += "};\nf(x){" + source + "};";
        const std::string unified = UnifyLineBreaks(source);
        const CompileResult result = CheckSource(unified);
        // An accepted source has no place to check, and neither does a reason that starts with
        // "internal" (rfind at position 0 tests the prefix).
        if (result.Ok || result.Reason.rfind("internal", 0) == 0) continue;
        const std::vector<std::string> lines = SplitLines(source);
        ASSERT_GE(result.Place.Line, 1) << source;
        ASSERT_LE(result.Place.Line, static_cast<int>(lines.size())) << source;
        EXPECT_GE(result.Place.Column, 1) << source;
        // The column may be one past the line's last character, the place just after its text, as
        // on the empty line after a final LF.
        EXPECT_LE(result.Place.Column, static_cast<int>(lines[static_cast<size_t>(result.Place.Line - 1)].size()) + 1)
            << source;
    }
}

TEST(ErrorPlaces, AnEmptyOrBlankSourceSaysOnceWhereItIsShown)
{
    // CheckSource gets these raw, without UnifyLineBreaks, so it must itself treat CR, tabs and
    // spaces as blank.
    for (const std::string source : {"", "\r\n", "  \r\n\t\r\n "}) {
        const CompileResult result = CheckSource(source);
        ASSERT_FALSE(result.Ok);
        EXPECT_EQ(result.Reason, "the program is empty: it has no \"main() {\" block (shown where the program begins)");
    }
}

// A megabyte of one word, or a whole program on one line: the reason quotes a word by its
// start, and the printed line is cut around the place, the caret still under it.
TEST(ErrorPlaces, MessagesQuoteAtMostALinesWorthOfText)
{
    // The word is 1,048,576 q's; the reason keeps its first 57 and adds "...", and the whole
    // diagnostic stays under 500 bytes.
    const CompileResult word = CheckSource("main(){red=" + std::string(1 << 20, 'q') + ";};");
    ASSERT_FALSE(word.Ok);
    EXPECT_EQ(word.Reason, "unknown name \"" + std::string(57, 'q') + "...\"");
    EXPECT_LT(FormatDiagnostic("big.flt", word.Reason, word.Place).size(), 500u);

    std::string statements;
    for (int i = 0; i < 2000; ++i) statements += "red=1;";
    // foo is the only unknown name and stands at the start, middle or end of a line of 12,000
    // characters or more, so the printed line has to be cut around it.
    for (const std::string& line : {"main(){foo=1;" + statements + "};", "main(){" + statements + "foo=1;" + statements + "};",
                                    "main(){" + statements + "foo=1;};"}) {
        const CompileResult result = CheckSource(line);
        ASSERT_FALSE(result.Ok);
        const std::string printed = FormatDiagnostic("one.flt", result.Reason, result.Place);
        EXPECT_LT(printed.size(), 500u);
        // The diagnostic's second line shows the source and its third holds the marks; the caret's
        // offset in the marks line must land on "foo" in the shown line, so the cut has to shift
        // both lines alike.
        const size_t shown = printed.find('\n') + 1, marks = printed.find('\n', shown) + 1;
        const size_t caret = printed.find('^', marks) - marks;
        EXPECT_EQ(printed.compare(shown + caret, 3, "foo"), 0) << printed;
    }
}

// Quoted text can hold double quotes, run over thousands of lines or be a name or number a
// megabyte long: the reason still quotes about a line of it.
TEST(ErrorPlaces, QuotesOfHugeTextsStayWithinALine)
{
    const std::string name(1 << 20, 'n');
    std::string lines = "main(){red=zzz\n";
    for (int i = 0; i < 100000; ++i) lines += "blue\n";
    const struct {
        std::string Source;
        std::string Reason;
    } cases[] = {
        {"main(){red=a\"" + std::string(1 << 20, 'q') + ";};",
         "\"a\"" + std::string(55, 'q') + "...\" is not a single name or number"},
        {lines + ";};",
         "unknown name \"zzz\" followed by \"blue\" on line 2 followed by \"blue\" on line 3 followed by \"blue\" on "
         "line 4 ..."},
        {"main(){red=red(" + std::string(1 << 20, '1') + ",0);};",
         "the offset " + std::string(57, '1') + "... of a neighbour read lies outside -9..9"},
        {"main(){red=" + name + "(1);};\n" + name + "(x){return " + name + "(x);};",
         "function \"" + name.substr(0, 57) + "...\" calls itself"},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckSource(UnifyLineBreaks(c.Source)).Reason, c.Reason);
}

TEST(ErrorPlaces, ColumnsCountCharactersNotBytes)
{
    // "é" is two bytes and one character.
    const CompileResult result = CheckSource("var \xC3\xA9; main() { red = Foo; };");
    // "var é;" declares a non-ASCII name; Foo starts at character 23 but at byte 24, and the
    // expected 23 shows that é counts once.
    ASSERT_FALSE(result.Ok);
    EXPECT_EQ(result.Place.Line, 1);
    EXPECT_EQ(result.Place.Column, 23);
    EXPECT_EQ(result.Place.Text, "Foo");
}

TEST(FormatDiagnostic, PrintsNameLineColumnTheLineAndACaretUnderTheText)
{
    // The fields are line, column, quoted text and the whole line as typed.
    SourcePlace place{2, 9, "Lev el", "  red = Lev el * 2;"};
    // The marks line is spaces up to the column, then ^ under the first character and ~ under each
    // further one: "Lev el" has 6 characters, so ^ is followed by 5 ~.
    EXPECT_EQ(FormatDiagnostic("f.flt", "unknown name \"Lev el\"", place),
              "f.flt:2:9: error: unknown name \"Lev el\"\n"
              "  red = Lev el * 2;\n"
              "        ^~~~~~\n");
    // A tab before the column stays a tab, so the caret stands under the text however wide it is drawn.
    place = {1, 3, "x", "\tr x"};
    // Other characters before the column become spaces: "\tr x" at column 3 gives a tab, a space,
    // then ^.
    EXPECT_EQ(FormatDiagnostic("<stdin>", "why", place), "<stdin>:1:3: error: why\n\tr x\n\t ^\n");
    // A value-initialised place prints only the file name and the reason, with no position, source
    // line or caret.
    EXPECT_EQ(FormatDiagnostic("f.flt", "why", SourcePlace{}), "f.flt: error: why\n");
}

}  // namespace
