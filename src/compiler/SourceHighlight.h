#pragma once
#include <set>
#include <string>
#include <string_view>
#include <vector>

// What a piece of filter source is, for colouring it while it is typed. Error marks the
// forms the language refuses that can be seen without compiling: "==", ">=", "<=", a lone
// "!", a sign before an operand (there is no unary minus; the offsets of a neighbour read
// such as red(-1,0) are the exception) and a malformed number.
enum class SourceTokenKind { Keyword, PredefinedName, DeclaredVariable, Number, Operator, Error };

struct SourceSpan {
    int Start = 0;  // in characters of the line
    int Length = 0;
    SourceTokenKind Kind = SourceTokenKind::Operator;

    friend bool operator==(const SourceSpan&, const SourceSpan&) = default;
};

// The names the source declares with "var", lower case, read as the compiler reads them.
std::set<std::string> DeclaredNames(const std::string& source);

// The coloured pieces of one line; other text (punctuation, unknown names such as function
// names) gets no span. expectOperand says whether the text before the line ended where an
// operand must follow (true at the start of the source); it is updated for the next line.
std::vector<SourceSpan> ClassifySourceLine(std::string_view line, const std::set<std::string>& declared,
                                           bool& expectOperand);
