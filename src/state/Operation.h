#pragma once
#include "state/AppState.h"

#include <string>

// What a change leaves in the history.
//  Picture, Selection: one step of that kind, closed when the change ends;
//  None: no step of its own: a change of size adds the step that keeps the whole document
//  (ChangeDocumentSize), Open and New start a new history once they succeed, and a run of
//  the command-line tool keeps none.
//  PictureAndSelection: one picture step that keeps the weights' changes too (a move).
enum class OperationStep { Picture, Selection, PictureAndSelection, None };

// Whether a change hands control to the event loop while it runs (Open, a filter run, a
// mask load): the program is busy then, and the windows grey what must wait. Later: from
// when Yielding() is called, once what the busy window shows is in place.
enum class OperationYields { No, Yes, Later };

// One change to the document, from its start to its end. While it lives it owns its
// history step, the busy state and the cancel flag; only one runs at a time, and one asked
// for meanwhile is refused here, in one place. Nobody else opens or closes a step.
class Operation {
public:
    Operation(AppState& state, std::string name, OperationStep step, OperationYields yields = OperationYields::No);
    ~Operation();
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

    // False when another change was running: this one was refused and must change nothing.
    bool Started() const { return Running; }
    // Ends it now rather than when it goes: its step closes, and a step that changed
    // nothing leaves no trace.
    void End();
    // What it changed goes back when it ends, and its step with it (a close answered with
    // Yes during a filter run saves the picture as it was before). Nothing to take back
    // when it changed nothing.
    void TakeBackWhenEnded() { TakeBack = true; }
    // From now on it yields: the program is busy until it ends.
    void Yielding();

private:
    AppState& State;
    bool Running = false;
    bool TakeBack = false;
    bool Busy = false;
    OperationStep Step;
};

// Whether a change is running now, a loop yields outside any (a decode beside the window), or
// a panel asks for the values of the next one: everything that would change the document waits.
inline bool OperationRunning(const AppState& state)
{
    return state.RunningOperation != nullptr || state.Busy || state.AskingValues;
}
