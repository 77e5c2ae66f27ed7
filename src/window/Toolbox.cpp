/*
 * Builds the floating toolbox on the canvas and turns clicks in it into signals. Every part is
 * placed by a twips rectangle, and tool buttons are indexed by tool number. Their checkable,
 * auto-exclusive buttons keep exactly one tool pressed whether it was clicked or chosen by
 * ShowChosenTool. eventFilter watches the title strip for dragging, the colour boxes for double
 * clicks and the swap image for presses. ToolboxDragState and the grab point carry a drag from
 * press to release.
 */
#include "window/Toolbox.h"

#include "window/Theme.h"
#include "window/ToolIcons.h"
#include "tools/ToolKeys.h"

#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

namespace {

QToolButton* MakeToolButton(QWidget* parent, const QString& name, const QString& tip, int tool, QRect twips)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setIcon(ToolIcon(tool));
    button->setIconSize(QSize(28, 28));
    button->setGeometry(TwipRect(twips.x(), twips.y(), twips.width(), twips.height()));
    // The chosen tool stays pressed, so the hand is always visible on the toolbox.
    button->setCheckable(true);
    // Auto-exclusive buttons release each other only among siblings, and all tool buttons share
    // this frame as parent.
    button->setAutoExclusive(true);
    return button;
}

QLabel* MakeColorBox(QWidget* parent, const QString& name, const QString& tip, QRect twips)
{
    auto* box = new QLabel(parent);
    box->setObjectName(name);
    box->setToolTip(tip);
    box->setFrameShape(QFrame::Box);
    box->setAutoFillBackground(true);
    box->setGeometry(TwipRect(twips.x(), twips.y(), twips.width(), twips.height()));
    return box;
}

}  // namespace

Toolbox::Toolbox(QWidget* canvas) : QFrame(canvas)
{
    setObjectName("MainTools");
    // In pixels: 2055 / 15 = 137 wide and (4215 + 3000) / 15 = 481 high, the extra 3000 twips
    // making room for five more rows of buttons.
    setGeometry(Twips(960), Twips(600), Twips(2055), Twips(4215 + 5 * 600));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ToolboxGrey);
    setPalette(palette);
    setAutoFillBackground(true);

    ToolsTitle = new QLabel("Toolbox", this);
    ToolsTitle->setObjectName("ToolsTitle");
    ToolsTitle->setAlignment(Qt::AlignCenter);
    ToolsTitle->setFrameShape(QFrame::Box);
    ToolsTitle->setGeometry(0, 0, Twips(2055), Twips(255));
    ToolsTitle->setCursor(Qt::SizeAllCursor);
    SetThemeBackground(ToolsTitle);
    // The title strip's mouse events go through eventFilter first, which turns them into dragging
    // of the whole frame.
    ToolsTitle->installEventFilter(this);

    TLSelNone = MakeToolButton(this, "TLSelNone", "Pointer", -1, {120, 360, 615, 615});
    Tool[0] = MakeToolButton(this, "Tool0", "Zoom In", 0, {720, 360, 615, 615});
    Tool[1] = MakeToolButton(this, "Tool1", "Zoom Out", 1, {1320, 360, 615, 615});
    Tool[2] = MakeToolButton(this, "Tool2", "Move", 2, {120, 960, 615, 615});
    Tool[3] = MakeToolButton(this, "Tool3", "Brush Tool", 3, {720, 960, 615, 615});
    Tool[4] = MakeToolButton(this, "Tool4", "Brush Tool", 4, {1320, 960, 615, 615});
    Tool[5] = MakeToolButton(this, "Tool5", "Marking tool", 5, {120, 1560, 1215, 615});
    Tool[6] = MakeToolButton(this, "Tool6", "Colour Picker (left click: primary, right click: secondary)", 6,
                             {1320, 1560, 615, 615});
    // The drawing tools, three to a row; each tip names the tool's key.
    const char* drawing[] = {"Pencil", "Brush", "Line", "Rectangle", "Ellipse", "Fill", "Gradient", "Text"};
    for (int i = 0; i < 8; ++i) {
        const int tool = ToolNumber::Pencil + i;
        const QString tip = QString("%1 (%2)").arg(QString(drawing[i]), QString::fromStdString(ToolKeyName(tool)));
        // Buttons are 600 twips apart; for i = 4, i % 3 = 1 and i / 3 = 1, so the fifth button
        // sits at (720, 2760), the middle of the second row.
        Tool[tool] = MakeToolButton(this, QString("Tool%1").arg(tool), tip, tool,
                                    {120 + 600 * (i % 3), 2160 + 600 * (i / 3), 615, 615});
    }
    // The selecting tools below them.
    const std::pair<int, const char*> selecting[] = {{ToolNumber::RectangleSelect, "Rectangle Select (S)"},
                                                     {ToolNumber::EllipseSelect, "Ellipse Select (Shift+S)"},
                                                     {ToolNumber::Lasso, "Lasso (Shift+S)"},
                                                     {ToolNumber::MagicWand, "Magic Wand (W)"},
                                                     {ToolNumber::MoveSelected, "Move Selected (V)"}};
    for (int i = 0; i < 5; ++i) {
        const auto [tool, tip] = selecting[i];
        // Same three-column grid, started at y 3960 below the drawing rows; the fourth selecting
        // tool (i = 3) starts a new row at (120, 4560).
        Tool[tool] = MakeToolButton(this, QString("Tool%1").arg(tool), tip, tool,
                                    {120 + 600 * (i % 3), 3960 + 600 * (i / 3), 615, 615});
    }
    TLSelNone->setChecked(true);
    connect(TLSelNone, &QToolButton::clicked, this, &Toolbox::PointerClicked);
    // i is captured by value, so each button's lambda emits its own index.
    for (int i = 0; i < ToolCount; ++i) connect(Tool[i], &QToolButton::clicked, this, [this, i] { emit ToolClicked(i); });

    auto* colorArea = new QWidget(this);
    // The colour area sits below all the button rows: 2400 + 3000 = 5400 twips, 360 pixels from
    // the top.
    colorArea->setGeometry(Twips(240), Twips(2400 + 5 * 600), Twips(1575), Twips(1575));
    // The secondary box is created first so the primary box, a later sibling, is painted over the
    // corner where the two overlap.
    SecondaryColor = MakeColorBox(colorArea, "SecondaryColor", "Secondary Color", {600, 600, 855, 855});
    PrimaryColor = MakeColorBox(colorArea, "PrimaryColor", "Primary Color", {120, 120, 855, 855});
    Switcha = new QLabel(colorArea);
    Switcha->setObjectName("Switcha");
    Switcha->setToolTip("Switch Primary with Secondary Color");
    Switcha->setPixmap(SwapIcon().pixmap(Twips(375), Twips(375)));
    Switcha->setGeometry(Twips(1080), Twips(120), Twips(375), Twips(375));
    Switcha->installEventFilter(this);
    PrimaryColor->installEventFilter(this);
    SecondaryColor->installEventFilter(this);
    PrimaryColor->setStyleSheet("background-color: black;");
    SecondaryColor->setStyleSheet("background-color: white;");
}

bool Toolbox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ToolsTitle) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // A press only arms the drag; the grab point is taken at the first move.
            ToolboxDragState = 2;
            return true;
        case QEvent::MouseMove: {
            // Only now is the event known to be a mouse event; the title gets others too.
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            // Positions are relative to the title strip, which moves with the frame, so moving by
            // the difference keeps the grabbed spot under the pointer: grabbed at (30, 5) with the
            // pointer now at (40, 8), the frame moves 10 right and 3 down.
            if (ToolboxDragState == 2) {
                ToolboxGrabX = at.x();
                ToolboxGrabY = at.y();
                ToolboxDragState = 1;
            } else if (ToolboxDragState == 1) {
                // Keeps the grab point under the pointer.
                move(x() - (ToolboxGrabX - at.x()), y() - (ToolboxGrabY - at.y()));
            }
            return true;
        }
        case QEvent::MouseButtonRelease:
            ToolboxDragState = 0;
            // Emitted on every release on the title strip, including a click that never moved.
            emit DragEnded();
            return true;
        default:
            return false;
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == PrimaryColor) emit PrimaryColorDoubleClicked();
        if (watched == SecondaryColor) emit SecondaryColorDoubleClicked();
        // Double clicks are consumed only on the two colour boxes; on the swap image they pass on.
        return watched == PrimaryColor || watched == SecondaryColor;
    }
    if (event->type() == QEvent::MouseButtonPress && watched == Switcha) {
        emit SwapClicked();
        return true;
    }
    return false;
}

// Numbers outside Tool's range press the pointer button, so -1 shows no tool chosen.
void Toolbox::ShowChosenTool(int16_t tool)
{
    (tool >= 0 && tool < ToolCount ? Tool[tool] : TLSelNone)->setChecked(true);
}
