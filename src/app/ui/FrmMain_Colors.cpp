#include "app/ui/FrmMain.h"

// The colour boxes on the toolbox, the colour selector and the swap image.
void FrmMain::PrimaryColor_DblClick() {}
void FrmMain::SecondaryColor_DblClick() {}
void FrmMain::Switcha_Click() {}
void FrmMain::PaintColorSwatches() {}
