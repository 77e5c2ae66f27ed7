#include "compiler/SplitExpressions.h"

#include "compiler/CompileError.h"
#include "compiler/TextRules.h"

#include <vector>

namespace {

constexpr size_t npos = std::string::npos;

int TakeTemporary(CompilerState& state)
{
    const int temporary = state.TempCounter;
    state.TempCounter = state.TempCounter + 1 >= 50 ? 40 : state.TempCounter + 1;
    return temporary;
}

void CheckParenthesesBalance(const MappedText& statement)
{
    std::vector<size_t> open;
    for (size_t i = 0; i < statement.size(); ++i) {
        if (statement[i] == '(') open.push_back(i);
        else if (statement[i] == ')' && open.empty()) throw CompileError("a \")\" without its \"(\"", statement, i, 1);
        else if (statement[i] == ')') open.pop_back();
    }
    if (!open.empty()) throw CompileError("a missing \")\"", statement, open.back(), 1);
}

int CountReads(const std::string& statement, const std::string& reference)
{
    // The destination of an assignment is written, not read.
    size_t from = statement.compare(0, 4, reference + "=") == 0 ? 4 : 0;
    int reads = 0;
    for (size_t at; (at = statement.find(reference, from)) != npos; from = at + 1) {
        if (IsDelimiterAt(statement, static_cast<std::ptrdiff_t>(at) - 1) &&
            IsDelimiterAt(statement, static_cast<std::ptrdiff_t>(at + reference.size())))
            ++reads;
    }
    return reads;
}

bool Writes(const std::string& statement, const std::string& reference)
{
    return statement.compare(0, 4, reference + "=") == 0;
}

// After a group went into a temporary, the rest of the statement reads it once; any other
// read there, or one by a later piece before the temporary is written again, wanted the
// value it held before.
bool OverwritesNeededValue(const std::string& reference, const std::string& rest,
                           const std::vector<MappedText>& pieces, size_t after)
{
    if (CountReads(rest, reference) > 1) return true;
    if (Writes(rest, reference)) return false;
    for (size_t i = after; i < pieces.size(); ++i) {
        if (CountReads(pieces[i], reference) > 0) return true;
        if (Writes(pieces[i], reference)) return false;
    }
    return false;
}

std::vector<MappedText> SplitAtSemicolons(const MappedText& text)
{
    std::vector<MappedText> parts;
    size_t start = 0;
    for (size_t end; (end = text.find(';', start)) != npos; start = end + 1) parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

// Reduces one statement of the program completely; the pieces placed in front of a
// piece are reduced before it, as a search from the start of the whole text would.
MappedText ReduceCompletely(CompilerState& state, const MappedText& statement)
{
    CheckParenthesesBalance(statement);
    std::vector<MappedText> pieces{statement};
    for (;;) {
        size_t current = 0;
        while (current < pieces.size() && CountOperations(pieces[current]) < 2) ++current;
        if (current == pieces.size()) break;
        const int temporary = state.TempCounter;
        std::vector<MappedText> replacement = SplitAtSemicolons(ReduceStatement(state, pieces[current]));
        // Ten temporaries rotate: one still holding a needed result must not be reused.
        if (state.TempCounter != temporary &&
            OverwritesNeededValue(RegisterReference(temporary), replacement.back(), pieces, current + 1))
            throw CompileError("the statement needs more than ten intermediate results at once", statement);
        pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(current));
        pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(current), replacement.begin(), replacement.end());
    }
    MappedText joined;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i) joined += ";";
        joined += pieces[i];
    }
    return joined;
}

}  // namespace

std::string ReduceStatement(CompilerState& state, const std::string& statement)
{
    return ReduceStatement(state, MappedText(statement)).Text();
}

MappedText ReduceStatement(CompilerState& state, const MappedText& statement)
{
    const size_t open = statement.find('(');
    if (open != npos) {
        if (open > 0 && !IsDelimiter(statement[open - 1])) {
            size_t nameStart = open;
            while (nameStart > 0 && !IsDelimiter(statement[nameStart - 1])) --nameStart;
            throw CompileError("\"" + statement.Text().substr(nameStart, open - nameStart) +
                                   "\" is not a defined function (functions must not call themselves, directly or "
                                   "through others)",
                               statement, nameStart, open - nameStart);
        }
        int depth = 1;
        size_t close = open + 1;
        for (; close < statement.size(); ++close) {
            if (statement[close] == '(') ++depth;
            else if (statement[close] == ')' && --depth == 0) break;
        }
        if (close >= statement.size()) throw CompileError("a missing \")\"", statement, open, 1);
        // The temporary stands for the group it holds.
        const MappedText temporary =
            statement.substr(open, close + 1 - open).replace(0, close + 1 - open, RegisterReference(TakeTemporary(state)));
        return temporary + "=" + statement.substr(open + 1, close - open - 1) + ";" + statement.substr(0, open) +
               temporary + statement.substr(close + 1);
    }

    // Precedence: ^ before * before / before + before -, each level from the left.
    size_t op = npos;
    for (char c : {'^', '*', '/', '+', '-'})
        if ((op = statement.find(c)) != npos) break;
    if (op == npos) throw CompileError("no operation to reduce", statement, 0);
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
    return result + text.substr(start);
}
