#include "tools/Blending.h"

void BlendMouseDown(AppState&, int, float, float) {}
void BlendMouseMove(AppState&, int, float, float) {}
void BlendMouseUp(AppState&, int, float, float) {}
