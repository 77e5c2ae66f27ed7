#pragma once
#include "state/AppState.h"

#include <string>

// The history of changes: every change to the picture or the selection is one step that
// Undo takes back and Redo brings again. A step keeps only the 64 x 64 tiles it changed,
// found when it closes by comparing the grids with their shadows; the steps together stay
// within the budget, the oldest dropped first.

// A new document (New, Open): no steps, its first entry named, nothing unsaved.
void StartHistory(AppState& state, std::string firstEntry);

// Everything that changes the picture or the selection on the user's behalf runs as an
// Operation (Operation.h), which opens and closes its step.

// The open step changes the weights within area alone, by every change it makes (calls add
// up): its close compares the weights with their copy there only. A change that knows what
// it touched saves a comparison of the whole grid.
void StepChangesWeightsWithin(AppState& state, const PixelRect& area);

// A change of the picture's size (crop, resize ...) as one step: image and mask, of one
// size, take the document's place, and the step keeps the whole document before it. False,
// with the document as it was, when the grids for the new size cannot be had.
bool ChangeDocumentSize(AppState& state, std::string name, PixelGrid&& image, WeightGrid&& mask);

bool CanUndo(const AppState& state);
bool CanRedo(const AppState& state);
// The name of the step Undo or Redo would act on, "" when there is none.
std::string UndoName(const AppState& state);
std::string RedoName(const AppState& state);

// Edit > Undo and Redo. Undo without the memory to keep steps says so. Refused while a
// change runs.
void UndoStep(AppState& state);
void RedoStep(AppState& state);
// Undoes or redoes every step up to position (the number of steps in effect).
void GoToHistoryPosition(AppState& state, size_t position);

// The file now holds the picture as it is.
void MarkHistorySaved(AppState& state);
// No file holds the picture as it is (a pasted picture).
void MarkHistoryUnsaved(AppState& state);
// Sets the budget; older steps are dropped until the steps fit.
void SetHistoryBudget(AppState& state, size_t bytes);
