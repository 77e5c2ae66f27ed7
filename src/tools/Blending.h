#pragma once
#include "state/AppState.h"
#include "document/Picture.h"

#include <string>

// The image blender: a second picture (BlendPixels) mixed into the document with the
// strength BlendFactor, each pixel further weighted by its selection weight.

inline constexpr const char* BlendPictureFilter = "Bitmap Files *.bmp |*.bmp|JPEG Images *.jpg |*.jpg";
inline constexpr int32_t StrengthSampleSize = 34;  // the Prev, PA and PB samples are 34 x 34

// Blending Tools > Image Blender: false (after the message) when there is no picture;
// otherwise the pointer is chosen, the canvas redrawn, and the caller shows the dialog.
bool OpenImageBlender(AppState& state);

// Load Image: asks for a file and reads it; true when a new blend picture was loaded.
bool LoadBlendImage(AppState& state);
// Reads a picture file as the blend picture, yielding after each column. A file that
// cannot be read is reported and leaves the earlier blend picture as it was.
bool LoadBlendPicture(AppState& state, const std::string& path);
// A picture already decoded (the clipboard's) as the blend picture; from names where it
// came from in a message. Its colours are turned from its profile (none: sRGB) into the
// document's before it is blended.
bool UseBlendPicture(AppState& state, const Picture& picture, const std::string& from, const std::vector<uint8_t>& profile = {});

// The strength slider's value in per cent becomes BlendFactor.
void SetBlendStrength(AppState& state, int32_t percent);
// What a fully selected pixel becomes at that strength, shown on the two samples: the
// document's sample at 0, the blend picture's at 1 (colours as the point reader gives them).
Picture MixStrengthSample(const Picture& documentSample, const Picture& blendSample, float factor);

// Apply: false (after the message) without a blend picture. With wholePicture the blend
// happens now; otherwise BlendMode 2 waits for the region drag on the canvas.
bool ApplyBlend(AppState& state, bool wholePicture, bool stretch, int32_t percent);

// One channel set mixed by q = weight x strength: round(q x src + (1 - q) x old) for each.
ColorQuad MixBlendPixel(const ColorQuad& old, const ColorQuad& src, float q);

// The blend picture over the whole document, stretched to its size or laid at its
// bottom-left corner. No redraw.
void BlendWhole(AppState& state, bool stretch);
// The blend picture stretched into the rectangle between two canvas points, cut at the
// picture's edges; it lies upright and unmirrored whichever corner the drag began at.
void BlendRegion(AppState& state, IntPoint from, IntPoint to);

// Places the region outline on the rectangle with corners a and b.
void SetRegionOutline(AppState& state, IntPoint a, IntPoint b);

// The canvas mouse events while the image blender waits for its region (BlendMode 2);
// the tool dispatch hands them over before anything else.
void BlendMouseDown(AppState& state, int button, float x, float y);
void BlendMouseMove(AppState& state, int buttons, float x, float y);
void BlendMouseUp(AppState& state, int button, float x, float y);
