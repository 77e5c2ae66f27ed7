#pragma once
#include "app/AppState.h"
#include "app/PictureGeometry.h"
#include "app/Resampling.h"

#include <cstdint>
#include <string>

// The Image menu. Each command is one step of the history and changes nothing while no
// picture is open or a long loop runs; without memory for the new grids it says so and
// leaves the document as it was.

// The longest side a picture may have (its other side 1): what Open accepts.
int32_t LargestPictureSide();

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
