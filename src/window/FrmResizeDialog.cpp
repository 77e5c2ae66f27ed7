/*
 * Lets the user choose a new picture size, in pixels or percent, with an optional kept aspect
 * ratio and a resampling method. Open records the picture's size and resets both fields through
 * ShowUnits. A change to either slider calls FollowAspect, which sets the other field, and the
 * Following flag stops that change from echoing back. OK commits both fields, turns percent into
 * pixels, checks the size and, if it is accepted, hides the window and emits ResizeChosen.
 */
#include "window/FrmResizeDialog.h"

#include "edits/ImageCommands.h"
#include "document/Rounding.h"
#include "state/Shell.h"
#include "window/DialogBehaviour.h"
#include "window/NumberField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <climits>

FrmResizeDialog::FrmResizeDialog(AppState& state, QWidget* owner) : QWidget(owner), State(state)
{
    Width = MakeSizeField(state, this, "Width", "New width");
    Height = MakeSizeField(state, this, "Height", "New height");
    QGridLayout* grid = LayOutSizeDialog(this, "FrmResizeDialog", "Resize Image", Width, Height);
    Units = new QComboBox(this);
    Units->setObjectName("Units");
    Units->addItems({"pixels", "percent"});
    // The units list spans the width and height rows, in the third column.
    grid->addWidget(Units, 1, 2, 2, 1);
    KeepAspect = new QCheckBox("Keep aspect ratio", this);
    KeepAspect->setObjectName("KeepAspect");
    KeepAspect->setChecked(true);
    grid->addWidget(KeepAspect, 3, 0, 1, 3);
    grid->addWidget(new QLabel("Resampling:", this), 4, 0);
    Method = new QComboBox(this);
    Method->setObjectName("Method");
    Method->addItems({"Best quality", "Bilinear", "Nearest neighbour"});
    Method->setToolTip("Best quality for photographs, nearest neighbour for pixel art");
    grid->addWidget(Method, 4, 1, 1, 2);
    AddOkCancel(this, grid, 5, 3, cmdOK, cmdCancel);

    connect(Width.Value, &QScrollBar::valueChanged, this, [this] { FollowAspect(true); });
    connect(Height.Value, &QScrollBar::valueChanged, this, [this] { FollowAspect(false); });
    connect(KeepAspect, &QCheckBox::toggled, this, [this](bool on) {
        // Turning the aspect ratio back on makes the height follow the current width at once.
        if (on) FollowAspect(true);
    });
    connect(Units, &QComboBox::currentIndexChanged, this, [this] { ShowUnits(); });
    connect(cmdOK, &QPushButton::clicked, this, &FrmResizeDialog::cmdOK_Click);
    adjustSize();
    CentreOnScreen(this);
}

bool FrmResizeDialog::InPercent() const { return Units->currentIndex() == 1; }

int FrmResizeDialog::PixelsFor(int value, int original) const
{
    if (!InPercent()) return value;
    // For example, 50 percent of 800 gives 400. One percent of 30 rounds to 0 and is raised to the
    // least size, 1.
    return std::max(1, RoundToInt(double(original) * value / 100));
}

void FrmResizeDialog::Open()
{
    // The picture holds largest indexes, so one is added to get the counts of columns and rows.
    OriginalColumns = State.ImageWidth + 1;
    OriginalRows = State.ImageHeight + 1;
    ShowUnits();
    show();
    raise();
    activateWindow();
    Width.Text->setFocus();
    Width.Text->selectAll();
}

// Each box starts at the picture's own size (or 100 %), within the range that unit allows.
void FrmResizeDialog::ShowUnits()
{
    const int largest = LargestPictureSide();
    // Following is raised so that the slider changes made by Set do not run FollowAspect.
    Following = true;
    if (InPercent()) {
        const auto percentLimit = [largest](int original) {
            // The division is done in 64 bits and the result capped at INT_MAX / 2. For example, a
            // largest side of 1000 with an original of 200 allows up to 500 percent.
            return int(std::min<int64_t>(INT_MAX / 2, int64_t{largest} * 100 / original));
        };
        Width.Set(1, percentLimit(OriginalColumns), 100);
        Height.Set(1, percentLimit(OriginalRows), 100);
    } else {
        Width.Set(1, largest, OriginalColumns);
        Height.Set(1, largest, OriginalRows);
    }
    Following = false;
}

void FrmResizeDialog::FollowAspect(bool fromWidth)
{
    // A change made here sets Following, so the other slider's signal returns at once instead of
    // recalculating this one.
    if (Following || !KeepAspect->isChecked()) return;
    Following = true;
    if (InPercent()) {
        (fromWidth ? Height : Width).Value->setValue(fromWidth ? Width.value() : Height.value());
    } else if (fromWidth) {
        // For example, an 800 by 600 picture given a width of 1200 gets a height of 1200 × 600 /
        // 800 = 900.
        Height.Value->setValue(std::max(1, RoundToInt(double(Width.value()) * OriginalRows / OriginalColumns)));
    } else {
        Width.Value->setValue(std::max(1, RoundToInt(double(Height.value()) * OriginalColumns / OriginalRows)));
    }
    Following = false;
}

void FrmResizeDialog::cmdOK_Click()
{
    // Both typed numbers must pass before anything is worked out. If the width fails, the height
    // is not committed.
    if (!Width.Check->Commit() || !Height.Check->Commit()) return;
    const int columns = PixelsFor(Width.value(), OriginalColumns);
    const int rows = PixelsFor(Height.value(), OriginalRows);
    // If the checked size is refused, the dialog stays open so it can be changed.
    if (!AcceptChosenSize(State, columns, rows, "Resize")) return;
    hide();
    State.Ui->DoEvents();
    // The method's list index is cast straight to Resampling, so the list order must match that
    // enum's order.
    emit ResizeChosen(columns, rows, static_cast<Resampling>(Method->currentIndex()));
}
