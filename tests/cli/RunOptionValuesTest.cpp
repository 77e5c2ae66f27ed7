// The values `run` takes with its options: a parameter's value is read as the program's own
// file reads a number, and a value an option cannot take is named with what it takes.
#include "cli/RunPicture.h"
#include "cli/ToolRunner.h"
#include "filters/FilterTestSupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cmath>
#include <string>
#include <vector>

namespace {

// One row of the table: a test name, the text given after amount=, and the float that text must
// become.
struct SetValue {
    const char* Name;
    const char* Text;
    float Value;
};
// gtest prints the parameter by its name rather than by its bytes.
void PrintTo(const SetValue& c, std::ostream* os) { *os << c.Name; }
struct SetValues : ::testing::TestWithParam<SetValue> {};

// One parameter, Amount, whose range the error messages show as -10 to 255. A negative value like
// -2.5 is therefore accepted, while -11 is refused.
FilterRecord ProgramWithAmount()
{
    FilterRecord program;
    program.Parameters.push_back(FilterParameter{50, "Amount", -10, 255, 40});
    return program;
}

// ChooseParameterValues fills one value per program parameter from options.Settings. The lowercase
// amount must reach Amount.
TEST_P(SetValues, AreTakenAsAFilterFileTakesThem)
{
    RunOptions options;
    options.Settings.emplace_back("amount", GetParam().Text);
    std::vector<float> values;
    std::string error;
    ASSERT_TRUE(ChooseParameterValues(ProgramWithAmount(), options, values, error)) << error;
    ASSERT_EQ(values.size(), 1u);
    // The floats are compared exactly. Every expected value here is exactly representable, and the
    // underflowing texts must read as 0.
    EXPECT_EQ(values[0], GetParam().Value);
}

// Texts too small for a float, or even for a double, become 0 rather than an error. A plus sign, a
// trailing point and an exponent are all read.
INSTANTIATE_TEST_SUITE_P(Table, SetValues,
                         ::testing::Values(SetValue{"Plain", "25", 25}, SetValue{"PlusSign", "+5", 5},
                                           SetValue{"MinusSign", "-2.5", -2.5f},
                                           SetValue{"BelowTheSmallestSingle", "1e-50", 0},
                                           SetValue{"NegativeBelowTheSmallestSingle", "-1e-50", 0},
                                           SetValue{"FarBelowADouble", "1e-400", 0},
                                           SetValue{"Exponent", "2.5E+1", 25}, SetValue{"PointOnly", "7.", 7}),
                         [](const ::testing::TestParamInfo<SetValue>& info) { return std::string(info.param.Name); });

struct WrongSetValue {
    const char* Name;
    const char* Text;
    const char* Says;
};
void PrintTo(const WrongSetValue& c, std::ostream* os) { *os << c.Name; }
struct WrongSetValues : ::testing::TestWithParam<WrongSetValue> {};

// On refusal, the whole error is checked: the parameter's name and range, followed by what is
// wrong with the text.
TEST_P(WrongSetValues, AreRefusedWithTheRange)
{
    RunOptions options;
    options.Settings.emplace_back("amount", GetParam().Text);
    std::vector<float> values;
    std::string error;
    EXPECT_FALSE(ChooseParameterValues(ProgramWithAmount(), options, values, error));
    EXPECT_EQ(error, std::string("parameter Amount (-10 to 255) ") + GetParam().Says);
}

// Texts that are not decimal numbers say "takes a number", and that includes hexadecimal, inf, nan
// and a bare exponent. 1e50 parses but is too large for a float, so it is refused the same way as
// -11, which is below the range.
INSTANTIATE_TEST_SUITE_P(
    Table, WrongSetValues,
    ::testing::Values(WrongSetValue{"Empty", "", "takes a number, not \"\""},
                      WrongSetValue{"Word", "lots", "takes a number, not \"lots\""},
                      WrongSetValue{"Hexadecimal", "0x10", "takes a number, not \"0x10\""},
                      WrongSetValue{"Infinity", "inf", "takes a number, not \"inf\""},
                      WrongSetValue{"NotANumber", "nan", "takes a number, not \"nan\""},
                      WrongSetValue{"TwoSigns", "+-5", "takes a number, not \"+-5\""},
                      WrongSetValue{"ExponentWithoutDigits", "1e", "takes a number, not \"1e\""},
                      WrongSetValue{"BeyondASingle", "1e50", "cannot be 1e50"},
                      WrongSetValue{"BelowTheRange", "-11", "cannot be -11"}),
    [](const ::testing::TestParamInfo<WrongSetValue>& info) { return std::string(info.param.Name); });

struct RunOptionValues : ::testing::Test {
    TempFolder Folder;
    std::string File(const std::string& name) const { return Folder.Path + "/" + name; }
    // Takes args by value so that "run" can be put in front of them.
    ToolResult Run(std::vector<std::string> args) const
    {
        args.insert(args.begin(), "run");
        return RunTool(args, Folder.Path);
    }
};

// Brighten by +5 turns (10,20,30) into (15,25,35). 1e-50 reads as 0, which is inside Brighten's
// range and leaves the pixel unchanged.
TEST_F(RunOptionValues, ASignedOrVanishingParameterValueRuns)
{
    QImage input(1, 1, QImage::Format_RGB32);
    input.setPixel(0, 0, qRgb(10, 20, 30));
    ASSERT_TRUE(input.save(QString::fromStdString(File("in.png"))));
    const std::string brighten = std::string(PICTAVO_SOURCE_DIR) + "/resources/Filters/Brighten.fil";
    const ToolResult plus = Run({brighten, File("in.png"), File("plus.png"), "--set", "amount=+5"});
    ASSERT_EQ(plus.ExitCode, 0) << plus.Err;
    EXPECT_EQ(QImage(QString::fromStdString(File("plus.png"))).pixel(0, 0), qRgb(15, 25, 35));
    const ToolResult tiny = Run({brighten, File("in.png"), File("tiny.png"), "--set", "amount=1e-50"});
    ASSERT_EQ(tiny.ExitCode, 0) << tiny.Err;
    EXPECT_EQ(QImage(QString::fromStdString(File("tiny.png"))).pixel(0, 0), qRgb(10, 20, 30));
}

TEST_F(RunOptionValues, AValueAnOptionCannotTakeIsNamedWithWhatItTakes)
{
    // p is a bare filter name, and in.png never exists. Every case is wrong usage and must exit 2
    // before any file matters.
    const std::string p = "Invert", in = File("in.png"), out = File("out.png");
    struct Case {
        std::vector<std::string> Args;
        const char* Says;
    };
    const Case cases[] = {
        {{p, in, out, "--quality", "0"}, "--quality takes a whole number from 1 to 100, not \"0\""},
        {{p, in, out, "--quality", "101"}, "--quality takes a whole number from 1 to 100, not \"101\""},
        {{p, in, out, "--quality", "abc"}, "--quality takes a whole number from 1 to 100, not \"abc\""},
        {{p, in, "--out-dir", File("dir"), "--quality", "0"}, "--quality takes a whole number from 1 to 100"},
        {{p, in, out, "--seed", "-1"}, "--seed takes a whole number from 0 to 4294967295, not \"-1\""},
        {{p, in, out, "--primary", "1,2,3"}, "--primary takes A,R,G,B, four whole numbers from 0 to 255, not \"1,2,3\""},
        {{p, in, out, "--secondary", "1,2,3,256"}, "--secondary takes A,R,G,B"},
        {{p, in, out, "--set", "amount"}, "--set takes NAME=VALUE, not \"amount\""},
        {{p, in, out, "--mask", ""}, "--mask takes the path of a picture"},
    };
    for (const Case& c : cases) {
        const ToolResult result = Run(c.Args);
        EXPECT_EQ(result.ExitCode, 2) << ::testing::PrintToString(c.Args);
        // rfind at position 0 checks that the message starts with the tool's prefix and the
        // option's own complaint. The usage text must follow somewhere after it.
        EXPECT_EQ(result.Err.rfind(std::string("pictavo-filter: ") + c.Says, 0), 0u) << result.Err;
        EXPECT_NE(result.Err.find("usage:"), std::string::npos) << result.Err;
    }
}

}  // namespace
