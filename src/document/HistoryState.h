#pragma once
#include "document/HistoryShadow.h"
#include "document/PixelGrid.h"
#include "document/PixelRect.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

// A whole picture and its weights, kept by a step that changed the picture's size.
struct WholeDocument {
    PixelGrid Image;
    WeightGrid Mask;
};

// One change the user can take back and bring again.
struct HistoryStep {
    std::string Name;
    bool ChangesPicture = false;  // selection steps leave the saved state alone
    std::vector<ChangedTile<ColorQuad>> Pixels;
    std::vector<ChangedTile<float>> Weights;
    // A size change keeps the document that is not in place: the one before the step while
    // it is in effect, the one after it once undone. Undo and Redo swap it in.
    std::unique_ptr<WholeDocument> Other;
    size_t Bytes = 0;
};
// The shadows point into steps' tiles: moving a step (as the list of steps grows) must keep them.
static_assert(std::is_nothrow_move_constructible_v<HistoryStep>);

// What is being recorded for the step that is open.
// PictureAndSelection: a picture step that moves the selection with what it changed.
enum class StepKind { Picture, Selection, PictureAndSelection };

// The history of the document: every step since it was opened or made, up to the budget.
// The shadows hold the picture and the weights as at the end of the last step; a closing
// step is what differs from them, in tiles.
struct HistoryState {
    static constexpr int32_t TileSide = HistoryShadow<ColorQuad>::Side;
    static constexpr size_t DefaultBudget = size_t{1} << 30;

    std::string FirstEntry;  // "Open: photo.jpg", "New Image"
    std::vector<HistoryStep> Steps;
    size_t Applied = 0;              // steps in effect: Steps[0 .. Applied - 1]
    std::optional<size_t> SavedAt;   // the position whose picture the file holds
    bool OlderStepsDropped = false;  // the budget made room by dropping the oldest
    size_t Budget = DefaultBudget;
    size_t Bytes = 0;
    // Why no step can be kept (no memory for the shadows); empty while steps are kept.
    std::string Unavailable;
    bool ChangedWithoutSteps = false;  // a change was made while Unavailable
    uint64_t Changes = 0;  // counts every change of the steps, for those who watch them

    bool Recording = false;
    StepKind OpenKind = StepKind::Picture;
    std::string OpenName;
    // Where the open step's changes of the weights lie, when its change says so; else anywhere.
    std::optional<PixelRect> WeightsChangedWithin;

    HistoryShadow<ColorQuad> PictureShadow;
    HistoryShadow<float> WeightShadow;
};
