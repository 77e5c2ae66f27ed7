#include "compiler/ui/FilterHighlighter.h"

#include "compiler/SourceHighlight.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// Block states: whether the line ended where an operand must follow, and inside a "/*" comment.
constexpr int OperandExpected = 1;
constexpr int InComment = 2;

bool IsNameCharacter(QChar c) { return c.isLetterOrNumber() || c == '_'; }

// Whether the line holds the name as a whole word.
bool UsesName(const QString& line, const QString& name)
{
    for (qsizetype at = line.indexOf(name, 0, Qt::CaseInsensitive); at >= 0;
         at = line.indexOf(name, at + 1, Qt::CaseInsensitive)) {
        const qsizetype end = at + name.size();
        if ((at == 0 || !IsNameCharacter(line[at - 1])) && (end == line.size() || !IsNameCharacter(line[end])))
            return true;
    }
    return false;
}

}  // namespace

FilterHighlighter::FilterHighlighter(QTextDocument* document) : QSyntaxHighlighter(document)
{
    connect(document, &QTextDocument::contentsChanged, this, &FilterHighlighter::DocumentChanged);
}

QTextCharFormat FilterHighlighter::FormatOf(int kind) const
{
    QTextCharFormat format;
    switch (static_cast<SourceTokenKind>(kind)) {
    case SourceTokenKind::Keyword:
        format.setForeground(QColor(0, 0, 160));
        format.setFontWeight(QFont::Bold);
        break;
    case SourceTokenKind::PredefinedName: format.setForeground(QColor(128, 0, 128)); break;
    case SourceTokenKind::DeclaredVariable: format.setForeground(QColor(0, 110, 110)); break;
    case SourceTokenKind::Number: format.setForeground(QColor(180, 90, 0)); break;
    case SourceTokenKind::Operator: format.setForeground(QColor(90, 90, 90)); break;
    case SourceTokenKind::Comment:
        format.setForeground(QColor(0, 128, 0));
        format.setFontItalic(true);
        break;
    case SourceTokenKind::Error:
        format.setForeground(QColor(200, 0, 0));
        format.setBackground(QColor(255, 220, 220));
        format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        format.setUnderlineColor(QColor(220, 0, 0));
        break;
    }
    return format;
}

void FilterHighlighter::highlightBlock(const QString& text)
{
    ++BlocksColoured;
    const int previous = previousBlockState();  // -1 for the first line
    bool expectOperand = previous < 0 || (previous & OperandExpected) != 0;
    bool inComment = previous >= 0 && (previous & InComment) != 0;
    const std::string line = text.toStdString();
    for (const SourceSpan& span : ClassifySourceLine(line, Declared, expectOperand, inComment)) {
        // Spans count bytes of the UTF-8 line; the block counts UTF-16 characters.
        const int start = QString::fromUtf8(line.data(), span.Start).size();
        const int length = QString::fromUtf8(line.data() + span.Start, span.Length).size();
        setFormat(start, length, FormatOf(static_cast<int>(span.Kind)));
    }
    setCurrentBlockState((expectOperand ? OperandExpected : 0) | (inComment ? InComment : 0));
}

void FilterHighlighter::DocumentChanged()
{
    if (Rehighlighting || !document()) return;
    std::set<std::string> declared = DeclaredNames(document()->toPlainText().toStdString());
    if (declared == Declared) return;
    // Only the lines that use a name declared or given up change colour: on a long source,
    // colouring every line again at each key typed in a declaration held the keys up.
    std::vector<std::string> names;
    std::set_symmetric_difference(declared.begin(), declared.end(), Declared.begin(), Declared.end(),
                                  std::back_inserter(names));
    std::vector<QString> changed;
    for (const std::string& name : names) changed.push_back(QString::fromStdString(name));
    Declared = std::move(declared);
    Rehighlighting = true;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        if (std::any_of(changed.begin(), changed.end(), [&](const QString& name) { return UsesName(text, name); }))
            rehighlightBlock(block);
    }
    Rehighlighting = false;
}
