/*
 * Turns the reduced, ";"-separated text into one comma-separated instruction line per statement in
 * state.InstructionLines. TranslateStatements cuts out the statements and keeps their MappedText
 * beside the plain lines, so that every error points at the source. It then dispatches each line
 * by how it begins to the maths, assignment, compare or jump rule. Operands pass through
 * SourceOperand; when they fail, RejectOperand and RejectStatement pick the most specific message.
 * Pseudo-jumps are matched to target labels before the loop reaches those labels, and
 * ResolveJumpsAndLabels receives the lines that result.
 */
#include "compiler/TranslateStatements.h"

#include "compiler/CompileError.h"
#include "compiler/JumpLabels.h"
#include "compiler/LowerMathsCalls.h"
#include "compiler/NeighbourReads.h"
#include "compiler/TextRules.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <vector>

namespace {

constexpr size_t npos = std::string::npos;

bool IsDigits(const std::string& text)
{
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string LeadingWord(const std::string& text)
{
    size_t end = 0;
    while (end < text.size() && !IsDelimiter(text[end])) ++end;
    return text.substr(0, end);
}

bool IsNumberCharacter(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// Where the second of two statements run together begins, inside the word before its "="
// (word from start to end): after a register or a number the first one ends with, else
// where the user's text jumps (a line break or spaces between them), else at the word.
size_t SecondStatementStart(const MappedText& statement, size_t start, size_t end)
{
    // Example: in "r05=r06r07=2" the word "r06r07" splits after "r06". A leading number splits
    // where it stops, so "2.5r07" splits after "2.5"; an "e" followed by digits counts as part of
    // the number.
    if (end - start > 3 && IsRegisterReference(statement.Text().substr(start, 3))) return start + 3;
    if (IsNumberCharacter(statement[start])) {
        size_t i = start;
        while (i < end && IsNumberCharacter(statement[i])) ++i;
        if (i + 1 < end && statement[i] == 'e' && statement[i + 1] >= '0' && statement[i + 1] <= '9')
            for (++i; i < end && statement[i] >= '0' && statement[i] <= '9';) ++i;
        if (i < end) return i;
    }
    // Otherwise the widest jump in source position between adjacent characters marks where spaces
    // or a line break were removed. Gaps of one never count, and with no wider gap the whole word
    // is taken.
    size_t split = start;
    uint32_t widest = 1;
    for (size_t i = start + 1; i < end; ++i) {
        const uint32_t before = statement.Origin(i - 1), after = statement.Origin(i);
        if (before != MappedText::Nowhere && after != MappedText::Nowhere && after > before && after - before > widest)
            split = i, widest = after - before;
    }
    return split;
}

// An empty operand at index at: after the statement's last operator, or before its first.
[[noreturn]] void RejectMissingOperand(const MappedText& statement, size_t at)
{
    // A "-" at index at gets only the generic message, not "missing before".
    if (at >= statement.size() && at > 0 && IsOperatorCharacter(statement[at - 1]))
        throw CompileError("an operand is missing after " + Quoted(statement.Text().substr(at - 1, 1)), statement, at - 1, 1);
    if (at < statement.size() && statement[at] != '-' && IsOperatorCharacter(statement[at]))
        throw CompileError("an operand is missing before " + Quoted(statement.Text().substr(at, 1)), statement, at, 1);
    throw CompileError("an operand is missing", statement, at, 1);
}

// Why an operand (at index at of the statement) is neither a register reference nor a number.
[[noreturn]] void RejectOperand(const std::string& operand, const MappedText& statement, size_t at)
{
    if (operand.empty()) RejectMissingOperand(statement, at);
    // The checks run from most to least specific. A word right before "(" names something that is
    // not a defined function, and the error covers that name.
    const size_t paren = operand.find('(');
    if (paren != npos && paren > 0 && !IsDelimiter(operand[paren - 1])) {
        size_t nameStart = paren;
        while (nameStart > 0 && !IsDelimiter(operand[nameStart - 1])) --nameStart;
        throw CompileError(Quoted(operand.substr(nameStart, paren - nameStart)) + " is not a defined function (functions must not call " +
                               "themselves, directly or through others)",
                           statement, at + nameStart, paren - nameStart);
    }
    // Leftover parentheses are checked over the whole statement, and an unmatched ")" or "(" is
    // reported first. Balanced ones can remain because SplitExpressions leaves statements with
    // fewer than two operations unreduced.
    if (operand.find_first_of("()") != npos) {
        std::vector<size_t> open;
        for (size_t i = 0; i < statement.size(); ++i) {
            if (statement[i] == '(') open.push_back(i);
            else if (statement[i] == ')' && open.empty())
                throw CompileError("a \")\" without its \"(\"", statement, i, 1);
            else if (statement[i] == ')') open.pop_back();
        }
        if (!open.empty()) throw CompileError("a missing \")\"", statement, open.back(), 1);
        throw CompileError("parentheses around fewer than two operations", statement, statement.find('('), 1);
    }
    // For "r05==r06" the operand is "=r06", and the error spans both "=" signs, starting one
    // character earlier.
    if (operand[0] == '=')
        throw CompileError("\"==\", \">=\" and \"<=\" are not comparisons: use \">\", \"<\", \"=\" or \"!=\"",
                           statement, at - 1, 2);
    const size_t equals = operand.find('=');
    if (equals != npos) {
        size_t word = equals;
        while (word > 0 && !IsDelimiter(operand[word - 1])) --word;
        // An "=" inside the operand means two statements ran together. For "r05=r06r07=2" the word
        // before it is "r06r07", so the mark starts after "r06" and covers "r07"; its length is at
        // least one.
        const size_t second = word < equals ? SecondStatementStart(statement, at + word, at + equals) : at + equals;
        const size_t length = std::max<size_t>(at + equals - second, 1);
        throw CompileError("a missing \";\" before " + Quoted(statement.Text().substr(second, length)), statement,
                           second, length);
    }
    const size_t lowered = operand.find("cmp,");
    if (lowered != npos)
        throw CompileError("a missing \";\" before \"cmp,\"", statement, at + lowered, 4);
    // A word that begins with a letter is an unknown name. One that begins with a digit or point
    // is a malformed number such as "1.2.3". Anything else contains a delimiter.
    if (IsWord(operand) && operand[0] >= 'a' && operand[0] <= 'z')
        throw CompileError("unknown name " + Quoted(operand), statement, at, operand.size());
    if (IsWord(operand)) throw CompileError(Quoted(operand) + " is not a number", statement, at, operand.size());
    throw CompileError(Quoted(operand) + " is not a single name or number", statement, at, operand.size());
}

// A source written as the file wants it: a register as written (r06), a number as
// written in the source, a neighbour read as its pixel operand (cr-1+0).
std::string SourceOperand(const std::string& operand, const MappedText& statement, size_t at)
{
    float value = 0;
    // Registers and numbers stay exactly as written; only the first operand of an operation is
    // reformatted, in TranslateAssignment.
    if (IsRegisterReference(operand) || ReadNumber(operand, value)) return operand;
    if (IsNeighbourRead(operand)) return PixelOperand(operand);
    RejectOperand(operand, statement, at);
}

[[noreturn]] void RejectStatement(const MappedText& statement)
{
    if (statement.compare(0, 6, "return") == 0)
        throw CompileError("\"return\" outside a function body", statement, 0, 6);
    if (statement.compare(0, 3, "tar") == 0) throw CompileError("an if block without its jump", statement);
    // Any character from 1 to 31 is reported at its own position.
    for (size_t i = 0; i < statement.size(); ++i)
        if (statement[i] > 0 && statement[i] < ' ')
            throw CompileError("a line break that is not CR LF, or another control character, stands in a statement", statement, i, 1);
    const std::string word = LeadingWord(statement);
    if (!word.empty() && word[0] >= 'a' && word[0] <= 'z')
        throw CompileError("unknown name " + Quoted(word), statement, 0, word.size());
    throw CompileError("not a statement of the language", statement);
}

// The statements that are target labels, by label number: "tar" and decimal digits,
// compared as whole numbers.
using TargetLabels = std::map<unsigned long long, std::set<size_t>>;

TargetLabels FindTargetLabels(const std::vector<std::string>& lines)
{
    TargetLabels labels;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // Only "tar" followed by one or more digits counts. "tar07" and "tar7" share number 7, and
        // a number too large for unsigned long long is not a label.
        if (line.compare(0, 3, "tar") != 0 || !IsDigits(line.substr(3))) continue;
        unsigned long long number = 0;
        if (std::from_chars(line.data() + 3, line.data() + line.size(), number).ec == std::errc())
            labels[number].insert(i);
    }
    return labels;
}

// The pseudo-jump at index jump becomes "jse,T" where statement T (1-based) is the first
// target label with its number after it; that label becomes "nop" and is no label any more.
void ResolveJump(std::vector<std::string>& lines, const MappedText& mapped, size_t jump, TargetLabels& labels)
{
    const std::string& statement = lines[jump];
    const std::string mnemonic = statement.substr(0, 4);
    const std::string label = statement.size() > 4 ? statement.substr(4) : std::string();
    if ((mnemonic != "xjse" && mnemonic != "xjge" && mnemonic != "xjne" && mnemonic != "xjeq") || !IsDigits(label))
        RejectStatement(mapped);
    unsigned long long number = 0;
    if (std::from_chars(label.data(), label.data() + label.size(), number).ec != std::errc())
        RejectStatement(mapped);
    const auto targets = labels.find(number);
    // upper_bound picks the first label with this number after the jump. The default iterator is
    // never compared, because targets is checked first.
    const auto target = targets == labels.end() ? std::set<size_t>::iterator() : targets->second.upper_bound(jump);
    if (targets == labels.end() || target == targets->second.end())
        throw CompileError("an if block without its closing \"};\"", mapped);
    lines[jump] = mnemonic.substr(1) + "," + std::to_string(*target + 1);
    lines[*target] = "nop";
    targets->second.erase(target);
}

}  // namespace

std::string TranslateAssignment(const std::string& statement) { return TranslateAssignment(MappedText(statement)); }

std::string TranslateAssignment(const MappedText& statement)
{
    // The statement must open with a register reference followed by a delimiter or by nothing;
    // otherwise it is not an assignment.
    if (statement.size() < 3 || !IsRegisterReference(statement.Text().substr(0, 3)) ||
        (statement.size() > 3 && !IsDelimiter(statement[3])))
        RejectStatement(statement);
    if (statement.size() < 4 || statement[3] != '=')
        throw CompileError("an assignment without \"=\"", statement, 0, 3);
    // The destination drops a leading zero while sources keep theirs: "r02=r06*255" gives
    // "mul,r2,r06,255".
    const std::string destination = "r" + std::to_string((statement[1] - '0') * 10 + (statement[2] - '0'));
    const std::string right = statement.Text().substr(4);
    if (right.empty()) throw CompileError("an assignment without a value", statement, 3, 1);

    const char* operation = "mov";
    char split = '=';
    // The first operator of this list that occurs decides the operation, and the statement is
    // split at that operator's first occurrence.
    for (const auto& [mnemonic, op] : {std::pair{"add", '+'}, {"sub", '-'}, {"mul", '*'}, {"exp", '^'}, {"div", '/'}}) {
        if (right.find(op) != npos) {
            operation = mnemonic;
            split = op;
            break;
        }
    }
    if (split == '=') return std::string("mov,") + destination + "," + SourceOperand(right, statement, 4);

    const size_t at = right.find(split);
    const std::string first = right.substr(0, at);
    const std::string second = right.substr(at + 1);
    float value = 0;
    // A number in the first operand is rewritten by FormatSingle, so "2.50" becomes "2.5"; the
    // second operand keeps its text.
    std::string firstField;
    if (IsRegisterReference(first)) firstField = first;
    else if (ReadNumber(first, value)) firstField = FormatSingle(value);
    else if (IsNeighbourRead(first)) firstField = PixelOperand(first);
    else RejectOperand(first, statement, 4);
    // The second operand's offset, 4 + at + 1, is its index in the whole statement, so errors
    // point at it.
    return std::string(operation) + "," + destination + "," + firstField + "," +
           SourceOperand(second, statement, 4 + at + 1);
}

// A maths line as the lowering wrote it: "sqrt,r23,r50" or "atan2,r24,r23,2".
bool IsMathsLine(const std::string& statement)
{
    const size_t comma = statement.find(',');
    return comma != npos && MathsArguments(std::string_view(statement).substr(0, comma)) > 0;
}

std::string TranslateMaths(const MappedText& statement)
{
    const std::string& text = statement.Text();
    std::string line;
    size_t from = 0;
    // The name and the destination are copied, and each later field is checked as a source at its
    // own offset. Looping while from <= size also visits an empty last field after a trailing
    // comma.
    for (int field = 0; from <= text.size(); ++field) {
        size_t end = text.find(',', from);
        if (end == npos) end = text.size();
        const std::string item = text.substr(from, end - from);
        line += field == 0 ? item : "," + (field == 1 ? item : SourceOperand(item, statement, from));
        from = end + 1;
    }
    return line;
}

std::string TranslateCompare(const std::string& statement) { return TranslateCompare(MappedText(statement)); }

std::string TranslateCompare(const MappedText& statement)
{
    // Only "cmp," at the start is accepted. All text after the second comma is the right operand
    // and is checked as one piece.
    if (statement.size() < 4 || statement[3] != ',') RejectStatement(statement);
    const size_t comma = statement.find(',', 4);
    if (comma == npos) throw CompileError("a comparison without its right operand", statement);
    return "cmp," + SourceOperand(statement.Text().substr(4, comma - 4), statement, 4) + "," +
           SourceOperand(statement.Text().substr(comma + 1), statement, comma + 1);
}

void TranslateStatements(CompilerState& state, const std::string& text) { TranslateStatements(state, MappedText(text)); }

void TranslateStatements(CompilerState& state, const MappedText& text)
{
    std::vector<std::string>& lines = state.InstructionLines;
    lines.clear();
    std::vector<MappedText> statements;
    size_t start = 0;
    // Empty statements from ";;" are dropped, as is any text after the last ";". Every kept
    // statement is therefore non-empty, so statement[0] below is in range.
    for (size_t end; (end = text.find(';', start)) != npos; start = end + 1)
        if (end > start) statements.push_back(text.substr(start, end - start));
    // Each statement yields exactly one line, so lines[i] and statements[i] stay aligned for error
    // positions.
    for (const MappedText& statement : statements) lines.push_back(statement);

    // Labels become "nop" when their jump is resolved, before the loop reaches them.
    TargetLabels labels = FindTargetLabels(lines);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string& statement = lines[i];
        // Maths lines are tested first, so one whose name begins with "r" is not read as an
        // assignment; a "return" statement never goes to the assignment rule.
        if (IsMathsLine(statement)) statement = TranslateMaths(statements[i]);
        else if (statement[0] == 'r' && statement.compare(0, 6, "return") != 0) statement = TranslateAssignment(statements[i]);
        else if (statement.compare(0, 3, "cmp") == 0) statement = TranslateCompare(statements[i]);
        else if (statement[0] == 'x') ResolveJump(lines, statements[i], i, labels);
        else if (statement != "nop" && !IsJumpOrLabel(statement)) RejectStatement(statements[i]);
    }
    ResolveJumpsAndLabels(lines, statements);
}
