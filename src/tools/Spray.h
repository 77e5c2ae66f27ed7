#pragma once
#include "state/StampGeometry.h"
#include "state/AppState.h"

#include <array>
#include <cstdint>

inline constexpr int32_t MinimumSpraySize = 1;
inline constexpr int32_t MaximumSpraySize = 350;
inline constexpr int BrushPreviewSide = 22;

// Grey levels of the brush preview, indexed [row][column], row 0 at the top.
using BrushPreviewImage = std::array<std::array<uint8_t, BrushPreviewSide>, BrushPreviewSide>;

// Makes brush n (1..16) the current brush.
void SelectBrush(AppState& state, int16_t n);
// The brush drawn cell by cell into the 22 x 22 preview; where several cells fall on one
// preview pixel, the last one drawn stays.
BrushPreviewImage BrushPreview(const BrushShape& brush);
// The panel's < and > buttons: every one of the 16 numbers in turn, wrapping round.
int16_t PreviousBrushNumber(int16_t index);
int16_t NextBrushNumber(int16_t index);

// The spray size 1..350 in pixels; SprayScale is it divided by 64.
void SetSpraySize(AppState& state, int32_t size);

// The stamp's side in pixels: the spray size, SprayScale x 64.
int32_t SpraySizeOf(const AppState& state);
// The brush cell (1..64) for pixel i (1..size) of a stamp: nearest to the pixel's middle.
int32_t StampCell(int32_t i, int32_t size);

// Stamps CurrentBrush once around MousePos in the primary colour, weighted by the selection.
// The brush lies the same way up as its picture, every pixel of the stamp takes its own
// cell, so a stamp of any size is solid where the brush is.
void SprayStamp(AppState& state);
// The same around picture pixel (c, g).
void SprayStampAt(AppState& state, int32_t c, int32_t g);
