/*
 * Whole-document commands. CreateDocument replaces the grids, whitens the picture, selects all of
 * it and shows it. The remaining functions set the blend header, clear the picture and enable or
 * disable the document's commands. EnableDocumentCommands and DisableSaveCommands need state.Ui
 * set.
 */
#include "state/DocumentCommands.h"

#include "state/Shell.h"
#include "state/View.h"
#include "state/Selection.h"

bool CreateDocument(AppState& state, int32_t width, int32_t height)
{
    if (!ReplaceDocumentGrids(state, width, height)) return false;
    state.ImagePixels.Fill(TransparentWhite);
    // The selection is allocated one cell larger than the picture each way, the layout
    // ChangeDocumentSize also requires.
    AllocateSelection(state, width + 1, height + 1);
    PrepareImageHeader(state);
    DrawImageView(state);
    return true;
}

void PrepareBlendHeader(AppState& state)
{
    state.BlendHeader = MakeBitmapHeader(state.BlendWidth, state.BlendHeight);
}

void ClearImage(AppState& state)
{
    // Without a loaded picture there is nothing to clear.
    if (!state.ImageLoaded) return;
    state.ImagePixels.Fill(TransparentWhite);
    Redraw(state);
}

void EnableDocumentCommands(AppState& state)
{
    state.Ui->EnableCommand(Command::Save, true);
    state.Ui->EnableCommand(Command::SaveAs, true);
    state.Ui->EnableCommand(Command::SelectMenu, true);
    state.Ui->EnableCommand(Command::ImageMenu, true);
}

void DisableSaveCommands(AppState& state)
{
    state.Ui->EnableCommand(Command::Save, false);
    state.Ui->EnableCommand(Command::SaveAs, false);
}

