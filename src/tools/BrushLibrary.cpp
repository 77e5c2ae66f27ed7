#include "tools/BrushLibrary.h"

#include "state/Shell.h"
#include "files/TextFiles.h"
#include "filters/TextItems.h"

namespace {

constexpr int32_t MaxBrushPictureSide = 1024;

// The top-left 64 x 64 pixels of a brush picture as grey levels; pixels beyond a smaller
// picture read white.
void ReadBrush(AppState& state, const Picture& picture, BrushShape& brush)
{
    for (int x = 1; x <= BrushSide; ++x) {
        for (int y = 1; y <= BrushSide; ++y) {
            const ColorQuad color = ColorToQuad(picture.PixelAt(x - 1, y - 1));
            BrushCell& cell = brush[x - 1][y - 1];
            cell.Blue = cell.Green = cell.Red = 1;
            cell.Intensity = (color.Red / 255.0f + color.Green / 255.0f + color.Blue / 255.0f) / 3.0f;
        }
        state.Ui->DoEvents();
    }
}

}  // namespace

std::vector<std::string> BrushEntries(const std::string& listText)
{
    std::vector<std::string> entries;
    ItemReader reader(listText);
    while (!reader.AtEnd()) {
        const std::string entry = reader.Next();
        if (entry.empty() || entry.front() != '/') continue;
        if (entries.size() < BrushSlots) entries.push_back(entry.substr(1));
    }
    return entries;
}

void LoadBrushLibrary(AppState& state)
{
    state.BrushLibrary.assign(BrushSlots, BrushShape{});
    std::string text;
    if (!ReadTextFile(state.ProgramFolder + "/Brushes.ini", text)) return;
    const std::vector<std::string> entries = BrushEntries(text);
    for (size_t n = 0; n < entries.size(); ++n) {
        // An entry names a file in the Brushes folder and nothing beyond it.
        if (!IsPlainFileName(entries[n])) continue;
        std::string error;
        // Only the top-left corner is used: a file declaring a vast picture is not decoded.
        const std::optional<Picture> picture =
            state.Ui->LoadSmallPicture(state.ProgramFolder + "/Brushes/" + entries[n], MaxBrushPictureSide, error);
        if (picture && picture->IsWhole()) ReadBrush(state, *picture, state.BrushLibrary[n]);
    }
}
