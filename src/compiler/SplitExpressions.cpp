/*
 * Breaks each ";"-ended statement that has two or more operator characters into statements of one
 * operation each. SplitExpressions walks the statements and hands the long ones to
 * ReduceCompletely. ReduceStatement is one rewriting step: it moves the first parenthesised group
 * into a fresh temporary taken from the shared CompilerState, or it wraps the tightest-binding
 * operation in parentheses. MappedText is used throughout so that error positions still point into
 * the user's source.
 */
#include "compiler/SplitExpressions.h"

#include "compiler/CompileError.h"
#include "compiler/ReduceCompletely.h"
#include "compiler/TextRules.h"

namespace {

constexpr size_t npos = std::string::npos;

}  // namespace

std::string ReduceStatement(CompilerState& state, const std::string& statement)
{
    return ReduceStatement(state, MappedText(statement)).Text();
}

MappedText ReduceStatement(CompilerState& state, const MappedText& statement)
{
    const size_t open = statement.find('(');
    if (open != npos) {
        // A word right before "(" makes it a call, which this pass refuses.
        if (open > 0 && !IsDelimiter(statement[open - 1])) RejectCall(statement, open);
        int depth = 1;
        size_t close = open + 1;
        for (; close < statement.size(); ++close) {
            if (statement[close] == '(') ++depth;
            else if (statement[close] == ')' && --depth == 0) break;
        }
        if (close >= statement.size()) throw CompileError("a missing \")\"", statement, open, 1);
        // The temporary stands for the group it holds.
        const MappedText temporary = TemporaryFor(statement.substr(open, close + 1 - open), TakeTemporary(state));
        // Example: "r05=(r06+r07)*2" becomes "T=r06+r07;r05=T*2", with T the new temporary. A
        // nested group stays inside the extracted text.
        return temporary + "=" + statement.substr(open + 1, close - open - 1) + ";" + statement.substr(0, open) +
               temporary + statement.substr(close + 1);
    }

    // Precedence: ^ before * before / before + before -, each level from the left.
    size_t op = npos;
    for (char c : {'^', '*', '/', '+', '-'})
        if ((op = statement.find(c)) != npos) break;
    if (op == npos) throw CompileError("no operation to reduce", statement, 0);
    // The operands are the maximal runs of non-delimiters on each side. In "r05=r06+r07*2" the "*"
    // is chosen, and the result is "r05=r06+(r07*2)".
    size_t left = op;
    while (left > 0 && !IsDelimiter(statement[left - 1])) --left;
    size_t right = op + 1;
    while (right < statement.size() && !IsDelimiter(statement[right])) ++right;
    return statement.substr(0, left) + ("(" + statement.substr(left, right - left) + ")") + statement.substr(right);
}

std::string SplitExpressions(CompilerState& state, const std::string& text)
{
    return SplitExpressions(state, MappedText(text)).Text();
}

MappedText SplitExpressions(CompilerState& state, const MappedText& text)
{
    MappedText result;
    size_t start = 0;
    for (size_t end; (end = text.find(';', start)) != npos; start = end + 1) {
        const MappedText statement = text.substr(start, end - start);
        result += CountOperations(statement) < 2 ? statement : ReduceCompletely(state, statement);
        result += text.substr(end, 1);
    }
    // Text after the last ";" is appended without being reduced.
    return result + text.substr(start);
}
