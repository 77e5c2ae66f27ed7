#pragma once
#include <set>
#include <string>
#include <string_view>
#include <vector>

// What a piece of filter source is, for colouring it while it is typed. Error marks the
// forms the language refuses that can be seen without compiling: a "+" before an operand
// (a "-" there is unary minus), a lone "&" or "|" and a malformed number. Comments run
// from "//" to the end of the line and from "/*" to "*/".
enum class SourceTokenKind { Keyword, PredefinedName, DeclaredVariable, Number, Operator, Error, Comment };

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
// The same for a line that may begin inside a "/*" comment (inComment true), which is
// updated for the next line.
std::vector<SourceSpan> ClassifySourceLine(std::string_view line, const std::set<std::string>& declared,
                                           bool& expectOperand, bool& inComment);
