#include "app/ui/FrmMain.h"

#include "app/ui/CanvasWidget.h"
#include "compiler/ui/FrmFilterCreater.h"

// Filters > Filter Creater: the window is made once and keeps its texts between openings.
void FrmMain::mnuFilterCreater_Click()
{
    if (!FilterCreater) FilterCreater = new FrmFilterCreater(State, this, Back);
    FilterCreater->Open();
}
