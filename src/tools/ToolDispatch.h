#pragma once
#include "app/AppState.h"

#include <cstdint>

// The tools of the toolbox, as CurrentTool holds them.
namespace ToolNumber {
inline constexpr int16_t Pointer = -1;
inline constexpr int16_t ZoomIn = 0;
inline constexpr int16_t ZoomOut = 1;
inline constexpr int16_t Move = 2;
inline constexpr int16_t Spray = 3;
inline constexpr int16_t Eraser = 4;
inline constexpr int16_t Marking = 5;
}  // namespace ToolNumber

// Mouse button values as the canvas reports them.
inline constexpr int LeftButton = 1;

// What ApplyTool is asked to do.
inline constexpr int16_t ToolPress = 1;
inline constexpr int16_t ToolDrag = 2;

// The zoom tools stop here, so every canvas position stays within 32-bit integers.
inline constexpr float MinimumZoom = 1.0f / 1024;
inline constexpr float MaximumZoom = 256;

// The toolbox buttons: the pointer, and the six tools with their option panels.
void ChoosePointer(AppState& state);
void ChooseTool(AppState& state, int16_t index);

// The canvas mouse events; positions in canvas pixels. Only a stroke with the left button
// alone uses a tool; while the blender waits for its region, every event is the blender's.
void CanvasMouseDown(AppState& state, int button, float x, float y);
void CanvasMouseMove(AppState& state, int buttons, float x, float y);
void CanvasMouseUp(AppState& state, int button, float x, float y);

// Carries out the current tool once at MousePos (kind ToolPress or ToolDrag), then redraws.
void ApplyTool(AppState& state, int16_t kind);

// Zoom by a factor and bring the point under the mouse towards the canvas centre; a zoom
// beyond MinimumZoom..MaximumZoom does nothing.
void ZoomAtMouse(AppState& state, float factor);
// Moves the view by the mouse's movement since the previous event of the stroke.
void PanView(AppState& state);
