/*
 * A plain-text editor with a line-number gutter and filter syntax colouring. The gutter is a child
 * widget laid over the left viewport margin. The editor reserves that margin, keeps it wide enough
 * for the block count and scrolls or repaints the gutter whenever the text area updates. It also
 * paints the numbers itself when the gutter asks.
 */
#include "compiler/ui/CodeEditor.h"

#include "compiler/ui/FilterHighlighter.h"

#include <QPainter>
#include <QTextBlock>

namespace {

// The strip left of the text that shows the line numbers.
class GutterWidget : public QWidget {
public:
    explicit GutterWidget(CodeEditor* editor) : QWidget(editor), Editor(editor) { setObjectName("Gutter"); }
    QSize sizeHint() const override { return QSize(Editor->GutterWidth(), 0); }

protected:
    void paintEvent(QPaintEvent* event) override { Editor->PaintGutter(event); }

private:
    CodeEditor* Editor;
};

const QColor GutterBack(236, 236, 236);
const QColor GutterText(128, 128, 128);

}  // namespace

CodeEditor::CodeEditor(QWidget* parent)
    : QPlainTextEdit(parent), LineNumbers(new GutterWidget(this)), Colouring(new FilterHighlighter(document()))
{
    connect(this, &QPlainTextEdit::blockCountChanged, this, &CodeEditor::UpdateGutterWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &CodeEditor::UpdateGutter);
    UpdateGutterWidth();
}

int CodeEditor::GutterWidth() const
{
    int digits = 1;
    // The width allows for the digits of the block count, at least two: 5 lines reserve two digit
    // widths and 1234 lines reserve four, plus 8 pixels.
    for (int lines = std::max(1, blockCount()); lines >= 10; lines /= 10) ++digits;
    return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(2, digits);
}

void CodeEditor::UpdateGutterWidth() { setViewportMargins(GutterWidth(), 0, 0, 0); }

void CodeEditor::UpdateGutter(const QRect& rect, int dy)
{
    // A scroll moves the painted numbers by the same offset; any other update repaints only the
    // matching horizontal band.
    if (dy)
        LineNumbers->scroll(0, dy);
    else
        LineNumbers->update(0, rect.y(), LineNumbers->width(), rect.height());
    if (rect.contains(viewport()->rect())) UpdateGutterWidth();
}

void CodeEditor::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect inside = contentsRect();
    // The gutter fills the margin that setViewportMargins reserved at the left of the contents, so
    // it is placed again on every resize.
    LineNumbers->setGeometry(QRect(inside.left(), inside.top(), GutterWidth(), inside.height()));
}

void CodeEditor::PaintGutter(QPaintEvent* event)
{
    QPainter painter(LineNumbers);
    painter.fillRect(event->rect(), GutterBack);
    painter.setPen(GutterText);
    painter.setFont(font());
    QTextBlock block = firstVisibleBlock();
    // Block tops are mapped into viewport coordinates with the content offset. The loop stops once
    // a block starts below the area to repaint, and it skips hidden blocks and those that end
    // above that area.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + qRound(blockBoundingRect(block).height());
    while (block.isValid() && top <= event->rect().bottom()) {
        if (block.isVisible() && bottom >= event->rect().top())
            painter.drawText(0, top, LineNumbers->width() - 4, fontMetrics().height(), Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        block = block.next();
        top = bottom;
        bottom = top + qRound(blockBoundingRect(block).height());
    }
}
