#pragma once
#include <cstdint>
#include <string_view>

// The instruction set, defined once: opcode, mnemonic, the items that follow the mnemonic
// in a .fil file, and what the instruction does. The decoder and the dump both read it.
//
//   a, b: the values of Operand1 and Operand2; r[d]: register DestRegister; T: the jump
//   target, Operand1.Value rounded. A jump makes slot T + 1 the next one run.
#define PICTAVO_OPCODES(X)                                                           \
    X(Add, 1, "add", ThreeOperand)  /* r[d] = a + b                               */ \
    X(Sub, 2, "sub", ThreeOperand)  /* r[d] = a - b                               */ \
    X(Mul, 3, "mul", ThreeOperand)  /* r[d] = a * b                               */ \
    X(Div, 4, "div", ThreeOperand)  /* r[d] = a / b                               */ \
    X(Mov, 5, "mov", TwoOperand)    /* r[d] = a                                   */ \
    X(Exp, 6, "exp", ThreeOperand)  /* r[d] = a raised to the power b             */ \
    X(Sin, 7, "sin", TwoOperand)    /* r[d] = sine of a (radians)                 */ \
    X(Cos, 8, "cos", TwoOperand)    /* r[d] = cosine of a (radians)               */ \
    X(Abs, 9, "abs", TwoOperand)    /* r[d] = |a|                                 */ \
    X(Cmp, 10, "cmp", Compare)      /* CompareFlags = CompareValues(a, b)         */ \
    X(Jmp, 11, "jmp", Jump)         /* pc = T                                     */ \
    X(Jeq, 12, "jeq", Jump)         /* pc = T if the last cmp found a == b        */ \
    X(Jne, 13, "jne", Jump)         /* pc = T if it found a != b                  */ \
    X(Jge, 14, "jge", Jump)         /* pc = T if it found a >= b                  */ \
    X(Jse, 15, "jse", Jump)         /* pc = T if it found a <= b                  */ \
    X(Sqrt, 16, "sqrt", TwoOperand) /* r[d] = square root of a (NaN below 0)      */ \
    X(Floor, 17, "floor", TwoOperand) /* r[d] = a rounded down                    */ \
    X(Log, 18, "log", TwoOperand)   /* r[d] = natural logarithm of a              */ \
    X(Atan2, 19, "atan2", ThreeOperand) /* r[d] = angle of (x b, y a), -pi..pi    */ \
    X(Min, 20, "min", ThreeOperand) /* r[d] = the smaller of a and b (fmin)       */ \
    X(Max, 21, "max", ThreeOperand) /* r[d] = the larger of a and b (fmax)        */ \
    X(AlphaAt, 22, "alphaat", ThreeOperand) /* r[d] = alpha at picture point (a, b),  \
                                               bilinear (PictureSampler.h)         */ \
    X(RedAt, 23, "redat", ThreeOperand)     /* r[d] = red at (a, b)               */ \
    X(GreenAt, 24, "greenat", ThreeOperand) /* r[d] = green at (a, b)             */ \
    X(BlueAt, 25, "blueat", ThreeOperand)   /* r[d] = blue at (a, b)              */ \
    X(End, 99, "end", NoOperand)    /* ends the pixel's run                       */

// How the items after a mnemonic are read.
enum class OperandShape {
    NoOperand,     // nothing
    TwoOperand,    // destination, source
    ThreeOperand,  // destination, source 1, source 2
    Compare,       // source 1, source 2
    Jump,          // target
};

enum Opcode : int32_t {
    OpEmpty = 0,  // des lines, "nop" and unknown mnemonics: does nothing
#define PICTAVO_OPCODE_ENUM(name, code, mnemonic, shape) Op##name = code,
    PICTAVO_OPCODES(PICTAVO_OPCODE_ENUM)
#undef PICTAVO_OPCODE_ENUM
};

struct OpcodeInfo {
    int32_t Code;
    std::string_view Mnemonic;
    OperandShape Shape;
};

inline constexpr OpcodeInfo OpcodeTable[] = {
#define PICTAVO_OPCODE_INFO(name, code, mnemonic, shape) {code, mnemonic, OperandShape::shape},
    PICTAVO_OPCODES(PICTAVO_OPCODE_INFO)
#undef PICTAVO_OPCODE_INFO
};

// The entry of a lower-case mnemonic; nullptr for anything else ("des" included).
inline const OpcodeInfo* FindMnemonic(std::string_view mnemonic)
{
    for (const OpcodeInfo& info : OpcodeTable)
        if (info.Mnemonic == mnemonic) return &info;
    return nullptr;
}

// The sampling instructions: the channel they read (1 alpha .. 4 blue), else 0.
inline int32_t SampledChannel(int32_t opcode) { return opcode >= OpAlphaAt && opcode <= OpBlueAt ? opcode - OpAlphaAt + 1 : 0; }

// The mnemonic of a decoded opcode; "nop" for an empty slot.
inline std::string_view MnemonicOf(int32_t code)
{
    for (const OpcodeInfo& info : OpcodeTable)
        if (info.Code == code) return info.Mnemonic;
    return "nop";
}
