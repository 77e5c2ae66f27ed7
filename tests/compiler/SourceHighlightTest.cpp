/*
 * Tests the line classifier behind source highlighting. ClassifySourceLine splits one line into
 * spans, each with a kind: keyword, predefined name, declared variable, operator, number, comment
 * or error. DeclaredNames collects the names a program declares so the classifier can mark them as
 * variables. State crosses line breaks through flags passed by reference: whether an operand is
 * expected next, which decides if a sign is unary, and whether a block comment is still open. The
 * table pins the marking of single lines; the other tests check carried state, declared names
 * beating keywords, and that no shipped filter source shows an error mark.
 */
#include "compiler/SourceHighlight.h"

#include "files/TextFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <string>
#include <vector>

namespace {

using K = SourceTokenKind;

// A line written with its marks: each span as the text it covers and its kind.
struct Mark {
    // The exact characters the span covers, cut out of the line by its start and length, so that a
    // failing case prints readable text rather than offsets.
    std::string Text;
    K Kind;
    // The defaulted equality lets EXPECT_EQ compare whole vectors of marks, in order.
    friend bool operator==(const Mark&, const Mark&) = default;
};

// Pieces the classifier gives no span to, such as blanks, parentheses, semicolons and unknown
// names like x or f, never appear, so expected lists name only the marked pieces. expectOperand is
// taken by value, so whatever the classifier leaves in it does not reach the caller. The declared
// set defaults to level and a, the names the table uses as variables.
std::vector<Mark> MarksOf(const std::string& line, bool expectOperand = true,
                          const std::set<std::string>& declared = {"level", "a"})
{
    std::vector<Mark> marks;
    for (const SourceSpan& span : ClassifySourceLine(line, declared, expectOperand))
        marks.push_back({line.substr(span.Start, span.Length), span.Kind});
    return marks;
}

// One table row: a name for gtest listings, the line to classify, and its marks in order.
struct LineCase {
    const char* Name;
    std::string Line;
    std::vector<Mark> Expected;
};

// gtest prints a case by its name in test listings and failures.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.Name; }

// Each LineCase in the table below runs MarksEachPiece once.
class ClassifySourceLineTable : public ::testing::TestWithParam<LineCase> {};

TEST_P(ClassifySourceLineTable, MarksEachPiece)
{
    // Every row starts with an operand expected and with level and a declared, through MarksOf's
    // defaults.
    EXPECT_EQ(MarksOf(GetParam().Line), GetParam().Expected);
}

// Rows to note: "= =" with a blank between is still one operator; a sign inside a neighbour read's
// offsets, as in red(-1,0) or green (0, +1), is marked Number, while a sign in any other call or
// bracket is a unary Operator; unary plus is an error where unary minus is not; "2e" with no
// exponent digits is an error. The lambda names each instance after its Name field.
INSTANTIATE_TEST_SUITE_P(
    Lines, ClassifySourceLineTable,
    ::testing::Values(
        LineCase{"Assignment", "   red = rand1*255;",
                 {{"red", K::PredefinedName}, {"=", K::Operator}, {"rand1", K::PredefinedName},
                  {"*", K::Operator}, {"255", K::Number}}},
        LineCase{"KeywordsInAnyCase", "VAR level; Main ()", {{"VAR", K::Keyword}, {"level", K::DeclaredVariable},
                                                              {"Main", K::Keyword}}},
        LineCase{"UnknownNamesStayPlain", "x = f(a)", {{"=", K::Operator}, {"a", K::DeclaredVariable}}},
        LineCase{"DoubleEqualsIsAComparison", "if (red == 2) {", {{"if", K::Keyword}, {"red", K::PredefinedName},
                                                                   {"==", K::Operator}, {"2", K::Number}}},
        LineCase{"SpacedDoubleEqualsIsOneOperator", "if (red = = 2)",
                 {{"if", K::Keyword}, {"red", K::PredefinedName}, {"= =", K::Operator}, {"2", K::Number}}},
        LineCase{"GreaterOrEqualIsAComparison", "if (a >= 1)", {{"if", K::Keyword}, {"a", K::DeclaredVariable},
                                                                 {">=", K::Operator}, {"1", K::Number}}},
        LineCase{"NotEqualIsAnOperator", "if (a != 1)", {{"if", K::Keyword}, {"a", K::DeclaredVariable},
                                                          {"!=", K::Operator}, {"1", K::Number}}},
        LineCase{"AndOrAndNot", "if (!(a < 1) && a > 2 || a = 3)",
                 {{"if", K::Keyword}, {"!", K::Operator}, {"a", K::DeclaredVariable}, {"<", K::Operator},
                  {"1", K::Number}, {"&&", K::Operator}, {"a", K::DeclaredVariable}, {">", K::Operator},
                  {"2", K::Number}, {"||", K::Operator}, {"a", K::DeclaredVariable}, {"=", K::Operator},
                  {"3", K::Number}}},
        LineCase{"ALoneAmpersandOrBarIsAnError", "if (a > 1 & a < 2 | a)",
                 {{"if", K::Keyword}, {"a", K::DeclaredVariable}, {">", K::Operator}, {"1", K::Number},
                  {"&", K::Error}, {"a", K::DeclaredVariable}, {"<", K::Operator}, {"2", K::Number},
                  {"|", K::Error}, {"a", K::DeclaredVariable}}},
        LineCase{"ElseWhileAndRepeatAreKeywords", "} else { while (a < 2) { repeat (3) {",
                 {{"else", K::Keyword}, {"while", K::Keyword}, {"a", K::DeclaredVariable}, {"<", K::Operator},
                  {"2", K::Number}, {"repeat", K::Keyword}, {"3", K::Number}}},
        LineCase{"UnaryMinusAfterEquals", "red = -red;", {{"red", K::PredefinedName}, {"=", K::Operator},
                                                           {"-", K::Operator}, {"red", K::PredefinedName}}},
        LineCase{"UnaryMinusAfterOperator", "red = 2*-3;", {{"red", K::PredefinedName}, {"=", K::Operator},
                                                             {"2", K::Number}, {"*", K::Operator},
                                                             {"-", K::Operator}, {"3", K::Number}}},
        LineCase{"UnaryMinusInCondition", "if (a > -1)", {{"if", K::Keyword}, {"a", K::DeclaredVariable},
                                                           {">", K::Operator}, {"-", K::Operator}, {"1", K::Number}}},
        LineCase{"UnaryPlusIsAnError", "red = +red;", {{"red", K::PredefinedName}, {"=", K::Operator},
                                                        {"+", K::Error}, {"red", K::PredefinedName}}},
        LineCase{"MinusAfterParenthesisIsSubtraction", "red = (a+1)-2*3",
                 {{"red", K::PredefinedName}, {"=", K::Operator}, {"a", K::DeclaredVariable}, {"+", K::Operator},
                  {"1", K::Number}, {"-", K::Operator}, {"2", K::Number}, {"*", K::Operator}, {"3", K::Number}}},
        LineCase{"NeighbourReadOffsetsMayBeSigned", "red = red(-1,0) - green (0, +1)",
                 {{"red", K::PredefinedName}, {"=", K::Operator}, {"red", K::PredefinedName}, {"-", K::Number},
                  {"1", K::Number}, {"0", K::Number}, {"-", K::Operator}, {"green", K::PredefinedName},
                  {"0", K::Number}, {"+", K::Number}, {"1", K::Number}}},
        LineCase{"ASignInAFunctionCallIsUnaryMinus", "red = f(-1) + (-2)",
                 {{"red", K::PredefinedName}, {"=", K::Operator}, {"-", K::Operator}, {"1", K::Number},
                  {"+", K::Operator}, {"-", K::Operator}, {"2", K::Number}}},
        LineCase{"MinusAfterReturnIsUnary", "return -a;", {{"return", K::Keyword}, {"-", K::Operator},
                                                            {"a", K::DeclaredVariable}}},
        LineCase{"LineComment", "red = 1; // a = -+ & 2e", {{"red", K::PredefinedName}, {"=", K::Operator},
                                                              {"1", K::Number}, {"// a = -+ & 2e", K::Comment}}},
        LineCase{"BlockCommentBetweenOperands", "red = /* half */ a / 2",
                 {{"red", K::PredefinedName}, {"=", K::Operator}, {"/* half */", K::Comment},
                  {"a", K::DeclaredVariable}, {"/", K::Operator}, {"2", K::Number}}},
        LineCase{"NumbersWithPointAndExponent", "red = .5 + 1.5e3 + 2e", {{"red", K::PredefinedName},
                                                                          {"=", K::Operator}, {".5", K::Number},
                                                                          {"+", K::Operator}, {"1.5e3", K::Number},
                                                                          {"+", K::Operator}, {"2e", K::Error}}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.Name); });

TEST(ClassifySourceLine, ABlockCommentCarriesToTheLineThatCloses)
{
    bool expectOperand = true, inComment = false;
    ClassifySourceLine("red = 1; /* from here", {}, expectOperand, inComment);
    EXPECT_TRUE(inComment);
    const std::string middle = "  red == +";
    const std::vector<SourceSpan> spans = ClassifySourceLine(middle, {}, expectOperand, inComment);
    EXPECT_EQ(spans, (std::vector<SourceSpan>{{0, static_cast<int>(middle.size()), K::Comment}}));
    const std::vector<SourceSpan> last = ClassifySourceLine(" to here */ red", {}, expectOperand, inComment);
    EXPECT_FALSE(inComment);
    EXPECT_EQ(last, (std::vector<SourceSpan>{{0, 11, K::Comment}, {12, 3, K::PredefinedName}}));
}

// A name the program declares for a variable of its own is no keyword.
TEST(ClassifySourceLine, ElseDeclaredAsAVariableIsAVariable)
{
    bool expectOperand = true;
    // With else in the declared set, the first span is a variable, not the keyword it would be
    // otherwise.
    EXPECT_EQ(ClassifySourceLine("else = 1", {"else"}, expectOperand)[0].Kind, K::DeclaredVariable);
}

// After "red =" an operand is still awaited, so a plus at the start of the next line is the
// unary-plus error. After "red = green" none is, so a leading minus is subtraction. MarksOf
// receives the carried flag as its starting value.
TEST(ClassifySourceLine, AnOperandExpectedAtTheEndOfALineCarriesToTheNext)
{
    bool expectOperand = true;
    ClassifySourceLine("red =", {}, expectOperand);
    EXPECT_TRUE(expectOperand);
    EXPECT_EQ(MarksOf("  +red;", expectOperand), (std::vector<Mark>{{"+", K::Error}, {"red", K::PredefinedName}}));

    ClassifySourceLine("red = green", {}, expectOperand);
    EXPECT_FALSE(expectOperand);
    EXPECT_EQ(MarksOf("  - blue;", expectOperand), (std::vector<Mark>{{"-", K::Operator}, {"blue", K::PredefinedName}}));
}

// Classifies every .flt under resources/Filters line by line, as an editor would. Declared names
// are collected once per file, and expectOperand is carried from each line to the next; no span
// may be an Error.
TEST(ClassifySourceLine, NoShippedSourceShowsAnErrorMark)
{
    namespace fs = std::filesystem;
    int sources = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(PICTAVO_SOURCE_DIR) / "resources" / "Filters")) {
        if (entry.path().extension() != ".flt") continue;
        ++sources;
        std::string text;
        ASSERT_TRUE(ReadTextFile(entry.path().string(), text));
        const std::set<std::string> declared = DeclaredNames(text);
        bool expectOperand = true;
        std::istringstream lines(text);
        int number = 0;
        for (std::string line; std::getline(lines, line);) {
            ++number;
            for (const SourceSpan& span : ClassifySourceLine(line, declared, expectOperand))
                EXPECT_NE(span.Kind, K::Error) << entry.path().filename() << " line " << number << ": "
                                               << line.substr(span.Start, span.Length);
        }
    }
    // At least 18 sources must be found, so that an empty or wrong directory cannot pass with no
    // checks made.
    EXPECT_GE(sources, 18);
}

// Names come back lower-case with blanks inside a name dropped, so "c ount" gives count. A var
// inside Main's body is not collected.
TEST(DeclaredNames, ReadsTheDeclarationsAsTheCompilerDoes)
{
    EXPECT_EQ(DeclaredNames("var Level;\nvar c ount;\nMain ()\n{\n};\n"), (std::set<std::string>{"level", "count"}));
    EXPECT_EQ(DeclaredNames("Main ()\n{\n  var x;\n};\n"), std::set<std::string>{});
    // A declaration without its ";" ends the list.
    EXPECT_EQ(DeclaredNames("var a; var b"), std::set<std::string>{"a"});
    // Parameters are declared names too.
    EXPECT_EQ(DeclaredNames("param Amount (0, 255, 40);\nvar k;\nparam lvl(-1,1,0);\nMain ()\n{\n};\n"),
              (std::set<std::string>{"amount", "k", "lvl"}));
}

}  // namespace
