#include "state/Colors.h"
#include "window/FrmColorSelector.h"
#include "window/FrmMain.h"
#include "window/Toolbox.h"

#include <QLabel>

// The colour boxes on the toolbox, the colour selector and the swap image.
namespace {

// A colour box shows red, green and blue; alpha is never shown.
void PaintColorBox(QLabel* box, const ColorQuad& color)
{
    box->setStyleSheet(QString("background-color: rgb(%1, %2, %3);").arg(color.Red).arg(color.Green).arg(color.Blue));
}

void OpenColorSelector(FrmMain& window)
{
    if (!window.ColorSelector) {
        window.ColorSelector = new FrmColorSelector(window.State, &window);
        QObject::connect(window.ColorSelector, &FrmColorSelector::ColorAccepted, &window,
                         [&window] { window.PaintColorSwatches(); });
    }
    window.ColorSelector->Open();
}

}  // namespace

void FrmMain::PrimaryColor_DblClick()
{
    State.ColorTarget = true;
    OpenColorSelector(*this);
}

void FrmMain::SecondaryColor_DblClick()
{
    State.ColorTarget = false;
    OpenColorSelector(*this);
}

void FrmMain::Switcha_Click()
{
    PaintColorBox(MainTools->PrimaryColor, State.SecondaryColor);
    PaintColorBox(MainTools->SecondaryColor, State.PrimaryColor);
    SwapDrawingColors(State);
}

void FrmMain::PaintColorSwatches()
{
    PaintColorBox(MainTools->PrimaryColor, State.PrimaryColor);
    PaintColorBox(MainTools->SecondaryColor, State.SecondaryColor);
}
