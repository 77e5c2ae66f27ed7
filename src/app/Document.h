#pragma once
#include "app/AppState.h"

// Replaces every grid of the document by fresh zero-filled ones of the new size (largest
// indexes width, height) and sets ImageWidth/ImageHeight. Nothing changes when any grid
// cannot be allocated; then it returns false.
bool ReplaceDocumentGrids(AppState& state, int32_t width, int32_t height);

// A new white, transparent, fully selected picture; false (document untouched) when too large.
bool CreateDocument(AppState& state, int32_t width, int32_t height);

void PrepareImageHeader(AppState& state);
void PrepareBlendHeader(AppState& state);

// Edit > Clear Image.
void ClearImage(AppState& state);

// Save, Save As and the Select menu.
void EnableDocumentCommands(AppState& state);
void DisableSaveCommands(AppState& state);

// Nothing but the copy of the picture's cells inside the zero border.
void CopyImageIntoSource(AppState& state);
