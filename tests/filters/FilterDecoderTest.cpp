/*
 * Tests the decoder that turns filter text, split by commas and line breaks, into instruction
 * slots, and also tests the opcode table and file loading. Each instruction fills the next slot,
 * and one that fails still takes its slot as an empty one, so later jump targets keep their
 * places. Only a whole program beyond MaxProgramSlots, or an unreadable file, fails; the failure
 * clears the record's program and description and keeps its Name. The last test decodes random
 * mixes of items and runs them to check that registers, pixel offsets and run time stay in bounds.
 */
#include "filters/FilterDecoder.h"
#include "filters/ApplyFilter.h"
#include "filters/Opcodes.h"
#include "filters/FilterTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Slots lists the expected instruction for every slot, empty ones included; Description is the
// text of the last des.
struct DecodeCase {
    const char* Name;
    std::string Text;
    std::vector<FilterInstruction> Slots;
    std::string Description = "";
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.Name; }

class Decoder : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decoder, DecodesSlots)
{
    // InstructionCount must match the number of slots, empty ones counted.
    const FilterRecord record = Program(GetParam().Text);
    EXPECT_EQ(record.Instructions, GetParam().Slots);
    EXPECT_EQ(record.InstructionCount, static_cast<int32_t>(GetParam().Slots.size()));
    EXPECT_EQ(record.Description, GetParam().Description);
}

// A default slot: what nop, des and any instruction that fails to decode become.
const FilterInstruction Empty{};
constexpr float Infinity = std::numeric_limits<float>::infinity();

// Reg is a register, Const a number rounded to float, and Pix(channel, dx, dy) a pixel read, with
// channels 1..4 for a, r, g and b and 0 for an unknown letter. A bad destination or source
// register empties the whole slot. So do a pixel offset of more than one digit and a jump target
// that is not a number. Constant sources that cannot be read (., 1e, 0x10, inf) keep the
// instruction with operand kind 0. As the cases show, r+12 reads as register 1, and r123 as a
// source reads as r12.
INSTANTIATE_TEST_SUITE_P(
    Forms, Decoder,
    ::testing::Values(
        DecodeCase{"EveryShape",
                   "\"add\",\"r2\",\"r03\",\"5\"\r\n\"mov\",\"r40\",\"-1.5\"\r\n\"cmp\",\"r2\",\"0\"\r\n"
                   "\"jse\",\"4\"\r\n\"end\"\r\n",
                   {Slot(OpAdd, 2, Reg(3), Const(5)), Slot(OpMov, 40, Const(-1.5f)),
                    Slot(OpCmp, 0, Reg(2), Const(0)), Slot(OpJse, 0, Const(4)), Slot(OpEnd)}},
        DecodeCase{"EveryMnemonicAndOpcode",
                   "sub,r1,r1,1,mul,r1,r1,1,div,r1,r1,1,exp,r1,r1,1,sin,r1,r1,cos,r1,r1,abs,r1,r1,"
                   "jmp,1,jeq,1,jne,1,jge,1",
                   {Slot(2, 1, Reg(1), Const(1)), Slot(3, 1, Reg(1), Const(1)), Slot(4, 1, Reg(1), Const(1)),
                    Slot(6, 1, Reg(1), Const(1)), Slot(7, 1, Reg(1)), Slot(8, 1, Reg(1)), Slot(9, 1, Reg(1)),
                    Slot(11, 0, Const(1)), Slot(12, 0, Const(1)), Slot(13, 0, Const(1)), Slot(14, 0, Const(1))}},
        DecodeCase{"MnemonicsAndLettersInAnyCase", "\" ADD \",\"R2\",\"Cr+1-1\",\"R07\"\r\n\"Mul\",\"R3\",\"R2\",\"CB-0+0\"",
                   {Slot(OpAdd, 2, Pix(2, 1, -1), Reg(7)), Slot(OpMul, 3, Reg(2), Pix(4, 0, 0))}},
        DecodeCase{"RegisterSpellings", "mov,r5,r5,mov,r05,r05,mov,r51,r51,mov,r7,r123",
                   {Slot(OpMov, 5, Reg(5)), Slot(OpMov, 5, Reg(5)), Slot(OpMov, 51, Reg(51)),
                    Slot(OpMov, 7, Reg(12))}},
        DecodeCase{"DestinationOutsideRegistersEmptiesSlot", "mov,r123,r1,mov,r0,r1,mov,r100,r1,mov,r99,r1",
                   {Empty, Empty, Empty, Slot(OpMov, 99, Reg(1))}},
        DecodeCase{"SourceOutsideRegistersEmptiesSlot", "add,r2,r00,1,add,r2,1,r0",
                   {Empty, Empty}},
        DecodeCase{"SignedRegistersAreDecimalIntegersOnBothSides", "mov,r+2,r+3,mov,r2,r+12,add,r+4,R+5,r-6,mov,r2,r+",
                   {Slot(OpMov, 2, Reg(3)), Slot(OpMov, 2, Reg(1)), Empty, Empty}},
        DecodeCase{"DestinationLetterIsNotLookedAt", "mov,x7,1", {Slot(OpMov, 7, Const(1))}},
        DecodeCase{"PixelOperands", "mov,r2,cr+9-9,mov,r2,ca-1+0,mov,r2,cg-1+2,mov,r2,cb*3x4,mov,r2,cq+1+1",
                   {Slot(OpMov, 2, Pix(2, 9, -9)), Slot(OpMov, 2, Pix(1, -1, 0)), Slot(OpMov, 2, Pix(3, -1, 2)),
                    Slot(OpMov, 2, Pix(4, 3, 4)), Slot(OpMov, 2, Pix(0, 1, 1))}},
        DecodeCase{"PixelOperandWithoutDigitsEmptiesSlot", "mov,r2,cr+1,mov,r2,cr+x+1,mov,r2,cr+10+1",
                   {Empty, Empty, Empty}},
        DecodeCase{"Constants", "mov,r2,1e3,mov,r2,-.5,mov,r2,+2,mov,r2,7.,mov,r2,2.5E-1",
                   {Slot(OpMov, 2, Const(1000)), Slot(OpMov, 2, Const(-0.5f)), Slot(OpMov, 2, Const(2)),
                    Slot(OpMov, 2, Const(7)), Slot(OpMov, 2, Const(0.25f))}},
        DecodeCase{"ConstantIsRoundedToSinglePrecision", "mov,r2,0.1", {Slot(OpMov, 2, Const(0.1f))}},
        DecodeCase{"ConstantsBeyondSinglePrecisionRoundToInfinityOrZero",
                   "mov,r2,1e308,mov,r2,-1e39,mov,r2,1e-50,mov,r2,-0.00000000000000000000000000000000000000000000001,"
                   "mov,r2,123456789e999999999999,mov,r2,0.0001e-999",
                   {Slot(OpMov, 2, Const(Infinity)), Slot(OpMov, 2, Const(-Infinity)), Slot(OpMov, 2, Const(0)),
                    Slot(OpMov, 2, Const(-0.0f)), Slot(OpMov, 2, Const(Infinity)), Slot(OpMov, 2, Const(0))}},
        DecodeCase{"UnrecognisedSourcesHaveKindZero", "mov,r2,.,mov,r2,1e,mov,r2,0x10,mov,r2,inf,add,r2,abc,\r\n",
                   {Slot(OpMov, 2), Slot(OpMov, 2), Slot(OpMov, 2), Slot(OpMov, 2), Slot(OpAdd, 2)}},
        DecodeCase{"AConstantHasOneSignAtMost", "mov,r2,+-5,mov,r2,-+5,mov,r2,--5,mov,r2,++5",
                   {Slot(OpMov, 2), Slot(OpMov, 2), Slot(OpMov, 2), Slot(OpMov, 2)}},
        DecodeCase{"JumpTargetIsANumber", "jmp,3.5,jeq,x,jne,-2,jge,1e39",
                   {Slot(OpJmp, 0, Const(3.5f)), Empty, Slot(OpJne, 0, Const(-2)), Slot(OpJge, 0, Const(Infinity))}},
        DecodeCase{"ByteOrderMarkIsSkipped", "\xEF\xBB\xBF\"nop\"\r\n\"jmp\",\"1\"\r\n",
                   {Empty, Slot(OpJmp, 0, Const(1))}},
        DecodeCase{"DesAndNopTakeSlots", "\"des\",\"Soft, Focus \"\r\n\"nop\"\r\n\"jmp\",\"2\"\r\n",
                   {Empty, Empty, Slot(OpJmp, 0, Const(2))}, "Soft, Focus "},
        DecodeCase{"LaterDesReplacesEarlier", "des,first,des,second", {Empty, Empty}, "second"},
        DecodeCase{"UnquotedDescriptionEndsAtComma", "des,Soft, warm,end",
                   {Empty, Empty, Slot(OpEnd)}, "Soft"},
        DecodeCase{"ConversionFailureInTheMiddle",
                   "\"mov\",\"r2\",\"1\"\r\n\"add\",\"rX\",\"r1\",\"r2\"\r\n\"mov\",\"r3\",\"2\"\r\n",
                   {Slot(OpMov, 2, Const(1)), Empty, Slot(OpMov, 3, Const(2))}},
        DecodeCase{"InstructionRunningPastTheEnd", "mov,r2,1,add,r2,r2", {Slot(OpMov, 2, Const(1)), Empty}},
        DecodeCase{"DesRunningPastTheEnd", "des", {Empty}},
        DecodeCase{"EmptyFile", "", {}}),
    [](const auto& info) { return info.param.Name; });

// Each table mnemonic finds its own entry and maps back from its code. des and nop are not in the
// table, and code 0 is named nop.
TEST(Opcodes, MnemonicsRoundTripThroughTheTable)
{
    for (const OpcodeInfo& info : OpcodeTable) {
        ASSERT_NE(FindMnemonic(info.Mnemonic), nullptr);
        EXPECT_EQ(FindMnemonic(info.Mnemonic)->Code, info.Code);
        EXPECT_EQ(MnemonicOf(info.Code), info.Mnemonic);
    }
    EXPECT_EQ(FindMnemonic("des"), nullptr);
    EXPECT_EQ(FindMnemonic("nop"), nullptr);
    EXPECT_EQ(MnemonicOf(0), "nop");
}

TEST(DecodeFilterFile, FilesThatAreNoProgramLeaveNoProgramAndGiveAReason)
{
    TempFolder folder;
    folder.Write("Folder.fil/inside.fil", "mov,r2,1");
    // A program of separators alone would be ten million empty slots.
    folder.Write("Commas.fil", std::string(10'000'000, ','));
    // A des line followed by MaxProgramSlots line breaks goes past the bound through empty slots
    // alone.
    folder.Write("Lines.fil", "des,x\r\n" + std::string(MaxProgramSlots, '\n'));
    for (const char* name : {"missing.fil", "Folder.fil", "Commas.fil", "Lines.fil"}) {
        FilterRecord record = Program("des,old,mov,r2,1");
        std::string error;
        EXPECT_FALSE(DecodeFilterFile(folder.Path + "/" + name, record, error)) << name;
        EXPECT_FALSE(error.empty()) << name;
        EXPECT_EQ(record.InstructionCount, 0) << name;
        EXPECT_TRUE(record.Instructions.empty()) << name;
        EXPECT_EQ(record.Description, "") << name;
        EXPECT_EQ(record.Name, "Test") << name;
    }
    std::string error;
    FilterRecord record;
    DecodeFilterFile(folder.Path + "/Commas.fil", record, error);
    // The reason for too many slots names the bound, 1000000.
    EXPECT_EQ(error, "It holds more than 1000000 instruction slots.");
}

TEST(DecodeFilterProgram, TakesProgramsUpToTheBoundOfSlots)
{
    FilterRecord record;
    // n commas separate n + 1 items, so MaxProgramSlots - 1 commas plus end make exactly
    // MaxProgramSlots slots, which is accepted. One more comma is one slot too many, and that
    // failure empties the record.
    EXPECT_TRUE(DecodeFilterProgram(std::string(MaxProgramSlots - 1, ',') + "end", record));
    EXPECT_EQ(record.InstructionCount, MaxProgramSlots);
    EXPECT_EQ(record.Instructions.back(), Slot(OpEnd));
    EXPECT_FALSE(DecodeFilterProgram(std::string(MaxProgramSlots, ',') + "end", record));
    EXPECT_EQ(record.InstructionCount, 0);
    EXPECT_TRUE(record.Instructions.empty());
}

}  // namespace

namespace {

struct RandomPrograms : ShellFixture {};

// Programs of random items from every form the decoder meets, good and bad: decoding and
// running them must stay inside the registers and the border, and must end.
TEST_F(RandomPrograms, DecodeAndRunSafely)
{
    // The items span every mnemonic, good and bad registers, pixel operands with bad offsets,
    // constants beyond float, empty items, quotes and both kinds of line break.
    const std::vector<std::string> items{
        "add", "SUB", "mul", "div", "mov", "exp", "sin", "cos", "abs", "cmp", "jmp", "jeq", "jne", "jge",
        "jse", "end", "des", "nop", "r1", "r05", "r99", "r100", "r0", "r-1", "r123", "rx", "r", "ca+9-9",
        "cr-9+9", "cg+1", "cq+0+0", "c", "0", "-3.5", "1e38", "1e39", "nan", "inf", "2", "-1", "1e9", "",
        "\"a, b\"", ",", "\r\n", "\"", " ", "\n"};
    ASSERT_TRUE(CreateDocument(State, 1, 0));
    State.ImageLoaded = true;
    // The fixed seed makes every run decode the same 200 programs, so a failure repeats.
    std::mt19937 random(12345);
    for (int program = 0; program < 200; ++program) {
        std::string text;
        const int length = static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i) {
            text += items[random() % items.size()];
            // About two items in three are followed by a separator, three in four of those a comma
            // and the rest a line break; the others join the next item.
            if (random() % 3) text += random() % 4 ? "," : "\r\n";
        }
        const FilterRecord record = Program(text);
        ASSERT_EQ(record.InstructionCount, static_cast<int32_t>(record.Instructions.size()));
        for (const FilterInstruction& slot : record.Instructions) {
            // Destination 0 is an empty or jump slot; any other destination must be a register
            // 1..99. Kind 1 operands are registers, and kind 3 are pixel reads whose offsets stay
            // within 9.
            EXPECT_TRUE(slot.DestRegister == 0 || (slot.DestRegister >= 1 && slot.DestRegister <= 99)) << text;
            for (const FilterOperand& operand : {slot.Operand1, slot.Operand2}) {
                if (operand.Kind == 1) {
                    EXPECT_TRUE(operand.Register >= 1 && operand.Register <= 99) << text;
                }
                if (operand.Kind == 3) {
                    EXPECT_TRUE(std::abs(operand.OffsetX) <= 9 && std::abs(operand.OffsetY) <= 9);
                }
            }
        }
        State.FilterTable = {record};
        State.FilterCount = 1;
        // The run must return; a program that loops stops on the step budget.
        ApplyFilter(State, 1);
    }
}

}  // namespace
