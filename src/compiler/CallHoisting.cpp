/*
 * Rewrites each statement of a block so that calls of the program's functions get their arguments,
 * and sometimes their results, into held registers first. HoistCalls cuts the body at ';', '{' and
 * '}' and has a Hoister count the calls in each piece. Only pieces with several calls, or with an
 * argument that needs a register, are rewritten. Hoister::Rewrite walks the calls from left to
 * right and recurses into each argument, and Held adds an assignment to Prefix for each value it
 * puts in a register. Prefix goes out ahead of the rewritten statement, and the held-register
 * counter drops back afterwards so the next statement reuses the same registers.
 */
#include "compiler/CallHoisting.h"

#include "compiler/CompileError.h"
#include "compiler/NeighbourReads.h"
#include "compiler/TextRules.h"

#include <string>
#include <vector>

namespace {

constexpr size_t npos = std::string::npos;


// Text that can stand as an argument without a register of its own: a register reference, a number
// or a neighbour read.
bool IsOperand(const std::string& text)
{
    float value = 0;
    return IsRegisterReference(text) || ReadNumber(text, value) || IsNeighbourRead(text);
}

// For the arity error message: 0 gives "no arguments", 1 gives "one argument", 3 gives "3
// arguments".
std::string Arguments(int count)
{
    return count == 0 ? "no arguments" : count == 1 ? "one argument" : std::to_string(count) + " arguments";
}

struct Hoister {
    FormsContext& Context;
    MappedText Prefix;  // statements that go before the one being rewritten

    // The call of one of the program's functions that begins at or after from: its name's
    // start and end, or npos.
    size_t FindCall(const std::string& text, size_t from, size_t& nameEnd) const
    {
        for (size_t i = from; i < text.size(); ++i) {
            // Only a word's first character can start a call. After a word that is not a call, i
            // jumps to the word's end, so the letters inside it are never tried as starts.
            if (IsDelimiter(text[i]) || !BeginsWord(text, i)) continue;
            size_t end = i;
            while (end < text.size() && !IsDelimiter(text[end])) ++end;
            if (end < text.size() && text[end] == '(' && Context.IsFunction(text.substr(i, end - i))) {
                nameEnd = end;
                return i;
            }
            i = end;
        }
        return npos;
    }

    // Takes a register from the context and appends "register=value;" to Prefix. The register's
    // text carries the map of standsFor, so errors in later passes point at the user's call or
    // argument.
    MappedText Held(const MappedText& value, const MappedText& standsFor)
    {
        const MappedText held = Context.TakeHeld(standsFor);
        Prefix += held + "=" + value + ";";
        return held;
    }

    // The expression with every call's arguments, and with holdResults every call's
    // result too, in registers set by statements in Prefix.
    MappedText Rewrite(const MappedText& expression, bool holdResults)
    {
        const std::string& text = expression.Text();
        MappedText out;
        size_t copied = 0, nameEnd = 0;
        // Scanning resumes after each call's closing bracket. Calls nested in the arguments are
        // therefore handled by the recursive Rewrite, not by this loop.
        for (size_t at; (at = FindCall(text, copied, nameEnd)) != npos;) {
            const size_t close = ClosingBracket(text, nameEnd);
            // With no matching bracket the loop stops, and the rest is copied as written.
            if (close == npos) break;
            const std::string name = text.substr(at, nameEnd - at);
            const int parameters = Context.Functions.at(name);
            std::vector<MappedText> arguments;
            int depth = 0;
            size_t from = nameEnd + 1;
            // The closing bracket skips the decrement and falls into the split branch, so it ends
            // the last argument. For "f(a,g(b,c))" the arguments are "a" and "g(b,c)"; the inner
            // comma is at depth 1 and does not split.
            for (size_t i = nameEnd + 1; i <= close; ++i) {
                if (text[i] == '(') ++depth;
                else if (text[i] == ')' && i < close) --depth;
                else if ((text[i] == ',' && depth == 0) || i == close) {
                    arguments.push_back(expression.substr(from, i - from));
                    from = i + 1;
                }
            }
            // "f()" yields one empty argument, which counts as none.
            if (arguments.size() == 1 && arguments[0].empty()) arguments.clear();
            if (static_cast<int>(arguments.size()) != parameters)
                throw CompileError("function " + Quoted(name) + " takes " + Arguments(parameters) + ", not " +
                                       std::to_string(arguments.size()),
                                   expression, at, close + 1 - at);
            MappedText call = expression.substr(at, nameEnd + 1 - at);
            for (size_t k = 0; k < arguments.size(); ++k) {
                // Nested calls inside the argument are rewritten first, with their results held.
                // Their assignments therefore reach Prefix before the ones for this call.
                MappedText argument = Rewrite(arguments[k], true);
                // One parameter takes the argument's text, as it always has; more take each
                // argument's value, computed once.
                const bool hold = parameters > 1 ? !IsOperand(argument.Text()) : argument.find('(') != npos;
                // A group alone is its inside: "((a+b))" would be parentheses around one operation.
                while (hold && argument.size() > 2 && argument[0] == '(' &&
                       ClosingBracket(argument.Text(), 0) == argument.size() - 1)
                    argument = argument.substr(1, argument.size() - 2);
                // For example, "r50=mix(r50,r51+1)", with mix of two parameters, keeps r50, puts
                // "r51+1" in a held register and uses that register in the call.
                if (hold) argument = Held(argument, arguments[k]);
                // The comma takes the map of the argument after it. An empty argument has no
                // place, so its comma maps to nowhere.
                if (k > 0) call += MappedText(",", arguments[k].empty() ? MappedText::Nowhere : arguments[k].Origin(0));
                call += argument;
            }
            call += expression.substr(close, 1);
            out.append(expression, copied, at - copied);
            // The held call result is mapped to the whole call text from its name through its
            // closing bracket.
            out += holdResults ? Held(call, expression.substr(at, close + 1 - at)) : call;
            copied = close + 1;
        }
        out.append(expression, copied);
        return out;
    }

    // Calls in the statement, nested ones included, and whether one needs its arguments
    // in registers.
    int CountCalls(const std::string& text, bool& argumentsHeld) const
    {
        int calls = 0;
        size_t nameEnd = 0;
        // Resuming at nameEnd, inside the call's brackets, makes nested calls count too. "f(g(x))"
        // counts 2.
        for (size_t at = 0; (at = FindCall(text, at, nameEnd)) != npos; at = nameEnd) {
            ++calls;
            const size_t close = ClosingBracket(text, nameEnd);
            const std::string inside = close == npos ? std::string() : text.substr(nameEnd + 1, close - nameEnd - 1);
            // A '(' inside the brackets, whether a nested call or a group, means an argument will
            // need a register.
            if (Context.Functions.at(text.substr(at, nameEnd - at)) > 1 || inside.find('(') != npos) argumentsHeld = true;
        }
        return calls;
    }
};

}  // namespace

MappedText HoistCalls(FormsContext& context, const MappedText& body)
{
    const std::string& text = body.Text();
    MappedText out;
    // Registers handed out for one statement are freed at its end. Resetting to the block's
    // starting value lets every rewritten statement use the same range.
    const int statementBase = context.NextHeld;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(";{}", start);
        if (end == npos) end = text.size();
        const MappedText piece = body.substr(start, end - start);
        bool argumentsHeld = false;
        // A piece ending in '{' is a block head and is never rewritten.
        const int calls = end < text.size() && text[end] == '{' ? 0 : Hoister{context, {}}.CountCalls(piece, argumentsHeld);
        if (calls > 1 || argumentsHeld) {
            context.Changed = true;
            Hoister hoister{context, {}};
            // Results are held only when the statement has several calls. A single call whose
            // arguments need registers keeps its result inline.
            const MappedText rewritten = hoister.Rewrite(piece, calls > 1);
            out += hoister.Prefix;
            out += rewritten;
            // What a statement holds is used up by its end.
            context.NextHeld = statementBase;
        } else {
            out += piece;
        }
        // The delimiter is copied from the body with its own map.
        if (end < text.size()) out.append(body, end, 1);
        start = end + 1;
    }
    return out;
}
