/*
 * Sets the window caption: the bare program name while the document has no title, otherwise the
 * titled caption.
 */
#include "app/Caption.h"

#include "app/PictureFiles.h"
#include "app/Shell.h"

void ShowCaption(AppState& state)
{
    if (!state.Ui) return;
    if (state.ImageTitle.empty())
        state.Ui->SetCaption("Pictavo");
    else
        UpdateCaption(state);
}
