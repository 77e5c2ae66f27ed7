#include "app/ui/FrmMain.h"

// Blending Tools > Image Blender.
void FrmMain::mnuImgBlend_Click() {}
