#pragma once
// Just enough of a Shell to draw on a canvas widget of a given size.
#include "QuietShell.h"
#include "window/CanvasWidget.h"

class CanvasShell : public QuietShell {
public:
    CanvasWidget Canvas;
    explicit CanvasShell(int width = 1600, int height = 1000) { Canvas.resize(width, height); }
    void ClearCanvas() override { Canvas.ClearOverlay(); }
    void PresentFrame(const PixelGrid& grid, const BitmapHeader& header, const FramePlacement& where) override
    {
        Canvas.ComposeFrame(grid, header, where);
    }
    IntPoint CanvasSize() const override { return {Canvas.width(), Canvas.height()}; }
    void SetFrameOverlay(const PixelGrid* overlay) override { Canvas.SetOverlay(overlay); }
};
