#include "tools/SelectionMaskFile.h"

#include "state/Operation.h"
#include "document/Rounding.h"
#include "state/Shell.h"
#include "state/View.h"
#include "state/Selection.h"

#include <vector>

namespace {

constexpr const char* MaskDialogFilter = "Bitmap Files *.bmp |*.bmp|JPEG Images *.jpg |*.jpg";
// The event loop runs at the first pixel and after every this many.
constexpr int64_t PixelsPerPause = 100;

// Nearest mask index for a picture index (pictureLast above 0).
int32_t MaskIndex(int32_t maskLast, int32_t pictureLast, int32_t index)
{
    return RoundToInt(static_cast<double>(maskLast) / pictureLast * index);
}

bool DocumentStillIs(const AppState& state, int32_t width, int32_t height)
{
    return state.ImageLoaded && state.ImageWidth == width && state.ImageHeight == height &&
           state.SelectionMask.Contains(width, height);
}

}  // namespace

void LayMaskWeights(AppState& state, const Picture& mask, const std::function<bool(int32_t column)>& keepGoing)
{
    const int32_t width = state.ImageWidth;
    const int32_t height = state.ImageHeight;
    const int32_t maskWidth = mask.Columns - 1;
    const int32_t maskHeight = mask.Rows - 1;
    // Mask rows count from the top, the picture's from the bottom: the mask lies upright. A
    // picture one pixel across or down takes the mask's first column or row.
    std::vector<int32_t> maskRow(static_cast<size_t>(height) + 1, 0);
    if (height > 0)
        for (int32_t y = 0; y <= height; ++y)
            maskRow[static_cast<size_t>(y)] = maskHeight - MaskIndex(maskHeight, height, y);

    int64_t count = 0;
    for (int32_t x = 0; x <= width; ++x) {
        const int32_t mx = width > 0 ? MaskIndex(maskWidth, width, x) : 0;
        for (int32_t y = 0; y <= height; ++y, ++count) {
            const ColorQuad color = ColorToQuad(mask.PixelAt(mx, maskRow[static_cast<size_t>(y)]));
            state.SelectionMask(x, y) = static_cast<float>(color.Red) / 255.0f;
            if (keepGoing && count % PixelsPerPause == 0 && !keepGoing(x)) return;
        }
    }
}

namespace {

// The weights with the event loop running every few pixels. Cancel keeps the weights
// written so far.
void ReadMaskWeights(AppState& state, const Picture& mask)
{
    const int32_t width = state.ImageWidth;
    const int32_t height = state.ImageHeight;
    LayMaskWeights(state, mask, [&](int32_t x) {
        state.Ui->DoEvents();
        if (state.CancelRequested) return false;
        // Nothing may replace the document during the pause; should it happen all the
        // same, stop rather than write into grids of another size.
        if (!DocumentStillIs(state, width, height)) return false;
        state.Ui->SetProgressWidth(width == 0 ? 0 : RoundToInt(static_cast<double>(state.Ui->ProgressBarWidth()) * x / width));
        return true;
    });
}

}  // namespace

void LoadSelectionMaskCommand(AppState& state)
{
    if (OperationRunning(state) || !state.ImageLoaded) return;
    const FileChoice choice = state.Ui->AskOpenFile(MaskDialogFilter);
    if (choice.Path.empty()) return;
    LoadSelectionMaskFile(state, choice.Path);
}

void LoadSelectionMaskFile(AppState& state, const std::string& path)
{
    if (!state.ImageLoaded) return;
    Operation change(state, "Load Selection Mask", OperationStep::Selection, OperationYields::Yes);
    if (!change.Started()) return;
    Shell& ui = *state.Ui;
    ui.ShowPanel(Panel::Progress, true);
    ui.ShowPanel(Panel::Marking, false);
    ui.SetProgressWidth(0);

    std::string error;
    std::optional<Picture> mask = ui.LoadPicture(path, error);
    if (!mask || !mask->IsWhole()) {
        ui.ShowPanel(Panel::Progress, false);
        ui.ShowMessage("The selection mask could not be loaded:\n" + path + "\n\n" +
                           (error.empty() ? "The picture holds no pixels." : error),
                       "Load Selection Mask", MessageButtons::Ok, MessageIcon::Error);
        return;
    }

    ReadMaskWeights(state, *mask);
    change.End();
    BuildSelectionView(state);
    DrawSelectionView(state);
    ui.ShowPanel(Panel::Progress, false);
}
