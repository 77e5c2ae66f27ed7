#pragma once
#include <QPlainTextEdit>

class FilterHighlighter;

// The Filter Creator's code box: a plain text box with the line numbers in a gutter on
// its left and the filter language coloured as it is typed.
class CodeEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CodeEditor(QWidget* parent = nullptr);

    int GutterWidth() const;
    // Paints the line numbers of the lines in view; called by the gutter.
    void PaintGutter(QPaintEvent* event);
    QWidget* Gutter() const { return LineNumbers; }
    FilterHighlighter* Highlighter() const { return Colouring; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateGutterWidth();
    void UpdateGutter(const QRect& rect, int dy);

    QWidget* LineNumbers;
    FilterHighlighter* Colouring;
};
