/*
 * Operation claims AppState's single running slot, opens its history step and, when it yields, the
 * busy state; End, which the destructor also calls, releases them and closes the step, taking it
 * back when asked.
 */
#include "state/Operation.h"

#include "state/Busy.h"
#include "state/HistorySteps.h"
#include "state/Shell.h"

#include <utility>

Operation::Operation(AppState& state, std::string name, OperationStep step, OperationYields yields)
    : State(state), Step(step)
{
    // The refused operation keeps Running false, so Started reports it and End does nothing.
    if (OperationRunning(state)) {
        if (state.Ui) state.Ui->Refuse();
        return;
    }
    Running = true;
    state.RunningOperation = this;
    if (Step != OperationStep::None)
        OpenStep(state, std::move(name),
                 Step == OperationStep::Picture     ? StepKind::Picture
                 : Step == OperationStep::Selection ? StepKind::Selection
                                                    : StepKind::PictureAndSelection);
    // The cancel flag is reset only for an operation that yields.
    if (yields != OperationYields::No) state.CancelRequested = false;
    if (yields == OperationYields::Yes) Yielding();
}

void Operation::Yielding()
{
    // A refused operation never becomes busy, and SetBusy(true) runs at most once.
    if (!Running || Busy) return;
    Busy = true;
    SetBusy(State, true);
}

Operation::~Operation() { End(); }

void Operation::End()
{
    // Running is cleared first, so the destructor after an explicit End does nothing.
    if (!Running) return;
    Running = false;
    State.RunningOperation = nullptr;
    if (Busy) SetBusy(State, false);
    if (Step == OperationStep::None) return;
    const bool stepped = CloseStep(State);
    // Only a step that CloseStep kept is taken back; one that changed nothing left no trace.
    if (TakeBack && stepped) TakeBackNewestStep(State);
}
