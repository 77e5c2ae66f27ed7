/*
 * Checks the pass that breaks each statement into one-operation steps held in temporaries. The
 * main test compares SplitExpressions with a plain loop here that calls ReduceStatement until
 * every piece has at most one operation. It runs over hand-written and generated statements and
 * compares both the text with its per-character origins and any error reason. Other tests check
 * whole compilations through StagesOf, LinesOf, CheckSource and FailureOf: chains of adds over the
 * temporaries r40 to r49, error places deep in long sums, operator grouping, the forms
 * TranslateAssignment accepts and the limit of ten temporaries alive at once.
 */
#include "CompilerTestSupport.h"
#include "compiler/SplitExpressions.h"
#include "compiler/TextRules.h"
#include "compiler/TranslateStatements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts the places where the piece reads the three-character name `temporary` as a whole word:
// there must be a delimiter before it and after its third character. An occurrence at offset 0
// followed by "=" is the piece's own target, so it is a write and not counted. In "r40=r40+r41",
// only the second r40 can count.
int ReadsOf(const MappedText& piece, const std::string& temporary)
{
    int reads = 0;
    // The search restarts one character past each hit, so every occurrence is checked, overlapping
    // ones included.
    for (size_t at = piece.find(temporary); at != std::string::npos; at = piece.find(temporary, at + 1))
        reads += IsDelimiterAt(piece, static_cast<std::ptrdiff_t>(at) - 1) &&
                 IsDelimiterAt(piece, static_cast<std::ptrdiff_t>(at) + 3) && !(at == 0 && piece.compare(3, 1, "=") == 0);
    return reads;
}

// The straightforward reduction: ReduceStatement on the first piece left with two or more
// operations, again and again; a temporary taken must not be read later before it is written.
MappedText ReducedStepByStep(CompilerState& state, const MappedText& statement)
{
    std::vector<MappedText> pieces{statement};
    for (size_t current = 0; current < pieces.size();) {
        if (CountOperations(pieces[current]) < 2) {
            ++current;
            continue;
        }
        // The name is taken from the counter before ReduceStatement moves it on. It is therefore
        // the temporary this reduction writes if it splits off a step.
        const std::string temporary = RegisterReference(state.TempCounter);
        const MappedText reduced = ReduceStatement(state, pieces[current]);
        std::vector<MappedText> replacement;
        size_t start = 0;
        // Cuts the reduced text at each ";". A reduction that only adds parentheses gives one
        // piece, and one that splits off a step gives the new assignment plus the rest.
        for (size_t end; (end = reduced.find(';', start)) != std::string::npos; start = end + 1)
            replacement.push_back(reduced.substr(start, end - start));
        replacement.push_back(reduced.substr(start));
        // The new temporary reuses a rotating name. If the old value under that name is still read
        // before something overwrites it, the statement needed more than ten names at once, so
        // reducing further would break it.
        if (replacement.size() > 1) {
            const MappedText& rest = replacement.back();
            // The rest reads the new temporary once in place of the split-off part. A second read
            // there is an earlier value of the same name.
            bool needed = ReadsOf(rest, temporary) > 1;
            // Later pieces are scanned only while nothing has overwritten the name: not the rest
            // itself, and up to and including the first later piece that writes it. That piece's
            // right side is read before its write, so its reads still count.
            for (size_t i = current + 1; !needed && rest.compare(0, 4, temporary + "=") != 0 && i < pieces.size(); ++i) {
                needed = ReadsOf(pieces[i], temporary) > 0;
                if (pieces[i].compare(0, 4, temporary + "=") == 0) break;
            }
            if (needed) throw CompileError("the statement needs more than ten intermediate results at once", statement);
        }
        // The piece is replaced in place and `current` stays put, so the new first piece is
        // checked next. Each piece is reduced until it has fewer than two operations.
        pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(current));
        pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(current), replacement.begin(), replacement.end());
    }
    // Pieces are joined with ";" and no ";" at the end, which the caller adds before comparing.
    MappedText joined;
    for (const MappedText& piece : pieces) {
        if (!joined.empty()) joined += ";";
        joined += piece;
    }
    return joined;
}

// The text with each character's offset, and the error if there is one.
std::string Described(const MappedText& text)
{
    // The " @" marker appears only on a successful result, which lets the test below tell a
    // described text from an error reason.
    std::string described = text.Text() + " @";
    for (size_t i = 0; i < text.size(); ++i) described += " " + std::to_string(text.Origin(i));
    return described;
}

// Statements of groups within groups, every operator, temporaries written by the user, a
// group right before a word: from a small generator with a fixed seed.
std::vector<std::string> GeneratedStatements()
{
    // The atoms include r40, r41, r45 and r49, so user text collides with the temporaries the
    // split takes. "x" gives a word right after a group.
    const char* const atoms[] = {"r02", "r40", "r41", "r45", "r49", "1", "x", "2.5"};
    const char* const operators = "^*/+-";
    // The seed is fixed, so the same 600 statements come out on every run.
    unsigned seed = 2024;
    const auto next = [&](unsigned range) {
        // A linear congruential step. The range is taken from the higher bits (seed >> 16), not
        // the lowest ones.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    std::vector<std::string> statements;
    for (int i = 0; i < 600; ++i) {
        const auto expression = [&](auto&& self, int depth) -> std::string {
            // Past depth 4 only atoms are chosen, which bounds the nesting. Otherwise kinds 0-2
            // give an atom, 3-4 a group (one time in eight followed by "x") and 5-9 a binary
            // operation.
            const unsigned kind = depth > 4 ? 0 : next(10);
            if (kind < 3) return atoms[next(std::size(atoms))];
            if (kind < 5) return "(" + self(self, depth + 1) + ")" + (next(8) == 0 ? "x" : "");
            return self(self, depth + 1) + operators[next(5)] + self(self, depth + 1);
        };
        // The empty head leaves a bare expression, and "cmp," gives the compare form without any
        // assignment.
        const char* const heads[] = {"r02=", "r40=", "r45=", "", "cmp,"};
        statements.push_back(heads[next(std::size(heads))] + expression(expression, 0));
    }
    return statements;
}

TEST(SplitExpressions, GivesWhatReduceStatementGivesStepByStep)
{
    // Some hand cases are malformed on purpose. For them both sides must fail with the same
    // reason.
    std::vector<std::string> statements = {
        "r02=r02+r02+r02+r02+r02+r02+r02+r02+r02+r02+r02+r02+1",
        "r02=((((1+2)*3)+4)*5)-6",
        "r02=1*2+3^4/5-6*7^8",
        "(r02+r03)=r04+r05",
        "r02=(1+2)x+3",
        "r40=r40+r41*r42",
        "r02=2*-3+1",
        "cmp,r02+r03*2,5",
        "r02=(r40+1)*(r41+2)+(r42+3)",
        "r02=(1+2)(3+4)+5",
        "r02=f(1)+2+3",
    };
    for (const std::string& generated : GeneratedStatements()) statements.push_back(generated);
    for (size_t i = 0; i < statements.size(); ++i) {
        MappedText statement;
        // Each character's origin is its offset in the source string, so Described shows whether
        // the split keeps every character mapped back to its place.
        for (size_t k = 0; k < statements[i].size(); ++k) statement.push_back(statements[i][k], static_cast<uint32_t>(k));
        CompilerState stepwise, split;
        // The starting counter varies from 40 to 49, so the rotation wraps at different points and
        // collides with the user's r4x names in different ways.
        stepwise.TempCounter = split.TempCounter = 40 + static_cast<int>(i % 10);
        std::string expected, actual;
        try {
            expected = Described(ReducedStepByStep(stepwise, statement) + ";");
        } catch (const CompileError& error) {
            expected = error.Reason();
        }
        try {
            actual = Described(SplitExpressions(split, statement + ";"));
        } catch (const CompileError& error) {
            actual = error.Reason();
        }
        EXPECT_EQ(actual, expected) << statements[i];
        // Counters are compared only when the reduction succeeded. After an error, how far the
        // counter moved is not checked.
        if (expected.find('@') != std::string::npos) {
            EXPECT_EQ(split.TempCounter, stepwise.TempCounter) << statements[i];
        }
    }
}

// A sum of many terms: one add a term, the temporaries in turn.
std::vector<std::string> ChainOfAdds(int terms)
{
    // With n terms there are n - 1 adds. The k-th writes r(40 + k % 10) from the previous result,
    // and the last adds 1 into r2. For 2 terms: "add,r40,r02,r02" then "add,r2,r40,1".
    std::vector<std::string> lines;
    std::string previous = "r02";
    for (int k = 0; k + 1 < terms; ++k) {
        const std::string temporary = "r" + std::to_string(40 + k % 10);
        lines.push_back("add," + temporary + "," + previous + ",r02");
        previous = temporary;
    }
    lines.push_back("add,r2," + previous + ",1");
    return lines;
}

// Builds a CRLF source whose third line is "red = red" with `terms` reds in all, followed by
// `end`.
std::string LongSum(int terms, const std::string& end = " + 1;")
{
    std::string source = "main()\r\n{\r\n   red = red";
    for (int i = 1; i < terms; ++i) source += " + red";
    return source + end + "\r\n};\r\n";
}

TEST(SplitExpressions, LongSumsCompileToAChainOfAdds)
{
    // The counts 10, 11 and 21 sit around where the ten temporaries wrap, and 3000 wraps them many
    // times over.
    for (const int terms : {1, 2, 10, 11, 21, 3000}) EXPECT_EQ(LinesOf(LongSum(terms)), ChainOfAdds(terms)) << terms;
}

TEST(SplitExpressions, ErrorsAtTheEndOfALongSumNameTheirPlace)
{
    std::string unknown = LongSum(3000);
    // Only the last "red", deep at the end of the 3000-term line, becomes an unknown name.
    unknown.replace(unknown.rfind("red"), 3, "blu");
    const std::string missing = LongSum(3000, " +;");
    const struct {
        std::string Source;
        size_t At;
        const char* Text;
        const char* Reason;
    } cases[] = {
        {unknown, unknown.rfind("blu"), "blu", "unknown name \"blu\""},
        {missing, missing.rfind('+'), "+", "an operand is missing after \"+\""},
    };
    for (const auto& c : cases) {
        const CompileResult result = CheckSource(c.Source);
        EXPECT_EQ(result.Reason, c.Reason);
        EXPECT_EQ(result.Place.Line, 3);
        EXPECT_EQ(static_cast<size_t>(result.Place.Column), c.At - c.Source.find("   red") + 1);
        EXPECT_EQ(result.Place.Text, c.Text);
    }
}

TEST(ReduceStatement, WorkedExampleStepByStep)
{
    CompilerState state;
    std::string text = "r02=(r06+r07)*127+r12/2";
    const char* const steps[] = {
        "r40=r06+r07;r02=r40*127+r12/2",
        "r40=r06+r07;r02=(r40*127)+r12/2",
        "r40=r06+r07;r41=r40*127;r02=r41+r12/2",
        "r40=r06+r07;r41=r40*127;r02=r41+(r12/2)",
        "r40=r06+r07;r41=r40*127;r42=r12/2;r02=r41+r42",
    };
    for (const char* expected : steps) {
        const size_t last = text.rfind(';');
        // Everything up to and including the last ";" stays as it is, and only the final statement
        // is reduced in each step.
        const std::string head = last == std::string::npos ? "" : text.substr(0, last + 1);
        text = head + ReduceStatement(state, text.substr(head.size()));
        EXPECT_EQ(text, expected);
    }
    // Only the three steps that split take a name (r40, r41, r42). The steps that just add
    // parentheses take none, so the counter ends at 43.
    EXPECT_EQ(state.TempCounter, 43);
}

TEST(SplitExpressions, WorkedExampleThroughThePasses)
{
    const std::string source = "Main () { red = (rand1 + rand2) * 127 + prired / 2; };";
    const auto passes = StagesOf(source);
    EXPECT_EQ(passes.at("bound"), "main(){r02=(r06+r07)*127+r12/2;};");
    EXPECT_EQ(passes.at("expressions split"), "r40=r06+r07;r41=r40*127;r42=r12/2;r02=r41+r42;");
    EXPECT_EQ(passes.at("instruction lines"), "add,r40,r06,r07\nmul,r41,r40,127\ndiv,r42,r12,2\nadd,r2,r41,r42\n");
}

TEST(SplitExpressions, TemporariesRotateAcrossStatements)
{
    CompilerState state;
    // Starting at 48, the third temporary wraps around to r40.
    state.TempCounter = 48;
    EXPECT_EQ(SplitExpressions(state, "r02=r03+r04+r05;r06=r07*r08*r09;"),
              "r48=r03+r04;r02=r48+r05;r49=r07*r08;r06=r49*r09;");
    EXPECT_EQ(state.TempCounter, 40);
    // Text after the last ";" and statements of one operation are left alone.
    EXPECT_EQ(SplitExpressions(state, "r02=r03+r04;;r05"), "r02=r03+r04;;r05");
}

TEST(CompileSource, OperatorPrecedence)
{
    // The variables a, b and c are bound to r50, r51 and r52. In the last case the outer group
    // keeps r40 while its inner groups take r41 and r42.
    const Program cases[] = {
        {"main(){red=100-50+25;};", {"add,r40,50,25", "sub,r2,100,r40"}},
        {"main(){red=2*3^2;};", {"exp,r40,3,2", "mul,r2,2,r40"}},
        {"vara;varb;varc;main(){red=a-b-c;};", {"sub,r40,r50,r51", "sub,r2,r40,r52"}},
        {"vara;varb;varc;main(){red=a/b*c;};", {"mul,r40,r51,r52", "div,r2,r50,r40"}},
        {"vara;varb;varc;main(){red=a^b^c;};", {"exp,r40,r50,r51", "exp,r2,r40,r52"}},
        {"vara;varb;varc;main(){red=a-b+c;};", {"add,r40,r51,r52", "sub,r2,r50,r40"}},
        {"main(){red=(100-50)+25;};", {"sub,r40,100,50", "add,r2,r40,25"}},
        {"main(){red=((1+2)*(3+4))-5;};",
         {"add,r41,1,2", "add,r42,3,4", "mul,r40,r41,r42", "sub,r2,r40,5"}},
    };
    for (const Program& c : cases) EXPECT_EQ(LinesOf(c.Source), c.Lines) << c.Source;
}

TEST(TranslateAssignment, WritesSourcesAsTheFileWantsThem)
{
    // A two-digit target loses its leading zero ("r02" becomes r2) while r99 stays. A mov source
    // and a second operand keep their text. The first operand of an operation is rewritten as a
    // number, so 0.50 becomes 0.5 and 1e3 becomes 1000.
    struct Case {
        const char* Statement;
        const char* Line;
    } cases[] = {
        {"r02=r06*255", "mul,r2,r06,255"},
        {"r99=0.5", "mov,r99,0.5"},
        {"r02=r06", "mov,r2,r06"},
        {"r02=0.50", "mov,r2,0.50"},
        {"r02=0.50*r06", "mul,r2,0.5,r06"},
        {"r02=1e3+0.50", "add,r2,1000,0.50"},
        {"r02=100-r40", "sub,r2,100,r40"},
        {"r40=r12/2", "div,r40,r12,2"},
        {"r05=r05^2", "exp,r5,r05,2"},
        {"r12=r05", "mov,r12,r05"},
    };
    for (const Case& c : cases) EXPECT_EQ(TranslateAssignment(c.Statement), c.Line) << c.Statement;
}

TEST(TranslateAssignment, RejectsWhatIsNoRegisterOrNumber)
{
    // Rejected among others: a name as target, a missing "=", a negative literal, parentheses, a
    // one-digit "r2" or three-digit "r123" register, "1.2.3" and two assignments.
    for (const char* statement : {"rate=1", "r02", "r02+1", "r02=", "r02=-5", "r02=5-", "r02=(r06*255)",
                                  "r02=rx", "r02=r06x*2", "r02=r123", "r02=1.2.3", "r02=r03=r04", "r2=1"})
        EXPECT_THROW(TranslateAssignment(statement), CompileError) << statement;
}

TEST(SplitExpressions, TenIntermediateResultsAtOnceFitElevenFail)
{
    std::string ten = "main(){red=(rand1*1)";
    for (int i = 2; i <= 10; ++i) ten += "+(rand1*" + std::to_string(i) + ")";
    // Ten products plus the nine adds between them give 19 lines.
    EXPECT_EQ(LinesOf(ten + ";};").size(), 19u);
    EXPECT_NE(FailureOf(ten + "+(rand1*11);};"), "");
    // A long chain needs only one at a time.
    std::string chain = "main(){red=1";
    for (int i = 2; i <= 30; ++i) chain += "+" + std::to_string(i);
    // Thirty numbers joined by "+" give 29 adds.
    EXPECT_EQ(LinesOf(chain + ";};").size(), 29u);
}

TEST(SplitExpressions, EveryStatementEndsInOneOperationEach)
{
    // Malformed statements end with the compile error instead of growing without end.
    for (const char* source : {"main(){red=f(1)+2+3;};", "main(){red=(1+2;};", "main(){red=1+2)+3;};",
                               "main(){red=2*-3+1;};", "main(){red=(1+2)(3+4)+5;};"})
        EXPECT_NE(FailureOf(source), "") << source;
}

}  // namespace
