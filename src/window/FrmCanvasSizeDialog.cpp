/*
 * Asks for a new canvas width and height and one of nine anchors, built on the shared size-dialog
 * helpers. Open sets each field's limits from LargestPictureSide and its starting value from the
 * current image, then shows the dialog without blocking. OK commits both fields, checks the size
 * with AcceptChosenSize, hides the dialog and emits CanvasSizeChosen with both values and
 * ChosenAnchor. The canvas itself changes only in whatever listens to that signal.
 */
#include "window/FrmCanvasSizeDialog.h"

#include "edits/ImageCommands.h"
#include "state/Shell.h"
#include "window/DialogBehaviour.h"
#include "window/NumberField.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

FrmCanvasSizeDialog::FrmCanvasSizeDialog(AppState& state, QWidget* owner) : QWidget(owner), State(state)
{
    Width = MakeSizeField(state, this, "Width", "New width in pixels");
    Height = MakeSizeField(state, this, "Height", "New height in pixels");
    QGridLayout* grid = LayOutSizeDialog(this, "FrmCanvasSizeDialog", "Canvas Size", Width, Height);
    grid->addWidget(new QLabel("Anchor:", this), 3, 0, Qt::AlignTop);
    auto* anchors = new QGridLayout;
    anchors->setSpacing(2);
    static const char* const Tips[9] = {"Top left", "Top", "Top right", "Left", "Centre", "Right",
                                        "Bottom left", "Bottom", "Bottom right"};
    for (int i = 0; i < 9; ++i) {
        Anchor[i] = new QToolButton(this);
        Anchor[i]->setObjectName(QString("Anchor%1").arg(i));
        Anchor[i]->setToolTip(Tips[i]);
        Anchor[i]->setCheckable(true);
        // Auto-exclusive buttons with the same parent act as one radio group, so checking one
        // anchor unchecks the previous one.
        Anchor[i]->setAutoExclusive(true);
        Anchor[i]->setFixedSize(28, 28);
        anchors->addWidget(Anchor[i], i / 3, i % 3);
        connect(Anchor[i], &QToolButton::toggled, this, [this](bool on) {
            if (on) ShowAnchorArrows();
        });
    }
    // The toggled connection already exists here, so checking the centre also draws the first
    // arrows before the dialog is ever shown.
    Anchor[static_cast<int>(CanvasAnchor::Centre)]->setChecked(true);
    grid->addLayout(anchors, 3, 1);
    AddOkCancel(this, grid, 4, 2, cmdOK, cmdCancel);

    connect(cmdOK, &QPushButton::clicked, this, &FrmCanvasSizeDialog::cmdOK_Click);
    adjustSize();
    CentreOnScreen(this);
}

void FrmCanvasSizeDialog::Open()
{
    const int largest = LargestPictureSide();
    Width.Set(1, largest, State.ImageWidth + 1);
    Height.Set(1, largest, State.ImageHeight + 1);
    show();
    raise();
    activateWindow();
    Width.Text->setFocus();
    Width.Text->selectAll();
}

void FrmCanvasSizeDialog::ShowAnchorArrows()
{
    // The dot marks the anchor; every other button points the way the canvas grows from it.
    static const char* const Arrows[9] = {"\u2196", "\u2191", "\u2197", "\u2190", "\u25cf", "\u2192", "\u2199", "\u2193", "\u2198"};
    const int chosen = static_cast<int>(ChosenAnchor());
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (int i = 0; i < 9; ++i) {
        // dx and dy are the signs of this button's column and row offset from the anchor. With the
        // top-left anchor (0), button 8 gets dx = 1 and dy = 1, giving index (1+1)*3 + 1+1 = 8,
        // the last entry of Arrows. The anchor itself always gets index 4.
        const int dx = sign(i % 3 - chosen % 3), dy = sign(i / 3 - chosen / 3);
        Anchor[i]->setText(QString::fromUtf8(Arrows[(dy + 1) * 3 + dx + 1]));
    }
}

CanvasAnchor FrmCanvasSizeDialog::ChosenAnchor() const
{
    for (int i = 0; i < 9; ++i)
        if (Anchor[i]->isChecked()) return static_cast<CanvasAnchor>(i);
    // A fallback for the case where no button is checked.
    return CanvasAnchor::Centre;
}

void FrmCanvasSizeDialog::cmdOK_Click()
{
    // Either field failing to commit leaves the dialog open. Because of the short-circuit, Height
    // is not committed when Width fails.
    if (!Width.Check->Commit() || !Height.Check->Commit()) return;
    if (!AcceptChosenSize(State, Width.value(), Height.value(), "Canvas Size")) return;
    hide();
    // DoEvents runs between hiding the dialog and emitting the signal, so the resize that follows
    // starts with the dialog already hidden.
    State.Ui->DoEvents();
    emit CanvasSizeChosen(Width.value(), Height.value(), ChosenAnchor());
}
