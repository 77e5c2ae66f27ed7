#pragma once
#include "state/AppState.h"
#include "state/Operation.h"

#include <memory>
#include <vector>

// Pixels floating over the picture: lifted by Move Selected or pasted into the picture. The
// picture shows them where they float; they land with their weights, and the selection
// with them, as one picture step that the operation holds until then.
struct FloatingPiece {
    PixelRect Home;                 // where the piece was made
    int32_t DX = 0, DY = 0;         // how far it has moved since
    std::vector<ColorQuad> Pixels;  // Home's size, rows from the bottom
    std::vector<float> Weights;     // its coverage
    PixelRect Covered;              // the picture's pixels under it now
    std::vector<ColorQuad> Under;   // those pixels as they are without it
    bool Lifted = false;            // taken out of the picture (else pasted)
    std::vector<OutlineEdge> Outline;  // the piece's weights crossing 0.5, at Home
    std::unique_ptr<Operation> Change;
};

// Lifts the selected pixels (weights as coverage): the area left behind takes the secondary
// colour as much as it was selected. False when nothing is selected or another change runs.
bool LiftSelection(AppState& state);
// Floats a picture (rows from the top, 0xAARRGGBB, opacity as the weights) with its top left
// at picture pixel (left, top), over the pixels there. False when another change runs.
bool FloatPicture(AppState& state, int32_t columns, int32_t rows, const std::vector<uint32_t>& argb, int32_t left,
                  int32_t top);
// Moves the floating piece by whole pixels (y upwards) and shows it there.
void MoveFloatingBy(AppState& state, int32_t dx, int32_t dy);
// The piece lands with its weights, the selection becomes them where it landed, and the
// move's step closes. Nothing when nothing floats.
void LandFloating(AppState& state);
// Puts everything back as it was before the piece floated, leaving no step.
void CancelFloating(AppState& state);

// The picture pixel at the top left of the visible part of the canvas.
IntPoint TopLeftInView(const AppState& state);
