/*
 * Builds the option panels of the spray, eraser, marking and selecting tools. Each panel is a
 * hidden, themed, borderless frame laid out with TwipRect and Twips. It holds labels, horizontal
 * scroll bars and disabled number boxes. FollowScrollBar ties each box's text to its bar. The
 * controls are public fields for the main window, and the two selecting panels give all their
 * controls no focus, so that keys stay with the window.
 */
#include "tools/ui/ToolPanels.h"

#include "window/Theme.h"
#include "tools/Eraser.h"
#include "tools/Feather.h"
#include "state/Selection.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>

namespace {

// Shared by the spray preview's blank starting image and the eraser's number box.
const QColor LightGrey(0xC0, 0xC0, 0xC0);

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect where)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(where);
    label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    return label;
}

// The page step is a tenth of the range and at least 1. A range of 0..100 steps 10 per page; a
// range of 1..5 gives 4 / 10 = 0, which becomes 1.
QScrollBar* MakeScrollBar(QWidget* parent, const char* name, int minimum, int maximum, int value, QRect where)
{
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setObjectName(name);
    bar->setRange(minimum, maximum);
    bar->setValue(value);
    bar->setSingleStep(1);
    bar->setPageStep(std::max(1, (maximum - minimum) / 10));
    bar->setGeometry(where);
    return bar;
}

// A read-only box showing a number; disabled, as the user never types into it.
QLineEdit* MakeNumberBox(QWidget* parent, const char* name, int value, QRect where, bool lightGrey)
{
    auto* box = new QLineEdit(QString::number(value), parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setEnabled(false);
    box->setAlignment(Qt::AlignCenter);
    box->setGeometry(where);
    // Disabled, but the number must stay readable.
    QPalette palette = box->palette();
    // A disabled box greys its text; this darker grey keeps the number readable.
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x40, 0x40, 0x40));
    // Of these panels, only the eraser asks for the light grey background.
    if (lightGrey) palette.setColor(QPalette::Disabled, QPalette::Base, LightGrey);
    box->setPalette(palette);
    return box;
}

void FollowScrollBar(QScrollBar* bar, QLineEdit* box)
{
    // The box is the connection's context, so the connection ends when the box is destroyed. The
    // link runs from bar to box only. Each caller therefore gives the box the same starting value
    // as its bar (64, 4, 0, 10).
    QObject::connect(bar, &QScrollBar::valueChanged, box, [box](int value) { box->setText(QString::number(value)); });
}

// Returns the panel it was given, already hidden.
QFrame* MakePanel(QFrame* panel, const char* name, QRect where)
{
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::NoFrame);
    panel->setGeometry(where);
    SetThemeBackground(panel);
    panel->hide();
    return panel;
}

}  // namespace

SprayPanel::SprayPanel(QWidget* parent) : QFrame(parent)
{
    MakePanel(this, "SprayFrame", TwipRect(0, 0, 9615, 375));
    setToolTip("Brush Panal");

    Label1 = MakeLabel(this, "Label1", "Spray Type:", TwipRect(120, 0, 1095, 375));
    SprayDisplay = new QLabel(this);
    SprayDisplay->setObjectName("SprayDisplay");
    SprayDisplay->setToolTip("Brush Style Preview");
    SprayDisplay->setGeometry(Twips(1260), 1, BrushPreviewSide, BrushPreviewSide);
    // The preview shows plain light grey until ShowBrushPreview is first called.
    QPixmap blank(BrushPreviewSide, BrushPreviewSide);
    blank.fill(LightGrey);
    SprayDisplay->setPixmap(blank);

    QFont bold = font();
    bold.setBold(true);
    PrevSpray = new QPushButton("<", this);
    PrevSpray->setObjectName("PrevSpray");
    PrevSpray->setToolTip("Previous Brush Style");
    PrevSpray->setFont(bold);
    PrevSpray->setGeometry(TwipRect(1695, 15, 375, 345));
    NextSpray = new QPushButton(">", this);
    NextSpray->setObjectName("NextSpray");
    NextSpray->setToolTip("Next Brush Style");
    NextSpray->setFont(bold);
    NextSpray->setGeometry(TwipRect(2100, 15, 375, 345));

    Label2 = MakeLabel(this, "Label2", "Spray Size:", TwipRect(2640, 0, 1095, 375));
    // The bar and the box both start at 64, since FollowScrollBar updates the box only on later
    // changes.
    SSpraySize = MakeScrollBar(this, "SSpraySize", MinimumSpraySize, MaximumSpraySize, 64, TwipRect(3780, 60, 4815, 255));
    TSpraySize = MakeNumberBox(this, "TSpraySize", 64, TwipRect(8700, 15, 735, 345), false);
    FollowScrollBar(SSpraySize, TSpraySize);
}

// The preview is indexed [row][column], and each entry is a grey level used for red, green and
// blue alike.
void SprayPanel::ShowBrushPreview(const BrushPreviewImage& preview)
{
    QImage image(BrushPreviewSide, BrushPreviewSide, QImage::Format_RGB32);
    for (int row = 0; row < BrushPreviewSide; ++row)
        for (int column = 0; column < BrushPreviewSide; ++column) {
            const int grey = preview[row][column];
            image.setPixel(column, row, qRgb(grey, grey, grey));
        }
    SprayDisplay->setPixmap(QPixmap::fromImage(image));
}

EraserPanel::EraserPanel(QWidget* parent) : QFrame(parent)
{
    MakePanel(this, "FrameErase", TwipRect(0, 0, 5295, 375));
    Label3 = MakeLabel(this, "Label3", "Eraser Size:", TwipRect(120, 0, 1215, 375));
    SEraserSize = MakeScrollBar(this, "SEraserSize", MinimumEraserSize, MaximumEraserSize, 4, TwipRect(1380, 60, 2895, 255));
    TEraserSize = MakeNumberBox(this, "TEraserSize", 4, TwipRect(4380, 15, 735, 345), true);
    FollowScrollBar(SEraserSize, TEraserSize);
}

MarkingPanel::MarkingPanel(QWidget* parent) : QFrame(parent)
{
    MakePanel(this, "FrameSel", TwipRect(0, 0, 11295, 495));

    Picture2 = new QFrame(this);
    Picture2->setObjectName("Picture2");
    Picture2->setGeometry(TwipRect(120, 30, 1815, 435));
    // The clearing option is checked by default. The button group keeps exactly one of the two
    // options checked.
    SelCircleO = new QRadioButton(Picture2);
    SelCircleO->setObjectName("SelCircleO");
    SelCircleO->setToolTip("Marking clears the selection");
    SelCircleO->setGeometry(TwipRect(60, 60, 300, 315));
    SelCircleO->setChecked(true);
    // A small black-filled square drawn beside the clearing option; Shape2, an outlined square,
    // sits beside the selecting option.
    Shape1 = new QFrame(Picture2);
    Shape1->setObjectName("Shape1");
    Shape1->setGeometry(TwipRect(405, 105, 225, 225));
    QPalette black = Shape1->palette();
    black.setColor(QPalette::Window, Qt::black);
    Shape1->setPalette(black);
    Shape1->setAutoFillBackground(true);
    SelBoxO = new QRadioButton(Picture2);
    SelBoxO->setObjectName("SelBoxO");
    SelBoxO->setToolTip("Marking selects");
    SelBoxO->setGeometry(TwipRect(960, 60, 300, 315));
    Shape2 = new QFrame(Picture2);
    Shape2->setObjectName("Shape2");
    Shape2->setFrameShape(QFrame::Box);
    Shape2->setGeometry(TwipRect(1305, 105, 225, 225));
    auto* group = new QButtonGroup(Picture2);
    group->addButton(SelCircleO);
    group->addButton(SelBoxO);

    Label4 = MakeLabel(this, "Label4", "Selection Size:", TwipRect(2100, 60, 1455, 375));
    // The size is taken when the thumb is let go, not while it is dragged.
    SelSize = MakeScrollBar(this, "SelSize", MinimumStampSize, MaximumStampSize, 4,
                            TwipRect(3600, 120, 4815, 255));
    // Without tracking, valueChanged fires only on release, so SelSizeCount also changes only then
    // and shows the old number while the thumb is dragged.
    SelSize->setTracking(false);
    SelSizeCount = MakeNumberBox(this, "SelSizeCount", 4, TwipRect(8520, 75, 735, 345), false);
    FollowScrollBar(SelSize, SelSizeCount);
}

// The strip's controls answer the mouse only: the letters and arrows of the selecting tools
// stay with the window.
static void KeepKeysForTheCanvas(QWidget* panel)
{
    // Reaches only the children that exist at the time of the call, nested ones included. Both
    // callers therefore call it last, after every control has been made.
    for (QWidget* child : panel->findChildren<QWidget*>()) child->setFocusPolicy(Qt::NoFocus);
}

QComboBox* MakeSelectionModeBox(QWidget* parent, const char* name, QRect where)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    // The item order is Replace, Add, Subtract, Intersect, and the box opens on Replace, its first
    // item.
    box->addItems({"Replace", "Add (Shift)", "Subtract (Ctrl)", "Intersect (Shift+Ctrl)"});
    box->setToolTip("Mode");
    box->setGeometry(where);
    return box;
}

SelectShapePanel::SelectShapePanel(QWidget* parent) : QFrame(parent)
{
    MakePanel(this, "FrameSelectShape", TwipRect(0, 0, 9615, 375));
    MakeLabel(this, "LabelSelectMode", "Mode:", TwipRect(120, 0, 735, 375));
    SelectMode = MakeSelectionModeBox(this, "SelectMode", TwipRect(840, 15, 2895, 345));
    MakeLabel(this, "LabelFeather", "Feather:", TwipRect(3900, 0, 975, 375));
    // The feather starts at 0, with its bar and box in agreement.
    FeatherSize = MakeScrollBar(this, "FeatherSize", 0, MaximumFeatherRadius, 0, TwipRect(4920, 60, 3615, 255));
    FeatherCount = MakeNumberBox(this, "FeatherCount", 0, TwipRect(8640, 15, 735, 345), false);
    FollowScrollBar(FeatherSize, FeatherCount);
    KeepKeysForTheCanvas(this);
}

MagicWandPanel::MagicWandPanel(QWidget* parent) : QFrame(parent)
{
    MakePanel(this, "FrameMagicWand", TwipRect(0, 0, 11295, 375));
    MakeLabel(this, "LabelWandMode", "Mode:", TwipRect(120, 0, 735, 375));
    WandMode = MakeSelectionModeBox(this, "WandMode", TwipRect(840, 15, 2895, 345));
    MakeLabel(this, "LabelTolerance", "Tolerance %:", TwipRect(3900, 0, 1335, 375));
    // The tolerance runs from 0 to 100 and starts at 10 in both the bar and its box.
    WandTolerance = MakeScrollBar(this, "WandTolerance", 0, 100, 10, TwipRect(5280, 60, 2895, 255));
    WandToleranceCount = MakeNumberBox(this, "WandToleranceCount", 10, TwipRect(8280, 15, 735, 345), false);
    FollowScrollBar(WandTolerance, WandToleranceCount);
    WandContiguous = new QCheckBox("Contiguous", this);
    WandContiguous->setObjectName("WandContiguous");
    WandContiguous->setToolTip("Only the area joined to the click; else the whole picture");
    // Contiguous is on by default.
    WandContiguous->setChecked(true);
    WandContiguous->setGeometry(TwipRect(9180, 15, 1995, 345));
    KeepKeysForTheCanvas(this);
}
