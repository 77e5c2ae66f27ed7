#pragma once
#include "state/AppState.h"

#include "state/ViewControl.h"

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
inline constexpr int16_t Picker = 6;
inline constexpr int16_t Pencil = 7;
inline constexpr int16_t Brush = 8;
inline constexpr int16_t Line = 9;
inline constexpr int16_t Rectangle = 10;
inline constexpr int16_t Ellipse = 11;
inline constexpr int16_t Fill = 12;
inline constexpr int16_t Gradient = 13;
inline constexpr int16_t Text = 14;
inline constexpr int16_t RectangleSelect = 15;
inline constexpr int16_t EllipseSelect = 16;
inline constexpr int16_t Lasso = 17;
inline constexpr int16_t MagicWand = 18;
inline constexpr int16_t MoveSelected = 19;
inline constexpr int16_t Last = MoveSelected;
}  // namespace ToolNumber

// The tools that paint with the primary colour on the left button and the secondary on
// the right (DrawingTools.h).
inline bool IsDrawingTool(int16_t tool) { return tool >= ToolNumber::Pencil && tool <= ToolNumber::Text; }

// Mouse button values as the canvas reports them.
inline constexpr int LeftButton = 1;
inline constexpr int RightButton = 2;
inline constexpr int MiddleButton = 4;

// What ApplyTool is asked to do.
inline constexpr int16_t ToolPress = 1;
inline constexpr int16_t ToolDrag = 2;

// The toolbox buttons: the pointer, and the tools (the zoom, move and picker tools have no
// option panel). Choosing another tool ends a text being typed, keeping it.
void ChoosePointer(AppState& state);
void ChooseTool(AppState& state, int16_t index);

// The canvas mouse events; positions in canvas pixels. Only a stroke with the left button
// alone uses a tool; a drag with the middle button pans the view whatever the tool; while
// the blender waits for its region, every event is the blender's. The picker takes the
// primary colour with the left button and the secondary with the right; with ctrl held, the
// spray, the eraser and the drawing tools pick as the picker would. The drawing tools draw
// with either button (DrawingTools.h); shift squares their shapes and snaps their lines.
// The selecting tools take their mode from shift and ctrl held at the press.
void CanvasMouseDown(AppState& state, int button, float x, float y, bool ctrl = false, bool shift = false);
void CanvasMouseMove(AppState& state, int buttons, float x, float y, bool shift = false);
void CanvasMouseUp(AppState& state, int button, float x, float y, bool shift = false);

// Carries out the current tool at MousePos (kind ToolPress or ToolDrag), then redraws. A
// stamping tool's drag stamps all along from PrevMousePos, so a fast stroke stays a line.
void ApplyTool(AppState& state, int16_t kind);

// Stamps the current tool from canvas point from (left out, unless from is to) to canvas
// point to, at most a quarter of the footprint apart, then updates the selection view.
void StampAlong(AppState& state, IntPoint from, IntPoint to);
// The side in picture pixels of the current tool's stamp (the brush's size for the brush);
// 0 for tools that do not stamp.
int32_t FootprintSide(const AppState& state);

// Zoom by a factor about the mouse: the picture pixel under it stays under it; a zoom
// beyond MinimumZoom..MaximumZoom does nothing.
void ZoomAtMouse(AppState& state, float factor);
// Moves the picture with the mouse's movement since the previous event of the stroke.
void PanView(AppState& state);
