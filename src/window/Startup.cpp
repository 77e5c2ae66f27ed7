/*
 * Sets the program state to its starting values and loads the brush and filter libraries, passing
 * a status message to status before each load.
 */
#include "window/Startup.h"

#include "filters/FilterLibrary.h"
#include "tools/BrushLibrary.h"

void InitializeProgram(AppState& state, const std::function<void(const std::string&)>& status)
{
    state.ImageLoaded = false;
    state.Zoom = 1;
    state.StrokeActive = false;
    state.CurrentTool = -1;
    state.SprayScale = 1;
    status("Initializing Sprays...");
    LoadBrushLibrary(state);
    status("Initializing Filters...");
    LoadFilterLibrary(state);
    state.LastFilterIndex = 0;
    state.EraserSize = 4;
    state.ImageSaved = false;
    // All three channels set to 255: white.
    state.SecondaryColor.Red = state.SecondaryColor.Green = state.SecondaryColor.Blue = 255;
}
