#include "state/Shell.h"

#include "document/PictureGrid.h"
#include "document/PictureLimit.h"

bool Shell::LoadPictureGrid(const std::string& path, PixelGrid& grid, std::string& error)
{
    const std::optional<Picture> picture = LoadPicture(path, error);
    if (!picture) return false;
    if (!PictureFitsDocument(picture->Columns, picture->Rows)) {
        error = PictureTooLargeText(picture->Columns, picture->Rows);
        return false;
    }
    // A decoded picture whose colours do not cover its size cannot be read safely.
    if (!picture->IsWhole()) {
        error = "The picture's data is incomplete.";
        return false;
    }
    if (GridFromPicture(*picture, grid)) return true;
    error = "There is not enough memory to open it.";
    return false;
}
