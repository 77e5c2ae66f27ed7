// Image > Properties.
#include "window/FrmMain.h"
#include "window/FrmPhotoProperties.h"
#include "imageio/PhotoProperties.h"

// ImageWidth and ImageHeight hold the largest pixel indexes, so adding one passes the pixel counts
// that the property rows report.
void FrmMain::mnuProperties_Click()
{
    if (!State.ImageLoaded) return;
    if (!PropertiesDialog) PropertiesDialog = new FrmPhotoProperties(this);
    PropertiesDialog->Open(PhotoPropertyRows(State.Photo, State.ImageWidth + 1, State.ImageHeight + 1, State.ImagePath));
}
