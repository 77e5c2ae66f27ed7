/*
 * Keeps the status bar and the canvas's footprint outline in step with State, and handles the view
 * commands and the wheel. Each view change goes to the view code and is followed by
 * ShowViewStatus, which rewrites zoom, size, the probed pixel and the outline. ShowBusy enables or
 * disables commands while a long operation runs, then emits BusyShown.
 */
#include "window/FrmMain.h"

#include "window/CanvasWidget.h"
#include "window/ProgressStrip.h"
#include "filters/ui/FrmFilter.h"
#include "tools/PixelProbe.h"
#include "tools/ToolDispatch.h"
#include "state/ViewControl.h"
#include "tools/ui/FrmImageBlend.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>

// View menu, the wheel, the status bar and the footprint outline.

void FrmMain::CreateStatusBar()
{
    // Each label is added to the status bar as a permanent widget, so the labels appear in the
    // order they are made.
    auto label = [this](const char* name, int minimumWidth) {
        auto* l = new QLabel(statusBar());
        l->setObjectName(name);
        l->setMinimumWidth(minimumWidth);
        statusBar()->addPermanentWidget(l);
        return l;
    };
    statusBar()->setObjectName("StatusBar");
    statusBar()->setSizeGripEnabled(false);
    StatusZoom = label("StatusZoom", 60);
    StatusSize = label("StatusSize", 110);
    StatusPosition = label("StatusPosition", 130);
    StatusColor = label("StatusColor", 190);
    StatusZoom->setToolTip("Zoom");
    StatusSize->setToolTip("Picture size in pixels");
    StatusPosition->setToolTip("Pixel under the pointer as filters count it: cx from the left, cy from the bottom");
    StatusColor->setToolTip("Alpha, red, green and blue of the pixel under the pointer");
    ShowViewStatus();
}

void FrmMain::ShowViewStatus()
{
    StatusZoom->setText(State.ImageLoaded ? QString::fromStdString(ZoomText(State.Zoom)) : QString());
    StatusSize->setText(QString::fromStdString(PictureSizeText(State)));
    QPoint pointer;
    // When the pointer is off the canvas, a default-constructed probe supplies the position and
    // colour texts.
    PixelProbe probe;
    if (Back->PointerOver(pointer)) probe = ProbeCanvasPoint(State, pointer.x(), pointer.y());
    StatusPosition->setText(QString::fromStdString(PositionText(probe)));
    StatusColor->setText(QString::fromStdString(ColorText(probe)));

    // With no picture the side is 0.
    const int32_t side = State.ImageLoaded ? FootprintSide(State) : 0;
    const bool round = State.CurrentTool == ToolNumber::Spray || State.CurrentTool == ToolNumber::Brush;
    // The spray and brush tools show a round outline. Every other tool shows a square.
    Back->SetFootprint(round ? CanvasWidget::FootprintShape::Circle
                                                              : CanvasWidget::FootprintShape::Square,
                       side * static_cast<double>(State.Zoom));
}

void FrmMain::mnuFitWindow_Click()
{
    FitInWindow(State);
    ShowViewStatus();
}

void FrmMain::mnuActualPixels_Click()
{
    ActualPixels(State);
    ShowViewStatus();
}

void FrmMain::Back_Wheel(int angleX, int angleY, bool ctrl, bool shift, float x, float y)
{
    CanvasWheel(State, angleX, angleY, ctrl, shift, x, y);
    ShowViewStatus();
}

void FrmMain::ShowBusy(bool busy)
{
    for (QAction* action : {mnuNew, mnuOpen, mnuClear, mnuImgBlend})
        if (action) action->setEnabled(!busy);
    if (mnuOpenRecent) mnuOpenRecent->setEnabled(!busy && !mnuOpenRecent->actions().isEmpty());
    // Until a filter has run there is nothing to reuse.
    if (mnuReuseFilter) mnuReuseFilter->setEnabled(!busy && State.LastFilterIndex > 0);
    for (Command command :
         {Command::Save, Command::SaveAs, Command::SelectMenu, Command::Undo, Command::Redo, Command::ImageMenu})
        Ui.EnableCommand(command, Ui.CommandWanted(command));
    // Only the Apply buttons of windows already made are changed.
    if (FilterList) FilterList->cmdApply->setEnabled(!busy);
    if (ImageBlend) ImageBlend->cmdApply->setEnabled(!busy);
    emit BusyShown(busy);
}
