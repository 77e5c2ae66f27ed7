#pragma once
#include "document/Document.h"
#include "state/AppState.h"

// What the window does with a whole document: make one, clear it, and the commands that
// follow whether there is one.

// A new white, transparent, fully selected picture; false (document untouched) when too large.
bool CreateDocument(AppState& state, int32_t width, int32_t height);

void PrepareBlendHeader(AppState& state);

// Edit > Clear Image.
void ClearImage(AppState& state);

// Save, Save As and the Select menu.
void EnableDocumentCommands(AppState& state);
void DisableSaveCommands(AppState& state);
