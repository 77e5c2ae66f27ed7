#pragma once
#include "state/Operation.h"
#include "state/AppState.h"
#include "state/History.h"
#include "files/PictureFiles.h"
#include "state/View.h"

#include <cstring>

// A new 201 x 151 picture in grey, one change undoable, marked saved: what a command
// under test must leave alone when it is cancelled.
inline bool MakeSavedGreyPicture(AppState& state, ColorQuad grey)
{
    if (!NewPicture(state, 200, 150)) return false;
    state.ImagePixels.Fill(ColorQuad{255, 255, 255, 255});
    Operation change(state, "Clear Image", OperationStep::Picture);
    state.ImagePixels.Fill(grey);
    change.End();
    MarkHistorySaved(state);
    Redraw(state);
    return true;
}

inline bool SameGrid(const PixelGrid& a, const PixelGrid& b)
{
    return a.LowX == b.LowX && a.HighX == b.HighX && a.LowY == b.LowY && a.HighY == b.HighY &&
           std::memcmp(a.Data(), b.Data(), a.Size() * sizeof(ColorQuad)) == 0;
}
