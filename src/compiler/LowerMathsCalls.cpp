/*
 * Splits the statements at ";" and, in each one that holds a "(", moves every maths call out into
 * lines placed ahead of it. A Lowering lives for one statement. Its Lower walks an expression and
 * recurses into each argument, so inner calls are written out first. It asks TakeRegister for a
 * register for each argument that is not a plain operand and for each result, and collects these
 * lines in Hoisted. LowerMathsCalls chooses what to lower: both operands of a compare, or the text
 * after the first "=". It then writes Hoisted in front of the rebuilt statement.
 */
#include "compiler/LowerMathsCalls.h"

#include "compiler/BindNames.h"
#include "compiler/CompileError.h"
#include "compiler/NeighbourReads.h"
#include "compiler/TextRules.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr size_t npos = std::string::npos;
constexpr int FirstCallRegister = 23, LastCallRegister = 39;

struct Lowering {
    const CompilerState& State;
    const MappedText& Statement;
    MappedText Hoisted;
    int Next = FirstCallRegister;

    // Hands out registers upwards from 23 and stops below State.LowestHeldRegister. When that is
    // 40 or more the limit is 39, so one statement can use at most 17 registers for arguments and
    // results together.
    MappedText TakeRegister(const MappedText& standsFor)
    {
        // Registers the program holds values in across statements lie above.
        if (Next > std::min(LastCallRegister, State.LowestHeldRegister - 1))
            throw CompileError("the statement holds more maths calls and arguments than " +
                                   std::to_string(LastCallRegister - FirstCallRegister + 1) + " registers can carry",
                               Statement);
        return MappedText(standsFor).replace(0, standsFor.size(), RegisterReference(Next++));
    }

    // An argument that is already a register, a number or a neighbour read goes into the maths
    // line as it is; anything else is first assigned to a register of its own.
    static bool IsOperand(const std::string& text)
    {
        float value = 0;
        return IsRegisterReference(text) || ReadNumber(text, value) || IsNeighbourRead(text);
    }

    // The index of the ")" closing the "(" at open, or npos.
    static size_t Closing(const std::string& text, size_t open)
    {
        int depth = 0;
        for (size_t i = open; i < text.size(); ++i) {
            if (text[i] == '(') ++depth;
            else if (text[i] == ')' && --depth == 0) return i;
        }
        return npos;
    }

    // The expression with every maths call in it lowered.
    MappedText Lower(const MappedText& expression)
    {
        const std::string& text = expression.Text();
        MappedText out;
        size_t copied = 0;
        for (size_t at = 0; at < text.size(); ++at) {
            if (IsDelimiter(text[at]) || (at > 0 && !IsDelimiter(text[at - 1]))) continue;
            size_t end = at;
            while (end < text.size() && !IsDelimiter(text[end])) ++end;
            if (end >= text.size() || text[end] != '(') {
                at = end;
                continue;
            }
            const std::string name = text.substr(at, end - at);
            // Bound names are register references by now, so a declared variable that bears a
            // maths function's name shows up as a register whose NameTable entry is that name.
            // Calling it is refused here; otherwise MathsArguments would give 0 and the call would
            // pass as no call.
            if (IsRegisterReference(name)) {
                const int number = (name[1] - '0') * 10 + (name[2] - '0');
                if (number >= FirstVariableRegister && MathsArguments(State.NameTable[number]) > 0)
                    throw CompileError(Quoted(State.NameTable[number]) + " is a declared variable here, so it cannot be called",
                                       expression, at, name.size());
            }
            const int wanted = MathsArguments(name);
            if (wanted == 0) {
                at = end;
                continue;
            }
            const size_t close = Closing(text, end);
            if (close == npos) throw CompileError("a missing \")\"", expression, end, 1);
            const MappedText call = expression.substr(at, close + 1 - at);
            std::vector<MappedText> arguments;
            // Splits the text between the parentheses at commas of depth zero, and the closing ")"
            // ends the last argument: "min(a,b)" gives two arguments and "sin()" gives one empty
            // one.
            int depth = 0;
            size_t from = end + 1;
            for (size_t i = end + 1; i <= close; ++i) {
                if (text[i] == '(') ++depth;
                else if (text[i] == ')' && depth > 0) --depth;
                else if ((text[i] == ',' && depth == 0) || i == close) {
                    arguments.push_back(expression.substr(from, i - from));
                    from = i + 1;
                }
            }
            // A lone empty argument means "name()". It is caught here even for a one-argument
            // function, whose count alone would match.
            const bool empty = arguments.size() == 1 && arguments[0].empty();
            if (static_cast<int>(arguments.size()) != wanted || empty)
                throw CompileError(Quoted(name) + " takes " + (wanted == 1 ? "one argument" : "two arguments, separated by \",\""),
                                   expression, at, close + 1 - at);
            std::string line = name;
            MappedText operands;
            for (const MappedText& argument : arguments) {
                if (argument.empty())
                    throw CompileError(Quoted(name) + " is missing an argument", expression, at, close + 1 - at);
                // Calls inside the argument are lowered first, so their lines come before the line
                // that reads their result, and they take the lower registers.
                MappedText lowered = Lower(argument);
                if (!IsOperand(lowered.Text())) {
                    const MappedText held = TakeRegister(argument);
                    Hoisted += held + "=" + lowered + ";";
                    lowered = held;
                }
                operands += "," + lowered;
            }
            // The result register is taken after the arguments. For "r50=sqrt(r51+1)" the argument
            // goes into r23 ("r23=r51+1;") and the result into r24 ("sqrt,r24,r23;"), and the
            // statement becomes "r50=r24".
            const MappedText result = TakeRegister(call);
            Hoisted += MappedText(name, call.Origin(0)) + "," + result + operands + ";";
            out.append(expression, copied, at - copied);
            out += result;
            copied = close + 1;
            at = close;
        }
        out.append(expression, copied);
        return out;
    }
};

}  // namespace

// These counts decide both which names Lower treats as calls and how many arguments it demands; a
// name that gets 0 is left as it stands.
int MathsArguments(std::string_view name)
{
    for (const char* one : {"sin", "cos", "abs", "sqrt", "floor", "log"})
        if (name == one) return 1;
    for (const char* two : {"atan2", "min", "max", "redat", "greenat", "blueat", "alphaat"})
        if (name == two) return 2;
    return 0;
}

MappedText LowerMathsCalls(const CompilerState& state, const MappedText& statements)
{
    if (statements.Text().find('(') == npos) return statements;
    MappedText result;
    size_t start = 0;
    for (size_t end; start < statements.size(); start = end + 1) {
        end = statements.find(';', start);
        if (end == npos) end = statements.size();
        const MappedText statement = statements.substr(start, end - start);
        if (statement.Text().find('(') == npos) {
            result += statement;
        } else {
            // A fresh Lowering per statement starts the registers again at 23, since each
            // statement reads them right after its own hoisted lines set them.
            Lowering lowering{state, statement, {}, FirstCallRegister};
            MappedText rebuilt;
            const std::string& text = statement.Text();
            if (text.compare(0, 4, "cmp,") == 0) {
                // Its two operands, split at the comma outside any parentheses.
                const size_t comma = CommaOutsideParentheses(text, 4);
                if (comma == npos) rebuilt = statement;
                else {
                    // Left operand first, so the lines stand in the order written.
                    const MappedText left = lowering.Lower(statement.substr(4, comma - 4));
                    rebuilt = statement.substr(0, 4) + left + "," + lowering.Lower(statement.substr(comma + 1));
                }
            } else {
                const size_t equals = text.find('=');
                // A "(" before the first "=" may mean a maths call on the left, as in
                // "sin(r50)=1", which is refused.
                if (equals != npos && text.find('(') < equals) {
                    size_t word = 0;
                    while (word < text.size() && !IsDelimiter(text[word])) ++word;
                    if (word < text.size() && text[word] == '(' && MathsArguments(text.substr(0, word)) > 0)
                        throw CompileError("the result of " + Quoted(text.substr(0, word)) + " cannot be assigned to",
                                           statement, 0, word);
                }
                // Only the text after the first "=" is lowered. A statement with neither "cmp," at
                // its start nor any "=" is kept as it is, even with a call in it.
                rebuilt = equals == npos ? statement
                                         : statement.substr(0, equals + 1) + lowering.Lower(statement.substr(equals + 1));
            }
            result += lowering.Hoisted;
            result += rebuilt;
        }
        // Puts back the ";" that ended this statement; the last statement gets none when the input
        // did not end in one.
        if (end < statements.size()) result.append(statements, end, 1);
    }
    return result;
}
