#pragma once
#include "state/AppState.h"
#include "edits/PictureGeometry.h"
#include "document/PictureLimit.h"
#include "edits/Resampling.h"

#include <cstdint>
#include <string>

// The Image menu. Each command is one step of the history and changes nothing while no
// picture is open or a long loop runs; without memory for the new grids it says so and
// leaves the document as it was.

// Crop to Selection can act: some weight is above 0, and not on every side's edge at once.
bool CanCropToSelection(const AppState& state);
void CropToSelection(AppState& state);

// Sizes in pixels (not largest indexes).
void ResizeImage(AppState& state, int32_t columns, int32_t rows, Resampling how);
void ChangeCanvasSize(AppState& state, int32_t columns, int32_t rows, CanvasAnchor anchor);
void TurnImage(AppState& state, PictureTurn turn);

// The name the history gives each turn, as the menu does.
std::string TurnName(PictureTurn turn);

// Why a size cannot be had: "" when a picture of columns x rows fits a document.
std::string SizeRefusal(int64_t columns, int64_t rows);

// The size dialogs' check of the size typed: why it cannot be had at all (too large for a
// document, or for the memory the system can give), "" when it can.
std::string ChosenSizeRefusal(const AppState& state, int64_t columns, int64_t rows);

// The question asked before a size the current file's format cannot hold (a JPEG's
// 65,500 pixels a side); "" when it can, or the picture has no file yet.
std::string ChosenSizeQuestion(const AppState& state, int64_t columns, int64_t rows, const std::string& command);
