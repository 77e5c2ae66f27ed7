#pragma once
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <set>
#include <string>

// Colours filter source as it is typed: keywords, predefined names, declared variables,
// numbers and operators, and marks the forms the language refuses ("==", a unary minus)
// with a red wavy underline. Declarations anywhere change the colours of the lines that use
// the names.
class FilterHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit FilterHighlighter(QTextDocument* document);

    // The format given to each kind of piece (for the tests and the README's picture).
    QTextCharFormat FormatOf(int kind) const;
    // Lines coloured so far, for the tests.
    int BlocksColoured = 0;

protected:
    void highlightBlock(const QString& text) override;

private:
    void DocumentChanged();

    std::set<std::string> Declared;
    bool Rehighlighting = false;
};
