#include "compiler/ExpressionForms.h"

#include "compiler/ReduceCompletely.h"
#include "compiler/SplitExpressions.h"
#include "compiler/TextRules.h"

#include <string>
#include <vector>

namespace {

constexpr size_t npos = std::string::npos;


// The end of the operand that begins at at: a group, or a word with the call after it; at
// when there is none.
size_t OperandEnd(const std::string& text, size_t at)
{
    if (at >= text.size()) return at;
    if (text[at] == '(') {
        const size_t close = ClosingBracket(text, at);
        return close == npos ? at : close + 1;
    }
    size_t end = at;
    while (end < text.size() && !IsDelimiter(text[end])) ++end;
    if (end > at && end < text.size() && text[end] == '(') {
        const size_t close = ClosingBracket(text, end);
        return close == npos ? at : close + 1;
    }
    return end;
}

bool IsOperatorOrOpening(char c) { return c == '=' || c == '(' || c == ',' || c == '+' || c == '-' || c == '*' || c == '/' || c == '^'; }

// The statement with every unary minus written as a subtraction from 0 in a group of its
// own: -x^2 becomes (0-x^2), 2*-x becomes 2*(0-x).
MappedText GroupUnaryMinus(const MappedText& statement, size_t valuesFrom)
{
    MappedText text = statement;
    std::vector<size_t> minuses;
    for (size_t i = valuesFrom; i < text.size(); ++i)
        if (text[i] == '-' && (i == valuesFrom || IsOperatorOrOpening(text[i - 1]))) minuses.push_back(i);
    // From the right, so an operand already holds its own signs as groups.
    for (auto m = minuses.rbegin(); m != minuses.rend(); ++m) {
        size_t end = OperandEnd(text, *m + 1);
        if (end == *m + 1) continue;  // nothing follows: the later passes say so
        while (end < text.size() && text[end] == '^') {
            const size_t next = OperandEnd(text, end + 1);
            if (next == end + 1) break;
            end = next;
        }
        const MappedText sign = text.substr(*m, 1);
        const MappedText grouped = MappedText(sign).replace(0, 1, "(0-") + text.substr(*m + 1, end - *m - 1) +
                                   MappedText(")", text.Origin(end - 1));
        text.replace(*m, end - *m, grouped);
    }
    return text;
}

}  // namespace

MappedText LowerUnaryMinus(const MappedText& statements)
{
    if (statements.find('-') == npos) return statements;
    MappedText result;
    size_t start = 0;
    for (size_t end; start <= statements.size(); start = end + 1) {
        end = statements.find(';', start);
        if (end == npos) end = statements.size();
        MappedText statement = statements.substr(start, end - start);
        const std::string& text = statement.Text();
        const size_t values = text.compare(0, 4, "cmp,") == 0 ? 4 : text.size() > 4 && text[0] == 'r' && text[3] == '=' ? 4 : npos;
        if (values != npos && text.find('-') != npos) {
            statement = GroupUnaryMinus(statement, values);
            // red = -x: one operation left, whose group the language does not allow alone.
            const std::string& grouped = statement.Text();
            if (values == 4 && grouped[0] == 'r' && CountOperations(grouped) < 2 && grouped.size() > 5 && grouped[4] == '(' &&
                ClosingBracket(grouped, 4) == grouped.size() - 1)
                statement = statement.substr(0, 4) + statement.substr(5, grouped.size() - 6);
        }
        result += statement;
        if (end < statements.size()) result.append(statements, end, 1);
    }
    return result;
}

MappedText ReduceCompareSides(CompilerState& state, const MappedText& statements)
{
    MappedText result;
    size_t start = 0;
    for (size_t end; (end = statements.find(';', start)) != npos; start = end + 1) {
        const MappedText statement = statements.substr(start, end - start);
        const std::string& text = statement.Text();
        if (text.compare(0, 4, "cmp,") != 0 || text.find_first_of("+-*/^()") == npos) {
            result += statement;
            result.append(statements, end, 1);
            continue;
        }
        // Each side that is more than one operand becomes a group of its own, and every
        // group goes into a temporary before the compare.
        const size_t comma = CommaOutsideParentheses(text, 4);
        if (comma == npos) {
            result += statement;
            result.append(statements, end, 1);
            continue;
        }
        const auto side = [&](size_t from, size_t to) {
            const MappedText part = statement.substr(from, to - from);
            const bool single = part.Text().find_first_of("+-*/^()") == npos ||
                                (part[0] == '(' && ClosingBracket(part.Text(), 0) == part.size() - 1);
            return single ? part : MappedText("(", part.empty() ? MappedText::Nowhere : part.Origin(0)) + part +
                                       MappedText(")", part.empty() ? MappedText::Nowhere : part.Origin(part.size() - 1));
        };
        MappedText pending = statement.substr(0, 4) + side(4, comma) + statement.substr(comma, 1) + side(comma + 1, text.size());
        // Reduced piece by piece until no piece has two operations and the compare no group.
        std::vector<MappedText> pieces{pending};
        for (size_t k = 0; k < pieces.size();) {
            const MappedText piece = pieces[k];
            const bool compare = piece.compare(0, 4, "cmp,") == 0;
            MappedText reduced;
            if (CountOperations(piece) >= 2) reduced = ReduceCompletely(state, piece);
            else if (compare && piece.find('(') != npos) reduced = ReduceStatement(state, piece);
            else {
                ++k;
                continue;
            }
            std::vector<MappedText> split;
            size_t from = 0;
            for (size_t semicolon; (semicolon = reduced.find(';', from)) != npos; from = semicolon + 1)
                split.push_back(reduced.substr(from, semicolon - from));
            split.push_back(reduced.substr(from));
            pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(k));
            pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(k), split.begin(), split.end());
        }
        for (const MappedText& piece : pieces) result += piece + statements.substr(end, 1);
    }
    return result + statements.substr(start);
}
