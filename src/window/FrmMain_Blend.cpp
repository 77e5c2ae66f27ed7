/*
 * Asks the core to open the Image Blender, shows the toolbox change, then shows the blender
 * window, which is made on first use.
 */
#include "window/FrmMain.h"
#include "window/Toolbox.h"
#include "tools/Blending.h"
#include "tools/ui/FrmImageBlend.h"

// Blending Tools > Image Blender.
void FrmMain::mnuImgBlend_Click()
{
    if (!OpenImageBlender(State)) return;
    MainTools->ShowChosenTool(State.CurrentTool);
    if (!ImageBlend) ImageBlend = new FrmImageBlend(State, this);
    ImageBlend->show();
    ImageBlend->raise();
    ImageBlend->activateWindow();
}
