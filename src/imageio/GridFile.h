#pragma once
#include "document/Picture.h"
#include "document/PixelGrid.h"
#include "imageio/PictureOptions.h"

#include <cstdint>
#include <optional>
#include <string>

// The pictures people open most (plain bitmaps, JPEG, PNG) go between file and grid with
// their own libraries and no Qt: decoded a band of rows at a time straight into the grid's
// memory, in its byte order, and encoded from it the same way. Other formats go through the
// general decoder.

enum class GridFileRead { Done, NotThisKind, Failed };

// Reads the file into grid, allocated here at the upright picture's size (0..W-1, 0..H-1),
// every pixel with the alpha given; transparent pixels composited onto white. NotThisKind,
// grid untouched, for a file this reader leaves to the general decoder (including one that
// does not exist); Failed with a reason the user can read. The declared size is judged
// before any buffer is made.
GridFileRead ReadGridFile(const std::string& path, PixelGrid& grid, uint8_t alpha, const DecodeOptions& options,
                          std::string& error);

// The same handed back as a decoded picture (rows from the top, 0x00BBGGRR), for the
// callers that take one.
GridFileRead ReadGridPicture(const std::string& path, std::optional<Picture>& picture, const DecodeOptions& options,
                             std::string& error);

// True when Save writes this name here: a bitmap, a JPEG or a PNG (and any name that falls
// back to a bitmap).
bool WritesAsGridFile(const std::string& path);

// Writes the grid through the checked writer (whole or not at all); alpha is dropped.
bool WriteGridFile(const PixelGrid& grid, const std::string& path, const EncodeOptions& options, std::string& error);

// The refusal of a picture of the declared size, or "" when it may be decoded.
std::string DeclaredSizeRefusal(int64_t columns, int64_t rows, const DecodeOptions& options);

inline constexpr char OpeningCancelledText[] = "Opening was cancelled.";
inline constexpr char IncompleteFileText[] = "The file ends before the picture does; it is incomplete.";
inline constexpr char NoMemoryToOpenText[] = "There is not enough memory to open it.";
std::string DamagedPictureText(const std::string& why);
