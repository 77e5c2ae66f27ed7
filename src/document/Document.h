#pragma once
#include "document/BitmapHeader.h"
#include "document/HistoryState.h"
#include "document/PhotoInformation.h"
#include "document/PixelGrid.h"

#include <cstdint>
#include <string>

// The picture being edited: its grids, its history, whether the file holds it, and the
// file it came from. Open, New and Recover replace it whole; everything else changes it
// through one operation and its history step.
struct Document {
    PixelGrid ImagePixels;
    PixelGrid SourcePixels;   // with a 9-pixel zero border
    PixelGrid DisplayPixels;  // the selection overlay, built from the weights
    bool SelectionPartial = false;  // some pixel is not wholly selected
    WeightGrid SelectionMask;  // one more column and row than the picture
    BitmapHeader ImageHeader;
    // What the opened file carried beside its pixels (camera data, colour profile ...),
    // written again by Save.
    PhotoInformation Photo;

    bool ImageLoaded = false;
    int32_t ImageWidth = 0;   // the largest x, not the count
    int32_t ImageHeight = 0;  // the largest y
    std::string ImageTitle;
    std::string ImagePath;
    bool ImageSaved = false;
    bool UndoAvailable = false;  // Undo can act
    HistoryState History;
};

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
void InstallDocumentGrids(Document& document, DocumentGrids&& grids);

// Replaces every grid of the document by fresh zero-filled ones of the new size (largest
// indexes width, height) and sets ImageWidth/ImageHeight. Nothing changes when any grid
// cannot be allocated; then it returns false.
bool ReplaceDocumentGrids(Document& document, int32_t width, int32_t height);

void PrepareImageHeader(Document& document);

// Nothing but the copy of the picture's cells inside the zero border.
void CopyImageIntoSource(Document& document);
