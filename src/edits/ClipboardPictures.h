#pragma once
#include "state/AppState.h"
#include "document/Picture.h"

#include <cstdint>
#include <vector>

// Edit > Copy and Paste as New Picture, in the core's terms; the windows move the pixels
// to and from the system clipboard.

// Rows from the top, each pixel 0xAARRGGBB with alpha as opacity: what other programs read.
struct ClipboardPixels {
    int32_t Columns = 0;
    int32_t Rows = 0;
    std::vector<uint32_t> Argb;
};

// The picture as opaque pixels: Pictavo's own alpha is not opacity and stays behind. With a
// selection that is not everything, the rectangle around what is selected, with the weights
// as opacity. False when nothing is selected or there is no picture.
bool PictureForClipboard(const AppState& state, ClipboardPixels& out);

// A new document holding the picture, as Open makes one (alpha 125), untitled on disk and
// with changes to save. The caller asks the save question first. False, with a message and
// the old document kept, when it is too large or memory runs out.
bool NewPictureFromClipboard(AppState& state, const Picture& picture);

inline constexpr const char* PastedPictureTitle = "Pasted_Image";
