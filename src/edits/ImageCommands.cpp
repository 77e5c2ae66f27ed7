/*
 * Carries out the Image menu's crop, resize, canvas size and turn commands, plus the size checks
 * their dialogs use. Each command opens an Operation named after its history step and returns
 * early if it did not start or no picture is loaded. It then builds new picture and weight grids
 * through the geometry and resampling functions and hands them to Install, which swaps them into
 * the document or reports the lack of memory. Resize and Canvas Size check the size before
 * allocating anything: first whether a document can hold it, then whether memory can.
 */
#include "edits/ImageCommands.h"

#include "state/History.h"
#include "state/MemoryNeed.h"
#include "files/PictureFormats.h"
#include "state/Operation.h"
#include "document/PictureLimit.h"
#include "state/Shell.h"

namespace {

bool CanChange(const AppState& state) { return state.ImageLoaded && !state.ImagePixels.Empty(); }

void Install(AppState& state, const std::string& name, bool made, PictureAndWeights& result)
{
    // A failed build and a failed ChangeDocumentSize both end in the same memory message.
    if (made && ChangeDocumentSize(state, name, std::move(result.Image), std::move(result.Mask))) return;
    state.Ui->ShowMessage("There is not enough memory for " + name + ".", name, MessageButtons::Ok, MessageIcon::Error);
}

// A new size is judged against the memory the system can give before anything is made.
bool MemoryAllows(AppState& state, int32_t columns, int32_t rows, const std::string& name)
{
    const std::string refusal = MemoryRefusal(state, columns, rows);
    if (refusal.empty()) return true;
    state.Ui->ShowMessage(refusal, name, MessageButtons::Ok, MessageIcon::Error);
    return false;
}

}  // namespace

std::string SizeRefusal(int64_t columns, int64_t rows)
{
    // An empty string means the size is fine, and callers test it with empty().
    if (PictureFitsDocument(columns, rows)) return {};
    return "The picture would be too large (" + std::to_string(columns) + " x " + std::to_string(rows) +
           " pixels). With the border of 9 pixels that filters read around it, a picture can have at most "
           "268,435,456 pixels: (width + 18) x (height + 18) must not be more.";
}

std::string ChosenSizeRefusal(const AppState& state, int64_t columns, int64_t rows)
{
    std::string refusal = SizeRefusal(columns, rows);
    // Memory is judged only for sizes a document can hold, so the first reason found is the one
    // returned.
    return refusal.empty() ? MemoryRefusal(state, columns, rows) : refusal;
}

std::string ChosenSizeQuestion(const AppState& state, int64_t columns, int64_t rows, const std::string& command)
{
    const std::string tight = FormatSizeRefusal(state.ImagePath, columns, rows, "would be");
    // No question is asked when the current file's format can take the size.
    if (tight.empty()) return {};
    return tight + "\n\nSave could not write it to its file; Save As could write it in another format, such as "
                   "PNG.\n\n" + command + " anyway?";
}

bool CanCropToSelection(const AppState& state)
{
    if (!state.ImageLoaded || state.ImagePixels.Empty()) return false;
    const PixelRect bounds = SelectedBounds(state.ImagePixels, state.SelectionMask);
    // A selection whose bounds cover the whole picture also gives false, since cropping to it
    // would change nothing.
    return !bounds.Empty() && bounds != PixelRect{0, 0, state.ImagePixels.HighX, state.ImagePixels.HighY};
}

void CropToSelection(AppState& state)
{
    const Operation change(state, "Crop to Selection", OperationStep::None);
    if (!change.Started() || !CanChange(state) || !CanCropToSelection(state)) return;
    PictureAndWeights result;
    const PixelRect bounds = SelectedBounds(state.ImagePixels, state.SelectionMask);
    const bool made = CropPicture(state.ImagePixels, state.SelectionMask, bounds, result);
    Install(state, "Crop to Selection", made, result);
}

void ResizeImage(AppState& state, int32_t columns, int32_t rows, Resampling how)
{
    const Operation change(state, "Resize", OperationStep::None);
    // Only the memory check shows a message here; a size past the document limit simply returns.
    if (!change.Started() || !CanChange(state) || !PictureFitsDocument(columns, rows) ||
        !MemoryAllows(state, columns, rows, "Resize"))
        return;
    PictureAndWeights result;
    const bool made = ResamplePicture(state.ImagePixels, state.SelectionMask, columns, rows, how, result);
    Install(state, "Resize", made, result);
}

void ChangeCanvasSize(AppState& state, int32_t columns, int32_t rows, CanvasAnchor anchor)
{
    const Operation change(state, "Canvas Size", OperationStep::None);
    if (!change.Started() || !CanChange(state) || !PictureFitsDocument(columns, rows) ||
        !MemoryAllows(state, columns, rows, "Canvas Size"))
        return;
    PictureAndWeights result;
    const bool made =
        ExtendCanvas(state.ImagePixels, state.SelectionMask, columns, rows, anchor, state.SecondaryColor, result);
    Install(state, "Canvas Size", made, result);
}

std::string TurnName(PictureTurn turn)
{
    switch (turn) {
    case PictureTurn::Clockwise: return "Rotate 90\u00b0 Clockwise";
    case PictureTurn::CounterClockwise: return "Rotate 90\u00b0 Counter-clockwise";
    case PictureTurn::HalfTurn: return "Rotate 180\u00b0";
    case PictureTurn::FlipHorizontal: return "Flip Horizontal";
    case PictureTurn::FlipVertical: return "Flip Vertical";
    }
    // Reached only for a value outside the enum's five, which gives an empty name.
    return {};
}

void TurnImage(AppState& state, PictureTurn turn)
{
    // TurnName is called again for Install, so the memory message and the history step share one
    // name.
    const Operation change(state, TurnName(turn), OperationStep::None);
    if (!change.Started() || !CanChange(state)) return;
    PictureAndWeights result;
    const bool made = TurnPicture(state.ImagePixels, state.SelectionMask, turn, result);
    Install(state, TurnName(turn), made, result);
}
