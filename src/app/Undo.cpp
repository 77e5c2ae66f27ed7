#include "app/Undo.h"

#include "app/Shell.h"
#include "app/View.h"

#include <algorithm>

namespace {

void SetUndoAvailable(AppState& state, bool available)
{
    state.UndoAvailable = available;
    state.Ui->EnableCommand(Command::Undo, available);
}

bool SameShape(const PixelGrid& a, const PixelGrid& b)
{
    return a.LowX == b.LowX && a.HighX == b.HighX && a.LowY == b.LowY && a.HighY == b.HighY &&
           a.Size() == b.Size();
}

}  // namespace

void TakeUndoSnapshot(AppState& state)
{
    if (!state.ImageLoaded) return;
    if (!SameShape(state.UndoPixels, state.ImagePixels) &&
        !state.UndoPixels.Allocate(0, state.ImageWidth, 0, state.ImageHeight))
        return;
    std::copy_n(state.ImagePixels.Data(), state.ImagePixels.Size(), state.UndoPixels.Data());
    SetUndoAvailable(state, true);
}

void RestoreUndoSnapshot(AppState& state)
{
    // Without a snapshot the held grid is blank; restoring it would wipe the picture.
    if (!state.ImageLoaded || !state.UndoAvailable) return;
    if (SameShape(state.UndoPixels, state.ImagePixels))
        std::copy_n(state.UndoPixels.Data(), state.UndoPixels.Size(), state.ImagePixels.Data());
    SetUndoAvailable(state, false);
    Redraw(state);
}

void ResetUndo(AppState& state)
{
    if (!state.ImageLoaded) return;
    // A fresh grid costs nothing until it is written; clearing the old one in place is
    // only the fallback when memory is short.
    if (!state.UndoPixels.Allocate(0, state.ImageWidth, 0, state.ImageHeight) &&
        SameShape(state.UndoPixels, state.ImagePixels))
        state.UndoPixels.Fill(ColorQuad{});
    SetUndoAvailable(state, false);
}
