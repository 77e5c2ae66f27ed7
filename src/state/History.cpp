/*
 * Keeps the undo history of the picture and its selection weights as steps of changed tiles. A
 * change runs between OpenStep and CloseStep. CloseStep asks the shadows, which stand for the
 * grids as of the applied position, for the tiles that differ, and AddStep stores them, dropping
 * the redo steps and, when over budget, the oldest. Undo, Redo and history jumps write a step's
 * before or after tiles back one step at a time. A size step instead keeps the whole other
 * document and swaps it in. SavedAt against Applied decides whether the document counts as saved.
 */
#include "state/History.h"

#include "state/Caption.h"
#include "state/DocumentCommands.h"
#include "state/HistorySteps.h"
#include "state/Operation.h"
#include "state/Shell.h"
#include "state/View.h"
#include "state/Selection.h"
#include "state/ViewControl.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

const char* const NoMemoryForHistory =
    "There is not enough memory to keep the changes of this picture, so they cannot be taken back.";

// Writes a step's tiles (one side of them) back into a grid, a band of tiles at a time and
// in each band row after row, so the grid is written front to back as one copy would; the
// shadow takes the step's tiles as its own.
template <typename Cell>
void WriteTiles(Grid<Cell>& grid, HistoryShadow<Cell>& shadow, const std::vector<ChangedTile<Cell>>& tiles, bool after)
{
    // Tiles arrive grouped by band, consecutive tiles sharing Bottom; every tile of a band is
    // written with the first tile's row count.
    for (size_t first = 0, end = 0; first < tiles.size(); first = end) {
        end = first;
        while (end < tiles.size() && tiles[end].Bottom == tiles[first].Bottom) ++end;
        for (int32_t r = 0; r < tiles[first].Rows; ++r)
            for (size_t i = first; i < end; ++i) {
                const ChangedTile<Cell>& tile = tiles[i];
                std::memcpy(&grid(tile.Left, tile.Bottom + r), tile.Row(after, r), size_t(tile.Columns) * sizeof(Cell));
            }
        for (size_t i = first; i < end; ++i) shadow.StandIn(tiles[i], after);
    }
}

// True when the picture at position a is the picture at position b: only selection steps
// stand between them.
bool SamePicture(const HistoryState& history, size_t a, size_t b)
{
    // Positions count applied steps, so the steps between a and b are Steps[min] to Steps[max -
    // 1]. Example: saved at 2, applied 4, and steps 2 and 3 both selection steps gives the same
    // picture, so the document counts as saved.
    for (size_t i = std::min(a, b); i < std::max(a, b); ++i)
        if (history.Steps[i].ChangesPicture) return false;
    return true;
}

void ShowHistory(AppState& state)
{
    // Set before the window check, so the flag is right even with no window.
    state.UndoAvailable = CanUndo(state);
    if (!state.Ui) return;
    ShowCaption(state);
    state.Ui->EnableCommand(Command::Undo, state.UndoAvailable);
    state.Ui->EnableCommand(Command::Redo, CanRedo(state));
    state.Ui->HistoryChanged();
}

void FollowSavedState(AppState& state)
{
    const HistoryState& history = state.History;
    // With no SavedAt the saved picture can no longer be reached, so the document is unsaved.
    state.ImageSaved = history.SavedAt && SamePicture(history, *history.SavedAt, history.Applied);
}

// Steps are about to go: the shadows must no longer point into them.
void SettleShadows(HistoryState& history)
{
    history.PictureShadow.Settle();
    history.WeightShadow.Settle();
}

void DropOldestWhileOverBudget(HistoryState& history)
{
    // Never the newest step: the last change can always be taken back.
    size_t drop = 0;
    // Stops with one applied step left and never touches the redo steps, so the total may stay
    // over budget. Example: five applied steps of 10 MB each against a 25 MB budget drops steps 0
    // to 2, leaving 20 MB and Applied 2.
    while (history.Bytes > history.Budget && drop + 1 < history.Applied) {
        history.Bytes -= history.Steps[drop].Bytes;
        ++drop;
    }
    if (drop == 0) return;
    SettleShadows(history);
    history.Steps.erase(history.Steps.begin(), history.Steps.begin() + static_cast<std::ptrdiff_t>(drop));
    history.Applied -= drop;
    // A saved position among the dropped ones is gone; one at or past drop moves down by drop, so
    // SavedAt 3 with drop 3 becomes 0.
    if (history.SavedAt) history.SavedAt = *history.SavedAt >= drop ? std::optional<size_t>(*history.SavedAt - drop) : std::nullopt;
    history.OlderStepsDropped = true;
}

// A size step costs every picture cell and every weight cell, however little differs.
size_t WholeDocumentBytes(const WholeDocument& document)
{
    return document.Image.Size() * sizeof(ColorQuad) + document.Mask.Size() * sizeof(float);
}

// Puts the other document of a size step in place of the document's own, which the step
// keeps instead. False (nothing changed) without memory for the grids of that size.
bool SwapDocument(AppState& state, WholeDocument& other)
{
    HistoryState& history = state.History;
    HistoryShadow<ColorQuad> shadow;
    HistoryShadow<float> weightShadow;
    // The new shadows are built in locals first, so the history's own shadows stay untouched when
    // an allocation fails.
    if (!shadow.Take(other.Image) || !weightShadow.Take(other.Mask)) return false;
    // The step's own picture and weights go in as they are: only the working grids are new.
    DocumentGrids grids;
    if (!AllocateDocumentGridsAround(grids, std::move(other.Image), std::move(other.Mask))) return false;
    other.Image = std::move(state.ImagePixels);
    other.Mask = std::move(state.SelectionMask);
    InstallDocumentGrids(state, std::move(grids));
    history.PictureShadow = std::move(shadow);
    history.WeightShadow = std::move(weightShadow);
    PrepareImageHeader(state);
    BuildSelectionView(state);
    KeepPictureInSight(state);
    return true;
}

// Puts a step's tiles of one side (before or after) into the document and the shadows.
bool ApplyStep(AppState& state, HistoryStep& step, bool after)
{
    HistoryState& history = state.History;
    // A size step swaps in either direction, so undo and redo both just exchange the documents and
    // after is not consulted.
    if (step.Other) {
        if (!SwapDocument(state, *step.Other)) return false;
        // The step now holds the other document, which may be far larger or smaller.
        history.Bytes -= step.Bytes;
        step.Bytes = WholeDocumentBytes(*step.Other);
        history.Bytes += step.Bytes;
        return true;
    }
    WriteTiles(state.ImagePixels, history.PictureShadow, step.Pixels, after);
    WriteTiles(state.SelectionMask, history.WeightShadow, step.Weights, after);
    if (!step.Weights.empty()) BuildSelectionView(state);
    return true;
}

// The step becomes the newest: the steps that could have been redone go.
void AddStep(AppState& state, HistoryStep&& step)
{
    HistoryState& history = state.History;
    if (history.Applied < history.Steps.size()) SettleShadows(history);
    // Redo steps are erased and their bytes leave the total.
    for (size_t i = history.Applied; i < history.Steps.size(); ++i) history.Bytes -= history.Steps[i].Bytes;
    history.Steps.resize(history.Applied);
    // A saved position past Applied was reached only through the erased steps; one equal to
    // Applied is the current picture and stays.
    if (history.SavedAt && *history.SavedAt > history.Applied) history.SavedAt.reset();
    history.Bytes += step.Bytes;
    history.Steps.push_back(std::move(step));
    ++history.Applied;
    ++history.Changes;
    // Trimming comes before FollowSavedState because trimming can clear SavedAt.
    DropOldestWhileOverBudget(history);
    FollowSavedState(state);
    ShowHistory(state);
}

// Leaves no history at all. The shadows are released, not settled, and why is kept for Undo to
// show.
void DropEverything(HistoryState& history, std::string why)
{
    history.Steps.clear();
    history.Applied = 0;
    history.Bytes = 0;
    history.SavedAt.reset();
    history.PictureShadow.Release();
    history.WeightShadow.Release();
    history.Unavailable = std::move(why);
}

}  // namespace

// Position 0 counts as saved for the fresh document.
void StartHistory(AppState& state, std::string firstEntry)
{
    HistoryState& history = state.History;
    history.FirstEntry = std::move(firstEntry);
    history.Steps.clear();
    history.Applied = 0;
    history.Bytes = 0;
    history.SavedAt = 0;
    history.OlderStepsDropped = false;
    history.Recording = false;
    history.Unavailable.clear();
    history.ChangedWithoutSteps = false;
    ++history.Changes;
    state.ImageSaved = true;
    // Without memory for the shadows the history is unavailable from the start; CloseStep then
    // only marks changes.
    if (!history.PictureShadow.Take(state.ImagePixels) || !history.WeightShadow.Take(state.SelectionMask))
        DropEverything(history, NoMemoryForHistory);
    ShowHistory(state);
}

void OpenStep(AppState& state, std::string name, StepKind kind)
{
    // With no picture nothing is recorded, and CloseStep later finds Recording false.
    if (!state.ImageLoaded) return;
    HistoryState& history = state.History;
    // A step still open is closed first, so each change lands in its own step.
    if (history.Recording) CloseStep(state);
    // Grids replaced without a new history (never by New or Open): what they hold now is
    // where the steps start.
    if (history.Unavailable.empty() &&
        (!history.PictureShadow.Fits(state.ImagePixels) || !history.WeightShadow.Fits(state.SelectionMask))) {
        history.Steps.clear();
        history.Applied = 0;
        history.Bytes = 0;
        // The current grids become position 0, which counts as saved only if the document was
        // saved.
        history.SavedAt = state.ImageSaved ? std::optional<size_t>(0) : std::nullopt;
        if (!history.PictureShadow.Take(state.ImagePixels) || !history.WeightShadow.Take(state.SelectionMask))
            DropEverything(history, NoMemoryForHistory);
    }
    history.Recording = true;
    // The weight area starts unset; StepChangesWeightsWithin widens it while the step is open.
    history.WeightsChangedWithin.reset();
    history.OpenKind = kind;
    history.OpenName = std::move(name);
}

bool CloseStep(AppState& state)
{
    // Returns true only when a step was added. It returns false when no step was open, when the
    // history is unavailable, when memory ran out, or when nothing differs.
    HistoryState& history = state.History;
    if (!history.Recording) return false;
    history.Recording = false;
    HistoryStep step;
    step.Name = std::move(history.OpenName);
    // Every kind but Selection counts as changing the picture.
    step.ChangesPicture = history.OpenKind != StepKind::Selection;
    if (!history.Unavailable.empty()) {
        // Nothing is kept, but a change is still a change.
        if (step.ChangesPicture) state.ImageSaved = false;
        history.ChangedWithoutSteps = true;
        ++history.Changes;
        ShowHistory(state);
        return false;
    }
    try {
        if (step.ChangesPicture) step.Pixels = history.PictureShadow.TakeChanges(state.ImagePixels, step.Bytes);
        // Weights are compared for every kind but Picture, and only inside WeightsChangedWithin
        // when it was set.
        if (history.OpenKind != StepKind::Picture)
            step.Weights = history.WeightShadow.TakeChanges(
                state.SelectionMask, step.Bytes, history.WeightsChangedWithin ? &*history.WeightsChangedWithin : nullptr);
    } catch (const std::bad_alloc&) {
        DropEverything(history, NoMemoryForHistory);
        if (step.ChangesPicture) state.ImageSaved = false;
        history.ChangedWithoutSteps = true;
        ++history.Changes;
        ShowHistory(state);
        return false;
    }
    // A step that changed nothing is not kept, and the history display is not refreshed.
    if (step.Pixels.empty() && step.Weights.empty()) return false;
    AddStep(state, std::move(step));
    return true;
}

void TakeBackNewestStep(AppState& state)
{
    HistoryState& history = state.History;
    // Acts only on the newest step and only when nothing waits to be redone. The step is undone
    // and then erased, so Redo cannot bring it back.
    if (history.Applied == 0 || history.Applied != history.Steps.size()) return;
    HistoryStep& step = history.Steps.back();
    // Without the memory to go back, the step stays where Undo can try again.
    if (!ApplyStep(state, step, false)) return;
    --history.Applied;
    SettleShadows(history);
    history.Bytes -= step.Bytes;
    history.Steps.pop_back();
    // A save made with this step applied pointed at a picture that is now gone.
    if (history.SavedAt && *history.SavedAt > history.Steps.size()) history.SavedAt.reset();
    ++history.Changes;
    FollowSavedState(state);
    ShowHistory(state);
    Redraw(state);
}

void StepChangesWeightsWithin(AppState& state, const PixelRect& area)
{
    HistoryState& history = state.History;
    if (!history.Recording) return;
    std::optional<PixelRect>& within = history.WeightsChangedWithin;
    // An unset or empty rectangle is replaced, even by an empty area; after that, empty areas add
    // nothing. Example: Left/Right 10..20, then 15..30, becomes 10..30.
    if (!within || within->Empty()) {
        within = area;
        return;
    }
    if (area.Empty()) return;
    within->Left = std::min(within->Left, area.Left), within->Right = std::max(within->Right, area.Right);
    within->Bottom = std::min(within->Bottom, area.Bottom), within->Top = std::max(within->Top, area.Top);
}

bool CanUndo(const AppState& state)
{
    const HistoryState& history = state.History;
    // Undo stays enabled without steps when changes were made after the history became
    // unavailable, so UndoStep can show why.
    return state.ImageLoaded && (history.Applied > 0 || (!history.Unavailable.empty() && history.ChangedWithoutSteps));
}

bool CanRedo(const AppState& state) { return state.ImageLoaded && state.History.Applied < state.History.Steps.size(); }

std::string UndoName(const AppState& state)
{
    const HistoryState& history = state.History;
    return history.Applied > 0 ? history.Steps[history.Applied - 1].Name : "";
}

std::string RedoName(const AppState& state)
{
    const HistoryState& history = state.History;
    return history.Applied < history.Steps.size() ? history.Steps[history.Applied].Name : "";
}

void GoToHistoryPosition(AppState& state, size_t position)
{
    HistoryState& history = state.History;
    if (!state.ImageLoaded || position > history.Steps.size() || position == history.Applied) return;
    // Refused while an operation runs or a step is recording; the position stays.
    if (OperationRunning(state) || history.Recording) {
        if (state.Ui) state.Ui->Refuse();
        return;
    }
    bool failed = false;
    // Going backwards writes each step's before tiles, and going forwards writes its after tiles.
    // The first step that fails stops the walk at the last position reached. Example: Applied 5 to
    // position 2 applies steps 4, 3 and 2 and leaves Applied at 2.
    while (!failed && history.Applied > position)
        if (!(failed = !ApplyStep(state, history.Steps[history.Applied - 1], false))) --history.Applied;
    while (!failed && history.Applied < position)
        if (!(failed = !ApplyStep(state, history.Steps[history.Applied], true))) ++history.Applied;
    // Changes advances whether or not the walk completed; the failure message needs state.Ui set.
    ++history.Changes;
    if (failed)
        state.Ui->ShowMessage("There is not enough memory to go to that step of the history.", "History",
                              MessageButtons::Ok, MessageIcon::Error);
    FollowSavedState(state);
    ShowHistory(state);
    Redraw(state);
}

bool ChangeDocumentSize(AppState& state, std::string name, PixelGrid&& image, WeightGrid&& mask)
{
    // Both grids must start at 0, and the mask must be one larger each way: a picture with HighX
    // 99 and HighY 79 needs a mask with HighX 100 and HighY 80.
    if (!state.ImageLoaded || image.Empty() || image.LowX != 0 || image.LowY != 0 || mask.LowX != 0 ||
        mask.LowY != 0 || mask.HighX != image.HighX + 1 || mask.HighY != image.HighY + 1)
        return false;
    HistoryState& history = state.History;
    // A step still open is closed first, so the resize becomes a step of its own.
    if (history.Recording) CloseStep(state);
    auto other = std::make_unique<WholeDocument>();
    other->Image = std::move(image);
    other->Mask = std::move(mask);
    // After the swap, other holds the document as it was before the resize; the step keeps it to
    // swap back.
    if (!SwapDocument(state, *other)) return false;
    HistoryStep step;
    step.Name = std::move(name);
    step.ChangesPicture = true;
    step.Bytes = WholeDocumentBytes(*other);
    step.Other = std::move(other);
    AddStep(state, std::move(step));
    Redraw(state);
    return true;
}

void UndoStep(AppState& state)
{
    if (!state.ImageLoaded) return;
    if (OperationRunning(state) || state.History.Recording) {
        if (state.Ui) state.Ui->Refuse();
        return;
    }
    // At position 0 there is nothing to undo; an unavailable history shows its reason, which needs
    // a window.
    if (state.History.Applied == 0) {
        if (!state.History.Unavailable.empty())
            state.Ui->ShowMessage(state.History.Unavailable, "Undo", MessageButtons::Ok, MessageIcon::Error);
        return;
    }
    GoToHistoryPosition(state, state.History.Applied - 1);
}

// Past the newest step GoToHistoryPosition ignores the request, so Redo at the end does nothing.
void RedoStep(AppState& state) { GoToHistoryPosition(state, state.History.Applied + 1); }

void MarkHistorySaved(AppState& state)
{
    // Later selection-only steps still count as saved through FollowSavedState.
    state.History.SavedAt = state.History.Applied;
    state.ImageSaved = true;
    ShowCaption(state);
}

void MarkHistoryUnsaved(AppState& state)
{
    state.History.SavedAt.reset();
    state.ImageSaved = false;
    ShowCaption(state);
}

void SetHistoryBudget(AppState& state, size_t bytes)
{
    // A smaller budget trims old steps at once, within the same limits as after a new step.
    state.History.Budget = bytes;
    DropOldestWhileOverBudget(state.History);
    ShowHistory(state);
}
