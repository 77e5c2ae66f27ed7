/*
 * Lowers conditions to compare-and-jump statements. JumpWhen splits a condition at "||" and then
 * at "&&" outside parentheses, and recurses with a fresh label to get short-circuit jumps. It
 * flips the sense at a leading lone '!' and unwraps a parenthesised condition, then emits
 * "cmp,left,right;" and its jumps. Each emitted statement replaces the text it stands for inside a
 * MappedText, so its errors map back to the condition. IsNewerCondition tells which conditions
 * hold any of these forms.
 */
#include "compiler/Conditions.h"

#include "compiler/CompileError.h"
#include "compiler/TextRules.h"

#include <string>
#include <vector>

namespace {

constexpr size_t npos = std::string::npos;

// The pieces of text between the occurrences of a two-character operator outside every
// pair of parentheses.
std::vector<MappedText> SplitOutside(const MappedText& text, std::string_view op)
{
    std::vector<MappedText> pieces;
    int depth = 0;
    size_t from = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        else if (text[i] == ')') --depth;
        else if (depth == 0 && text[i] == op[0] && text[i + 1] == op[1]) {
            pieces.push_back(text.substr(from, i - from));
            from = i + 2;
            // Skips the operator's second character, so "&&&" matches only once.
            ++i;
        }
    }
    pieces.push_back(text.substr(from));
    return pieces;
}


// A '!' not followed by '=', or one at the end of the text.
bool IsLoneNot(const std::string& text, size_t at) { return text[at] == '!' && (at + 1 >= text.size() || text[at + 1] != '='); }

// A comparison or logical operator outside every pair of parentheses.
bool HoldsConditionOperator(const std::string& text)
{
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(') ++depth;
        else if (c == ')') --depth;
        else if (depth == 0 && (c == '<' || c == '>' || c == '=' || c == '!' || c == '&' || c == '|')) return true;
    }
    return false;
}

struct Comparison {
    size_t At = npos;
    size_t Length = 0;
    std::string Op;  // ">", "<", "=", "!=", ">=", "<="
};

// Finds the first comparison outside parentheses; a lone '!' is passed over. "a==b" gives op "="
// with length 2, "a<b" gives op "<" with length 1. With none, At stays npos.
Comparison FindComparison(const std::string& text)
{
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(') ++depth;
        else if (c == ')') --depth;
        else if (depth == 0 && (c == '<' || c == '>' || c == '=' || (c == '!' && !IsLoneNot(text, i)))) {
            const bool two = i + 1 < text.size() && text[i + 1] == '=';
            std::string op = two ? text.substr(i, 2) : text.substr(i, 1);
            if (op == "==") op = "=";
            return {i, two ? size_t{2} : size_t{1}, op};
        }
    }
    return {};
}

// The comparison that holds exactly when op does not.
std::string Negated(const std::string& op)
{
    if (op == ">") return "<=";
    if (op == "<") return ">=";
    if (op == ">=") return "<";
    if (op == "<=") return ">";
    if (op == "=") return "!=";
    // Reached only for "!=", which becomes "=".
    return "=";
}

MappedText JumpStatement(const char* mnemonic, JumpTarget target, const MappedText& standsFor)
{
    // Label 3 with Backward gives "jge<3", and forward gives "jge>3".
    const std::string text = std::string(mnemonic) + (target.Backward ? "<" : ">") + std::to_string(target.Label);
    // The whole of standsFor is replaced, so the statement carries its map.
    return MappedText(standsFor).replace(0, standsFor.size(), text) + ";";
}

}  // namespace

// Label 5 gives "#5;".
MappedText LabelStatement(int label, const MappedText& standsFor)
{
    return MappedText(standsFor).replace(0, standsFor.size(), "#" + std::to_string(label)) + ";";
}

bool IsNewerCondition(const FormsContext& context, const MappedText& condition)
{
    const std::string& text = condition.Text();
    for (const char* form : {"&&", "||", ">=", "<=", "=="})
        if (text.find(form) != npos) return true;
    int depth = 0, calls = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsLoneNot(text, i)) return true;
        if (c == '(') {
            // A '(' at depth 0 at the start or after a delimiter opens a group. A call's '('
            // follows a name character instead.
            if (depth == 0 && (i == 0 || IsDelimiter(text[i - 1]))) return true;
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (depth == 0 && (c == '+' || c == '-' || c == '*' || c == '/' || c == '^')) {
            return true;
        }
        if (!IsDelimiter(c) && BeginsWord(text, i)) {
            size_t end = i;
            while (end < text.size() && !IsDelimiter(text[end])) ++end;
            const std::string name = text.substr(i, end - i);
            // Calls are counted at any depth. A function of several parameters counts as two, so
            // one such call is enough to return true.
            if (end < text.size() && text[end] == '(' && context.IsFunction(name))
                calls += context.Functions.at(name) > 1 ? 2 : 1;
        }
    }
    return calls > 1;
}

MappedText JumpWhen(FormsContext& context, const MappedText& condition, bool when, JumpTarget target)
{
    context.Changed = true;
    if (condition.empty()) throw CompileError("an empty condition", condition);
    const std::string& text = condition.Text();

    // "||" is tried before "&&", so "&&" binds tighter: "a>1||b>2&&c>3" splits first at "||".
    for (const char* op : {"||", "&&"}) {
        const std::vector<MappedText> parts = SplitOutside(condition, op);
        if (parts.size() < 2) continue;
        // For ||, any part that holds decides "true"; for &&, any part that fails decides "false".
        const bool decides = std::string(op) == "||";
        MappedText code;
        if (when == decides) {
            // When any one part decides the outcome the jump wants, each part jumps to the target
            // on its own. For "a>1||b>2" with when true, that is a jump if a>1 and a jump if b>2.
            for (const MappedText& part : parts) code += JumpWhen(context, part, when, target);
            return code;
        }
        const int past = context.NewLabel();
        // Otherwise each part but the last jumps past on the deciding value, and the last alone
        // decides the jump. With || and when false, a true part skips to past, and only a false
        // last part jumps to the target.
        for (size_t i = 0; i + 1 < parts.size(); ++i) code += JumpWhen(context, parts[i], decides, {past, false});
        code += JumpWhen(context, parts.back(), when, target);
        // The past label maps to the condition's last character.
        return code + LabelStatement(past, condition.substr(condition.size() - 1));
    }
    if (IsLoneNot(text, 0)) return JumpWhen(context, condition.substr(1), !when, target);
    // A parenthesised condition is unwrapped only when its inside holds a comparison or logical
    // operator. "(a+b)" stays whole and fails below for lack of a comparison.
    if (text[0] == '(' && ClosingBracket(text, 0) == text.size() - 1 && HoldsConditionOperator(text.substr(1, text.size() - 2)))
        return JumpWhen(context, condition.substr(1, text.size() - 2), when, target);

    const Comparison comparison = FindComparison(text);
    if (comparison.At == npos)
        throw CompileError("a condition without a comparison (>, <, =, ==, !=, >= or <=)", condition);
    if (comparison.At == 0) throw CompileError("a comparison without its left side", condition, 0, comparison.Length);
    if (comparison.At + comparison.Length >= text.size())
        throw CompileError("a comparison without its right side", condition, comparison.At, comparison.Length);
    const MappedText left = condition.substr(0, comparison.At);
    const MappedText right = condition.substr(comparison.At + comparison.Length);
    const MappedText op = condition.substr(comparison.At, comparison.Length);
    // "a<b<c" is rejected here, because its right side still holds '<'.
    if (HoldsConditionOperator(right.Text()) || HoldsConditionOperator(left.Text()))
        throw CompileError("two comparisons in a row: join them with && or ||", condition);

    // "cmp," maps to the condition's start and the separating comma maps to the operator.
    MappedText code = MappedText("cmp,", condition.Origin(0)) + left + MappedText(",", op.Origin(0)) + right + ";";
    // The comparison whose truth triggers the jump: the negated one when jumping on false.
    const std::string holds = when ? comparison.Op : Negated(comparison.Op);
    // The instruction set jumps on =, !=, >= and <=; a strict comparison jumps over an
    // unconditional jump when its opposite holds.
    if (holds == ">=") return code + JumpStatement("jge", target, op);
    if (holds == "<=") return code + JumpStatement("jse", target, op);
    if (holds == "=") return code + JumpStatement("jeq", target, op);
    if (holds == "!=") return code + JumpStatement("jne", target, op);
    // For example, "a>b" jumping forward to 7 when true, with new label 9, gives
    // "cmp,a,b;jse>9;jmp>7;#9;".
    const int past = context.NewLabel();
    code += JumpStatement(holds == ">" ? "jse" : "jge", {past, false}, op);
    code += JumpStatement("jmp", target, op);
    return code + LabelStatement(past, op);
}
