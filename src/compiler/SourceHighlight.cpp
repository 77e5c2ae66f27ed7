#include "compiler/SourceHighlight.h"

#include "compiler/CompileError.h"
#include "compiler/NormalizeSource.h"
#include "compiler/PredefinedNames.h"
#include "compiler/TextRules.h"

#include <algorithm>

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsWordChar(char c) { return !IsDelimiter(Lower(c)); }

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

bool IsKeyword(std::string_view word)
{
    return word == "var" || word == "param" || word == "main" || word == "if" || word == "return";
}

// Keywords only while the program does not use the name for a variable of its own.
bool IsNewerKeyword(std::string_view word) { return word == "else" || word == "while" || word == "repeat"; }

bool IsChannel(std::string_view word) { return word == "alpha" || word == "red" || word == "green" || word == "blue"; }

// The first character after position from that is not a space, or 0.
char NextVisible(std::string_view line, size_t from, size_t& at)
{
    for (at = from; at < line.size(); ++at)
        if (!IsSpace(line[at])) return line[at];
    return 0;
}

}  // namespace

std::set<std::string> DeclaredNames(const std::string& source)
{
    // As the compiler reads them: spaces and line breaks gone, then "var" NAME ";" and
    // "param" NAME "(" ... ")" ";" in a row.
    std::string text;
    try {
        text = NormalizeSource(UnifyLineBreaks(source));
    } catch (const CompileError&) {
        // A comment still being typed: read it as closed.
        text = NormalizeSource(UnifyLineBreaks(source) + "*/");
    }
    std::set<std::string> names;
    size_t at = 0;
    for (;;) {
        const bool variable = text.compare(at, 3, "var") == 0, parameter = text.compare(at, 5, "param") == 0;
        if (!variable && !parameter) break;
        const size_t end = text.find(';', at);
        if (end == std::string::npos) break;
        const size_t from = at + (parameter ? 5 : 3);
        const std::string name = text.substr(from, (parameter ? std::min(end, text.find('(', from)) : end) - from);
        if (IsWord(name)) names.insert(name);
        at = end + 1;
    }
    return names;
}

std::vector<SourceSpan> ClassifySourceLine(std::string_view line, const std::set<std::string>& declared,
                                           bool& expectOperand)
{
    bool inComment = false;
    return ClassifySourceLine(line, declared, expectOperand, inComment);
}

std::vector<SourceSpan> ClassifySourceLine(std::string_view line, const std::set<std::string>& declared,
                                           bool& expectOperand, bool& inComment)
{
    std::vector<SourceSpan> spans;
    const auto add = [&](size_t start, size_t length, SourceTokenKind kind) {
        spans.push_back({static_cast<int>(start), static_cast<int>(length), kind});
    };
    // Inside a neighbour read such as red(-1,0) an offset may carry its sign, and so may the
    // numbers of a parameter's declaration, param level (-1, 1, 0).
    bool inNeighbourRead = false;
    bool channelBefore = false, parameterBefore = false;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (inComment || (c == '/' && i + 1 < line.size() && line[i + 1] == '*')) {
            const size_t close = line.find("*/", inComment ? i : i + 2);
            const size_t end = close == std::string_view::npos ? line.size() : close + 2;
            add(i, end - i, SourceTokenKind::Comment);
            inComment = close == std::string_view::npos;
            i = end;
            continue;
        }
        if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') {
            size_t end = line.size();
            while (end > i && (line[end - 1] == '\r' || line[end - 1] == '\n')) --end;
            add(i, end - i, SourceTokenKind::Comment);
            break;
        }
        if (IsSpace(c) || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (IsWordChar(c)) {
            size_t end = i;
            std::string word;
            while (end < line.size() && IsWordChar(line[end])) word += Lower(line[end++]);
            float value = 0;
            if ((word[0] >= '0' && word[0] <= '9') || word[0] == '.')
                add(i, end - i, ReadNumber(word, value) ? SourceTokenKind::Number : SourceTokenKind::Error);
            else if (IsKeyword(word) || (IsNewerKeyword(word) && !declared.count(word)))
                add(i, end - i, SourceTokenKind::Keyword);
            else if (IsPredefinedName(word))
                add(i, end - i, SourceTokenKind::PredefinedName);
            else if (declared.count(word))
                add(i, end - i, SourceTokenKind::DeclaredVariable);
            // After "return" an expression follows; after any other word an operator.
            expectOperand = word == "return";
            channelBefore = IsChannel(word);
            parameterBefore = parameterBefore || word == "param";
            i = end;
            continue;
        }
        const bool opensNeighbourRead = (channelBefore || parameterBefore) && c == '(';
        channelBefore = false;
        if (c == '(' || c == ';') parameterBefore = false;
        size_t next = 0;
        switch (c) {
        case '+':
        case '-':
            if (expectOperand && inNeighbourRead)
                add(i, 1, SourceTokenKind::Number);  // the sign of an offset
            else
                // A "-" where an operand must stand is unary minus; there is no unary plus.
                add(i, 1, expectOperand && c == '+' ? SourceTokenKind::Error : SourceTokenKind::Operator);
            expectOperand = true;
            ++i;
            break;
        case '&':
        case '|':
            if (NextVisible(line, i + 1, next) == c) {
                add(i, next - i + 1, SourceTokenKind::Operator);
                i = next + 1;
            } else {
                add(i, 1, SourceTokenKind::Error);
                ++i;
            }
            expectOperand = true;
            break;
        case '*':
        case '/':
        case '^':
            add(i, 1, SourceTokenKind::Operator);
            expectOperand = true;
            ++i;
            break;
        case '=':
        case '<':
        case '>':
        case '!':
            // Spaces vanish before the compiler looks: "= =" is "==".
            if (NextVisible(line, i + 1, next) == '=') {
                add(i, next - i + 1, SourceTokenKind::Operator);
                i = next + 1;
            } else {
                add(i, 1, SourceTokenKind::Operator);
                ++i;
            }
            expectOperand = true;
            break;
        case ')':
            expectOperand = false;
            inNeighbourRead = false;
            ++i;
            break;
        default:  // ( { } ; , and anything else: an operand may follow
            if (opensNeighbourRead) inNeighbourRead = true;
            expectOperand = true;
            ++i;
            break;
        }
    }
    return spans;
}
