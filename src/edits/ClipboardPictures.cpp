/*
 * Moves pixels between the open document and clipboard form. PictureForClipboard reads the
 * bottom-up image and its selection weights into top-down 0xAARRGGBB rows, turning weights into
 * alpha. NewPictureFromClipboard checks a pasted picture's size and the memory it needs, then
 * copies its top-down rows into newly allocated bottom-up grids. It then installs them and resets
 * the title, path, selection, view, commands and history in that order, leaving the history marked
 * unsaved.
 */
#include "edits/ClipboardPictures.h"

#include "state/DocumentCommands.h"
#include "state/History.h"
#include "state/MemoryNeed.h"
#include "state/Operation.h"
#include "files/PictureFiles.h"
#include "edits/PictureGeometry.h"
#include "document/PictureLimit.h"
#include "document/Rounding.h"
#include "state/Shell.h"
#include "state/View.h"
#include "state/Selection.h"
#include "state/ViewControl.h"

#include <new>

bool PictureForClipboard(const AppState& state, ClipboardPixels& out)
{
    if (!state.ImageLoaded || state.ImagePixels.Empty()) return false;
    const PixelGrid& image = state.ImagePixels;
    const WeightGrid& mask = state.SelectionMask;
    const PixelRect bounds = SelectedBounds(image, mask);
    if (bounds.Empty()) return false;
    // Opaque output needs the bounding box to equal the whole picture and every weight to be at
    // least 1. The loop stops at the first weight below 1, so a full-size selection with one soft
    // pixel still carries alpha.
    bool everything = bounds == PixelRect{0, 0, image.HighX, image.HighY};
    for (int32_t y = 0; everything && y <= image.HighY; ++y)
        for (int32_t x = 0; everything && x <= image.HighX; ++x) everything = mask(x, y) >= 1.0f;
    const PixelRect area = everything ? PixelRect{0, 0, image.HighX, image.HighY} : bounds;
    try {
        out.Columns = static_cast<int32_t>(area.Columns());
        out.Rows = static_cast<int32_t>(area.Rows());
        out.Argb.assign(static_cast<size_t>(area.Count()), 0);
    } catch (const std::bad_alloc&) {
        out = {};
        return false;
    }
    for (int32_t row = 0; row < out.Rows; ++row) {
        // Grid rows count from the bottom, so output row 0 is area.Top. With Top 9 and Bottom 5,
        // the five rows read y = 9, 8, 7, 6, 5.
        const int32_t y = area.Top - row;
        uint32_t* line = out.Argb.data() + static_cast<size_t>(row) * out.Columns;
        for (int32_t column = 0; column < out.Columns; ++column) {
            const int32_t x = area.Left + column;
            const ColorQuad c = image(x, y);
            // A weight of 1 gives 255 and a weight of 0 gives 0. The image's own alpha channel is
            // not copied.
            const uint32_t alpha = everything ? 255 : RoundToByte(double(mask(x, y)) * 255);
            line[column] = alpha << 24 | uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue;
        }
    }
    return true;
}

bool NewPictureFromClipboard(AppState& state, const Picture& picture)
{
    const Operation change(state, "Paste as New Picture", OperationStep::None);
    // The operation begins before any check, and returning early while it has not started leaves
    // the old document as it is.
    if (!change.Started() || !picture.IsWhole()) return false;
    const auto refuse = [&](const std::string& reason) {
        state.Ui->ShowMessage("The picture on the clipboard could not be pasted.\n\n" + reason, "Paste as New Picture",
                              MessageButtons::Ok, MessageIcon::Error);
        return false;
    };
    if (!PictureFitsDocument(picture.Columns, picture.Rows))
        return refuse(PictureTooLargeText(picture.Columns, picture.Rows));
    if (const std::string refusal = MemoryRefusal(state, picture.Columns, picture.Rows); !refusal.empty())
        return refuse(refusal);
    DocumentGrids grids;
    // The grids take largest indexes, so a 4 x 3 picture asks for 0..3 by 0..2.
    if (!AllocateDocumentGrids(grids, picture.Columns - 1, picture.Rows - 1))
        return refuse("There is not enough memory for it.");
    const int32_t top = picture.Rows - 1;
    for (int32_t y = 0; y <= top; ++y) {
        // Picture rows run from the top and grid rows from the bottom: with 3 rows, picture row 0
        // goes to grid row 2.
        ColorQuad* row = &grids.Image(0, top - y);
        for (int32_t x = 0; x < picture.Columns; ++x) row[x] = ColorToQuad(picture.PixelAt(x, y));
    }
    InstallDocumentGrids(state, std::move(grids));
    state.Photo = {};
    state.ImageLoaded = true;
    ShowWholePicture(state);
    state.ImageTitle = PastedPictureTitle;
    state.ImagePath.clear();
    UpdateCaption(state);
    AllocateSelection(state, state.ImageWidth + 1, state.ImageHeight + 1);
    PrepareImageHeader(state);
    EnableDocumentCommands(state);
    DrawImageView(state);
    // History starts only after the new document is installed and drawn, so its first step is the
    // pasted picture.
    StartHistory(state, "Paste as New Picture");
    // The pasted picture is in no file yet: closing it asks first.
    MarkHistoryUnsaved(state);
    return true;
}
