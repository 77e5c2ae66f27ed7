#pragma once
// What every benchmark measures in: a 1601 x 1201 picture, every pixel selected, behind a
// Shell that shows nothing and answers every dialog with Cancel.
#include "state/DocumentCommands.h"
#include "QuietShell.h"
#include "tools/Spray.h"
#include "tools/ToolDispatch.h"

template <class UiShell = QuietShell>
struct BenchDocument {
    UiShell Ui;
    AppState State;
    bool Allocated = false;

    BenchDocument()
    {
        State.Ui = &Ui;
        Allocated = CreateDocument(State, 1600, 1200);
        State.ImageLoaded = Allocated;
        State.MousePos = IntPoint{800, 500};  // over the middle of the picture
    }

    // A stroke of the tool pressed in the middle of the picture, at the sizes measured:
    // spray 350, eraser 6, marking 16. DragOnce then moves it by one pixel to and fro.
    void StartStroke(int16_t tool)
    {
        SetSpraySize(State, 350);
        State.EraserSize = 6;
        State.StampSize = 16;
        State.CurrentTool = tool;
        CanvasMouseDown(State, LeftButton, 800, 500);
    }
    void DragOnce()
    {
        DragX = DragX == 800 ? 801 : 800;
        CanvasMouseMove(State, LeftButton, DragX, 500);
    }
    float DragX = 800;

    // Every brush cell half grey, so a stamp mixes every pixel it covers.
    void UseGreyBrush()
    {
        for (auto& column : State.CurrentBrush)
            for (BrushCell& cell : column) cell = BrushCell{1, 1, 1, 0.5f};
    }
};
