#include "compiler/BindNames.h"
#include "compiler/NormalizeSource.h"
#include "compiler/TextRules.h"
#include "compiler/CompileError.h"

#include <gtest/gtest.h>

namespace {

const char* const InitialText =
    "Main ()\r\n{\r\n   red   =rand1*255;\r\n   green =rand2*255;\r\n   blue  =rand3*255;\r\n};\r\n";

TEST(NormalizeSource, RemovesSpacesAndLineBreaksAndLowerCases)
{
    EXPECT_EQ(NormalizeSource(InitialText), "main(){red=rand1*255;green=rand2*255;blue=rand3*255;};");
    EXPECT_EQ(NormalizeSource("RE D = Ra\r\nnd1"), "red=rand1");
    // Only CR LF pairs are line breaks; a lone CR or LF stays. A tab goes as a space does,
    // also between letters.
    EXPECT_EQ(NormalizeSource("a\tb\rc\nd\r\r\ne"), "ab\rc\nd\re");
    EXPECT_EQ(NormalizeSource("\tRE\tD =\t1"), "red=1");
}

TEST(UnifyLineBreaks, GivesEveryBareLineFeedACarriageReturn)
{
    EXPECT_EQ(UnifyLineBreaks("a\nb\r\nc\n"), "a\r\nb\r\nc\r\n");
}

TEST(IsDelimiter, WordCharactersAreLettersDigitsAndThePoint)
{
    for (char c : std::string("az09."))
        EXPECT_FALSE(IsDelimiter(c)) << c;
    for (char c : std::string("A;=(){}+-*/^,!<> \t_"))
        EXPECT_TRUE(IsDelimiter(c)) << c;
    EXPECT_TRUE(IsDelimiterAt("ab", -1));
    EXPECT_TRUE(IsDelimiterAt("ab", 2));
}

TEST(FindWholeWord, FindsOnlyWholeWords)
{
    struct Case {
        const char* Text;
        const char* Name;
        size_t Position;
    } cases[] = {
        {"red=1", "red", 1},
        {"prired=red", "red", 8},
        {"prired=1", "red", 0},
        {"returnred;", "red", 7},
        {"x.5+x2+x", "x", 8},
        {"main(){a=1;}", "a", 8},
        {"turnred", "red", 0},
        {"red", "", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(FindWholeWord(c.Text, c.Name), c.Position) << c.Text << " / " << c.Name;
}

struct Binding {
    const char* Normalized;
    const char* Bound;
};

TEST(BindNames, BindsPredefinedAndDeclaredNames)
{
    const Binding cases[] = {
        {"main(){red=rand1*255;green=rand2*255;blue=rand3*255;};",
         "main(){r02=r06*255;r03=r07*255;r04=r08*255;};"},
        // A predefined name inside another is left to its own entry.
        {"main(){prired=red+secred;};", "main(){r12=r02+r16;};"},
        // Single letters that also stand inside "main" are bound only where they are words.
        {"vara;vari;varn;main(){a=i+n;};", "main(){r50=r51+r52;};"},
        // Declaration order gives the registers.
        {"varb;vara;main(){a=b;};", "main(){r51=r50;};"},
        // A declaration cannot capture a predefined name.
        {"varred;main(){red=1;};", "main(){r02=1;};"},
        // A name followed by a point or a digit is another word.
        {"varx;main(){red=x.5+x2+x;};", "main(){r02=x.5+x2+r50;};"},
        {"varlevel;main(){returnlevel;};", "main(){returnr50;};"},
        // Register references written in the source stay as they are.
        {"main(){r12=r05;};", "main(){r12=r05;};"},
        {"main(){red=1;};half(x){returnx/2;};", "main(){r02=1;};half(x){returnx/2;};"},
        // A name that holds its own register is found again where the register put in completes it.
        {"varreturnr50;main(){returnreturnr50=1;};", "main(){r50=1;};"},
    };
    for (const Binding& c : cases) {
        CompilerState state;
        EXPECT_EQ(BindNames(state, c.Normalized), c.Bound) << c.Normalized;
    }
}

TEST(BindNames, FillsTheNameTable)
{
    CompilerState state;
    BindNames(state, "varlevel;varcount;main(){};");
    EXPECT_EQ(state.NameTable[1], "alpha");
    EXPECT_EQ(state.NameTable[5], "");
    EXPECT_EQ(state.NameTable[12], "prired");
    EXPECT_EQ(state.NameTable[22], "degtorad");
    EXPECT_EQ(state.NameTable[50], "level");
    EXPECT_EQ(state.NameTable[51], "count");
    EXPECT_EQ(state.LastNameEntry, 51);

    BindNames(state, "main(){};");
    EXPECT_EQ(state.LastNameEntry, 22);
    EXPECT_EQ(state.NameTable[50], "");
}

std::string Declarations(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) text += "varv" + std::to_string(i) + ";";
    return text;
}

TEST(BindNames, FiftyDeclarationsFitTheFiftyFirstFails)
{
    CompilerState state;
    EXPECT_EQ(BindNames(state, Declarations(50) + "main(){v49=v0;};"), "main(){r99=r50;};");
    EXPECT_THROW(BindNames(state, Declarations(51) + "main(){};"), CompileError);
}

TEST(BindNames, RejectsMalformedFrames)
{
    for (const char* text : {"", "varx;", "red=1;", "va" "main(){};", "varx;varyy" "main(){};", "mainx"}) {
        CompilerState state;
        EXPECT_THROW(BindNames(state, text), CompileError) << text;
    }
}

TEST(BindNames, ANameEqualToItsOwnRegisterEnds)
{
    CompilerState state;
    EXPECT_EQ(BindNames(state, "varr50;main(){r50=1;};"), "main(){r50=1;};");
}

TEST(TextRules, NumbersReadAndWriteAsSinglePrecision)
{
    float value = 0;
    for (const char* text : {"255", "0.5", ".5", "5.", "1e3", "0.50", "3.1415"})
        EXPECT_TRUE(ReadNumber(text, value)) << text;
    for (const char* text : {"", ".", "e3", "1e", "1e+3", "-1", "1.2.3", "0x10", "inf", "nan", "1e99", "12a"})
        EXPECT_FALSE(ReadNumber(text, value)) << text;
    ReadNumber("0.50", value);
    EXPECT_EQ(FormatSingle(value), "0.5");
    ReadNumber("1e3", value);
    EXPECT_EQ(FormatSingle(value), "1000");
    ReadNumber("0.1", value);
    EXPECT_EQ(FormatSingle(value), "0.1");
    // Seven digits would read back as another single here.
    ReadNumber("3.14159265", value);
    EXPECT_EQ(FormatSingle(value), "3.14159274");
}

}  // namespace
