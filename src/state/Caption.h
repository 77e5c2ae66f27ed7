#pragma once
#include "state/AppState.h"

// The main window's caption: the program's name, the document's title when it has one, and
// " *" while Save would write something.
void ShowCaption(AppState& state);
// The same for a document with a title.
void UpdateCaption(AppState& state);
