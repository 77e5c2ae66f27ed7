#pragma once
#include <QFrame>

class QLabel;
class QToolButton;

// The floating toolbox `MainTools`: the title strip `ToolsTitle` that drags it, the tool
// buttons (Tool[i] chooses tool i) and the two colour boxes with the swap image.
class Toolbox : public QFrame {
    Q_OBJECT
public:
    explicit Toolbox(QWidget* canvas);

    // Presses the button of a tool chosen by a command rather than by a click.
    void ShowChosenTool(int16_t tool);

    QLabel* ToolsTitle;
    QToolButton* TLSelNone;
    static constexpr int ToolCount = 20;  // the drawing tools, then the selecting ones, after the picker
    QToolButton* Tool[ToolCount];
    QLabel* PrimaryColor;
    QLabel* SecondaryColor;
    QLabel* Switcha;

    // 0 idle, 2 pressed on the title strip, 1 dragging.
    int16_t ToolboxDragState = 0;
    int32_t ToolboxGrabX = 0;
    int32_t ToolboxGrabY = 0;

signals:
    void PointerClicked();
    void ToolClicked(int index);
    void PrimaryColorDoubleClicked();
    void SecondaryColorDoubleClicked();
    void SwapClicked();
    void DragEnded();  // the canvas under the old place needs repainting

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
