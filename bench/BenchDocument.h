#pragma once
// What every benchmark measures in: a 1601 x 1201 picture, every pixel selected, behind a
// Shell that shows nothing and answers every dialog with Cancel.
#include "app/Document.h"
#include "QuietShell.h"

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

    // Every brush cell half grey, so a stamp mixes every pixel it covers.
    void UseGreyBrush()
    {
        for (auto& column : State.CurrentBrush)
            for (BrushCell& cell : column) cell = BrushCell{1, 1, 1, 0.5f};
    }
};
