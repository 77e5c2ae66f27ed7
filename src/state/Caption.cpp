/*
 * Writes the main window's caption; UpdateCaption needs state.Ui set, and ShowCaption checks it
 * first.
 */
#include "state/Caption.h"

#include "state/Shell.h"

void ShowCaption(AppState& state)
{
    if (!state.Ui) return;
    if (state.ImageTitle.empty())
        state.Ui->SetCaption("Pictavo");
    else
        UpdateCaption(state);
}

void UpdateCaption(AppState& state)
{
    state.Ui->SetCaption("Pictavo - " + state.ImageTitle + (state.ImageSaved ? "" : " *"));
}
