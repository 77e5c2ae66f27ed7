#pragma once
#include "state/AppState.h"

// Every grid of a document, made before any of them replaces the document's own.
struct DocumentGrids {
    PixelGrid Image, Source, Display;
    WeightGrid Mask;
    int32_t Width = 0, Height = 0;  // largest indexes
};

// Zero-filled grids of largest indexes width, height; false when any cannot be allocated.
bool AllocateDocumentGrids(DocumentGrids& grids, int32_t width, int32_t height);

// The same around a picture grid already filled (0..W, 0..H), which is moved in; false,
// image untouched, when the others cannot be allocated.
bool AllocateDocumentGridsAround(DocumentGrids& grids, PixelGrid&& image);
// The same around a picture and its weights (0..W + 1, 0..H + 1); both untouched on failure.
bool AllocateDocumentGridsAround(DocumentGrids& grids, PixelGrid&& image, WeightGrid&& mask);

// Swaps the grids in for the document's own and sets ImageWidth/ImageHeight.
void InstallDocumentGrids(AppState& state, DocumentGrids&& grids);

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
