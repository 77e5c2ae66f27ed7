/*
 * Keeps the undo history of the picture and its selection weights as a list of steps that hold
 * only changed tiles, and moves the document along it. OpenStep comes before an edit and CloseStep
 * after it; CloseStep compares the grids with shadow copies taken at the last close, keeps the
 * differing tiles' before and after contents, and brings the shadows up to date. Applied counts
 * the steps in effect: Steps[Applied - 1] is undone next, Steps[Applied] redone next. Size changes
 * keep a whole document instead of tiles. Without memory the steps and shadows go and Unavailable
 * holds why.
 */
#include "app/History.h"

#include "app/Document.h"
#include "app/Shell.h"
#include "app/View.h"
#include "tools/Selection.h"
#include "tools/ViewControl.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Stored in Unavailable when shadows or a step cannot be kept; UndoStep shows it when nothing is
// left to undo.
const char* const NoMemoryForHistory =
    "There is not enough memory to keep the changes of this picture, so they cannot be taken back.";

template <typename Cell>
bool SameShape(const Grid<Cell>& a, const Grid<Cell>& b)
{
    return a.LowX == b.LowX && a.HighX == b.HighX && a.LowY == b.LowY && a.HighY == b.HighY && a.Size() == b.Size();
}

// Makes into an exact copy of from, reusing its storage when the bounds already match; an empty
// source empties into. False only when allocation fails.
template <typename Cell>
bool CopyGrid(const Grid<Cell>& from, Grid<Cell>& into)
{
    if (from.Empty()) {
        into.Release();
        return true;
    }
    if (!SameShape(from, into) && !into.Allocate(from.LowX, from.HighX, from.LowY, from.HighY)) return false;
    std::memcpy(into.Data(), from.Data(), from.Size() * sizeof(Cell));
    return true;
}

// Copies a tile's rows out of a grid, or back into it.
template <typename Cell>
void ReadTile(const Grid<Cell>& grid, const ChangedTile<Cell>& tile, std::vector<Cell>& into)
{
    // Tile rows are packed Columns cells each; since x runs fastest, each grid row of a tile is
    // one contiguous copy.
    into.resize(size_t(tile.Columns) * size_t(tile.Rows));
    for (int32_t r = 0; r < tile.Rows; ++r)
        std::memcpy(&into[size_t(r) * tile.Columns], &grid(tile.Left, tile.Bottom + r), size_t(tile.Columns) * sizeof(Cell));
}

template <typename Cell>
void WriteTile(Grid<Cell>& grid, const ChangedTile<Cell>& tile, const std::vector<Cell>& from)
{
    for (int32_t r = 0; r < tile.Rows; ++r)
        std::memcpy(&grid(tile.Left, tile.Bottom + r), &from[size_t(r) * tile.Columns], size_t(tile.Columns) * sizeof(Cell));
}

// The tiles where grid differs from its shadow, with both contents; the shadow is brought
// up to date. Bytes counts what the tiles hold.
template <typename Cell>
std::vector<ChangedTile<Cell>> ChangedTiles(const Grid<Cell>& grid, Grid<Cell>& shadow, size_t& bytes)
{
    std::vector<ChangedTile<Cell>> tiles;
    // A shadow of another shape cannot be compared, so no tiles come back rather than reads going
    // out of bounds.
    if (grid.Empty() || !SameShape(grid, shadow)) return tiles;
    const int32_t side = HistoryState::TileSide;
    for (int32_t bottom = grid.LowY; bottom <= grid.HighY; bottom += side)
        for (int32_t left = grid.LowX; left <= grid.HighX; left += side) {
            // Tiles on the high edges are cut to what is left: with a side of 64 and columns
            // 0..99, the tile at left 64 gets min(64, 36) = 36 columns.
            ChangedTile<Cell> tile{left, bottom, std::min(side, grid.HighX - left + 1), std::min(side, grid.HighY - bottom + 1), {}, {}};
            bool differs = false;
            for (int32_t r = 0; r < tile.Rows && !differs; ++r)
                differs = std::memcmp(&grid(left, bottom + r), &shadow(left, bottom + r), size_t(tile.Columns) * sizeof(Cell)) != 0;
            if (!differs) continue;
            // Before is read from the shadow ahead of overwriting it, so afterwards the shadow
            // equals the grid on this tile.
            ReadTile(shadow, tile, tile.Before);
            ReadTile(grid, tile, tile.After);
            WriteTile(shadow, tile, tile.After);
            bytes += 2 * tile.Before.size() * sizeof(Cell);
            tiles.push_back(std::move(tile));
        }
    return tiles;
}

// True when the picture at position a is the picture at position b: only selection steps
// stand between them.
bool SamePicture(const HistoryState& history, size_t a, size_t b)
{
    // Step i lies between positions i and i + 1, so steps min..max-1 are crossed; a = 3, b = 1
    // checks steps 1 and 2.
    for (size_t i = std::min(a, b); i < std::max(a, b); ++i)
        if (history.Steps[i].ChangesPicture) return false;
    return true;
}

void ShowHistory(AppState& state)
{
    state.UndoAvailable = CanUndo(state);
    if (!state.Ui) return;
    state.Ui->EnableCommand(Command::Undo, state.UndoAvailable);
    state.Ui->EnableCommand(Command::Redo, CanRedo(state));
    state.Ui->HistoryChanged();
}

void FollowSavedState(AppState& state)
{
    const HistoryState& history = state.History;
    // Unsaved when the saved position was dropped or cut off, or a picture step lies between it
    // and now; selection steps alone keep it saved.
    state.ImageSaved = history.SavedAt && SamePicture(history, *history.SavedAt, history.Applied);
}

void DropOldestWhileOverBudget(HistoryState& history)
{
    // Never the newest step: the last change can always be taken back.
    size_t drop = 0;
    // Only applied steps at the front go and one applied step always stays, so Bytes can remain
    // above Budget; redo steps are never dropped here.
    while (history.Bytes > history.Budget && drop + 1 < history.Applied) {
        history.Bytes -= history.Steps[drop].Bytes;
        ++drop;
    }
    if (drop == 0) return;
    history.Steps.erase(history.Steps.begin(), history.Steps.begin() + static_cast<std::ptrdiff_t>(drop));
    history.Applied -= drop;
    // Positions shift down by drop: with drop 3, SavedAt 3 becomes 0 and SavedAt 2, no longer
    // reachable, becomes empty.
    if (history.SavedAt) history.SavedAt = *history.SavedAt >= drop ? std::optional<size_t>(*history.SavedAt - drop) : std::nullopt;
    history.OlderStepsDropped = true;
}

// Puts the other document of a size step in place of the document's own, which the step
// keeps instead. False (nothing changed) without memory for the grids of that size.
bool SwapDocument(AppState& state, WholeDocument& other)
{
    DocumentGrids grids;
    // All memory (new grids, both shadow copies) is had before anything moves, so a failure leaves
    // the document and the step as they were.
    if (!AllocateDocumentGrids(grids, other.Image.HighX, other.Image.HighY)) return false;
    HistoryState& history = state.History;
    PixelGrid shadow;
    WeightGrid weightShadow;
    if (!CopyGrid(other.Image, shadow) || !CopyGrid(other.Mask, weightShadow)) return false;
    grids.Image = std::move(other.Image);
    grids.Mask = std::move(other.Mask);
    // The document's own grids go into the step, so the step then holds the other document and the
    // same call serves Undo and Redo.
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
    if (step.Other) return SwapDocument(state, *step.Other);
    for (const ChangedTile<ColorQuad>& tile : step.Pixels) {
        // Writing the shadow too keeps it equal to the document, so the next CloseStep does not
        // record this undo or redo as a change.
        WriteTile(state.ImagePixels, tile, after ? tile.After : tile.Before);
        WriteTile(history.PictureShadow, tile, after ? tile.After : tile.Before);
    }
    for (const ChangedTile<float>& tile : step.Weights) {
        WriteTile(state.SelectionMask, tile, after ? tile.After : tile.Before);
        WriteTile(history.WeightShadow, tile, after ? tile.After : tile.Before);
    }
    // Pixels are redrawn by the caller; the selection view is rebuilt only when weights changed.
    if (!step.Weights.empty()) BuildSelectionView(state);
    return true;
}

// The step becomes the newest: the steps that could have been redone go.
void AddStep(AppState& state, HistoryStep&& step)
{
    HistoryState& history = state.History;
    for (size_t i = history.Applied; i < history.Steps.size(); ++i) history.Bytes -= history.Steps[i].Bytes;
    history.Steps.resize(history.Applied);
    // A saved position among the cut steps can no longer be reached; one equal to Applied stays,
    // since that picture is in place.
    if (history.SavedAt && *history.SavedAt > history.Applied) history.SavedAt.reset();
    history.Bytes += step.Bytes;
    history.Steps.push_back(std::move(step));
    ++history.Applied;
    DropOldestWhileOverBudget(history);
    FollowSavedState(state);
    ShowHistory(state);
}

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

void StartHistory(AppState& state, std::string firstEntry)
{
    HistoryState& history = state.History;
    history.FirstEntry = std::move(firstEntry);
    history.Steps.clear();
    history.Applied = 0;
    history.Bytes = 0;
    // The picture just started counts as saved at position 0.
    history.SavedAt = 0;
    history.OlderStepsDropped = false;
    history.Recording = false;
    history.Unavailable.clear();
    history.ChangedWithoutSteps = false;
    state.ImageSaved = true;
    if (!CopyGrid(state.ImagePixels, history.PictureShadow) || !CopyGrid(state.SelectionMask, history.WeightShadow))
        DropEverything(history, NoMemoryForHistory);
    ShowHistory(state);
}

void OpenStep(AppState& state, std::string name, StepKind kind)
{
    if (!state.ImageLoaded) return;
    HistoryState& history = state.History;
    if (history.Recording) CloseStep(state);
    // Grids replaced without a new history (never by New or Open): what they hold now is
    // where the steps start.
    if (history.Unavailable.empty() &&
        (!SameShape(state.ImagePixels, history.PictureShadow) || !SameShape(state.SelectionMask, history.WeightShadow))) {
        // The steps fit grids of the old shape and cannot be applied, so they go; the current
        // grids are the start, saved only if they were.
        history.Steps.clear();
        history.Applied = 0;
        history.Bytes = 0;
        history.SavedAt = state.ImageSaved ? std::optional<size_t>(0) : std::nullopt;
        if (!CopyGrid(state.ImagePixels, history.PictureShadow) || !CopyGrid(state.SelectionMask, history.WeightShadow))
            DropEverything(history, NoMemoryForHistory);
    }
    history.Recording = true;
    history.OpenKind = kind;
    history.OpenName = std::move(name);
}

void CloseStep(AppState& state)
{
    HistoryState& history = state.History;
    if (!history.Recording) return;
    history.Recording = false;
    HistoryStep step;
    step.Name = std::move(history.OpenName);
    // A picture step compares only pixels; any other kind only the selection weights.
    step.ChangesPicture = history.OpenKind == StepKind::Picture;
    if (!history.Unavailable.empty()) {
        // Nothing is kept, but a change is still a change.
        if (step.ChangesPicture) state.ImageSaved = false;
        // Lets CanUndo stay true so Undo can explain why nothing can be taken back.
        history.ChangedWithoutSteps = true;
        ShowHistory(state);
        return;
    }
    // ChangedTiles may throw part way with a shadow half updated; the catch releases both shadows,
    // so nothing stale is compared later.
    try {
        if (step.ChangesPicture)
            step.Pixels = ChangedTiles(state.ImagePixels, history.PictureShadow, step.Bytes);
        else
            step.Weights = ChangedTiles(state.SelectionMask, history.WeightShadow, step.Bytes);
    } catch (const std::bad_alloc&) {
        DropEverything(history, NoMemoryForHistory);
        if (step.ChangesPicture) state.ImageSaved = false;
        history.ChangedWithoutSteps = true;
        ShowHistory(state);
        return;
    }
    // An unchanged grid adds no step and leaves the menus as they were.
    if (step.Pixels.empty() && step.Weights.empty()) return;
    AddStep(state, std::move(step));
}

bool CanUndo(const AppState& state)
{
    const HistoryState& history = state.History;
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
    // Refused while a step records, since its changes are not yet in the shadows, and for
    // positions past the newest step.
    if (!state.ImageLoaded || history.Recording || position > history.Steps.size() || position == history.Applied) return;
    bool failed = false;
    // One step at a time, Applied following each success; a failure stops at the last position
    // reached.
    while (!failed && history.Applied > position)
        if (!(failed = !ApplyStep(state, history.Steps[history.Applied - 1], false))) --history.Applied;
    while (!failed && history.Applied < position)
        if (!(failed = !ApplyStep(state, history.Steps[history.Applied], true))) ++history.Applied;
    if (failed)
        state.Ui->ShowMessage("There is not enough memory to go to that step of the history.", "History",
                              MessageButtons::Ok, MessageIcon::Error);
    FollowSavedState(state);
    ShowHistory(state);
    Redraw(state);
}

bool ChangeDocumentSize(AppState& state, std::string name, PixelGrid&& image, WeightGrid&& mask)
{
    // Both grids start at 0 and the mask reaches one index further on each high side: an image
    // 0..99 x 0..49 needs a mask 0..100 x 0..50.
    if (!state.ImageLoaded || image.Empty() || image.LowX != 0 || image.LowY != 0 || mask.LowX != 0 ||
        mask.LowY != 0 || mask.HighX != image.HighX + 1 || mask.HighY != image.HighY + 1)
        return false;
    HistoryState& history = state.History;
    if (history.Recording) CloseStep(state);
    auto other = std::make_unique<WholeDocument>();
    other->Image = std::move(image);
    other->Mask = std::move(mask);
    if (!SwapDocument(state, *other)) return false;
    HistoryStep step;
    step.Name = std::move(name);
    step.ChangesPicture = true;
    // After the swap other holds the previous document, so the step is charged its full size.
    step.Bytes = other->Image.Size() * sizeof(ColorQuad) + other->Mask.Size() * sizeof(float);
    step.Other = std::move(other);
    AddStep(state, std::move(step));
    Redraw(state);
    return true;
}

void UndoStep(AppState& state)
{
    if (!state.ImageLoaded || state.History.Recording) return;
    if (state.History.Applied == 0) {
        if (!state.History.Unavailable.empty())
            state.Ui->ShowMessage(state.History.Unavailable, "Undo", MessageButtons::Ok, MessageIcon::Error);
        return;
    }
    GoToHistoryPosition(state, state.History.Applied - 1);
}

void RedoStep(AppState& state) { GoToHistoryPosition(state, state.History.Applied + 1); }

void MarkHistorySaved(AppState& state)
{
    state.History.SavedAt = state.History.Applied;
    state.ImageSaved = true;
}

void SetHistoryBudget(AppState& state, size_t bytes)
{
    state.History.Budget = bytes;
    // A smaller budget trims old steps at once.
    DropOldestWhileOverBudget(state.History);
    ShowHistory(state);
}
