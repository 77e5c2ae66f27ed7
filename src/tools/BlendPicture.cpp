/*
 * Reads a second picture into a grid of its own and, once the grid is filled, makes it the blend
 * picture. Picture row y goes to grid row bh - y, and colours are converted into the document's
 * profile when the two profiles differ. Every load failure goes through one message naming the
 * path and the reason. MixStrengthSample builds the preview of one strength from two fixed-size
 * samples.
 */
#include "state/DocumentCommands.h"
#include "document/Rounding.h"
#include "state/Shell.h"
#include "tools/Blending.h"

#include <optional>

namespace {

// Like every file error: the file, the reason, the error icon.
void ReportLoadFailure(AppState& state, const std::string& path, const std::string& reason)
{
    state.Ui->ShowMessage("The picture could not be loaded:\n" + path + "\n\n" + reason, "Load Image",
                          MessageButtons::Ok, MessageIcon::Error);
}

}  // namespace

bool LoadBlendImage(AppState& state)
{
    const FileChoice choice = state.Ui->AskOpenFile(BlendPictureFilter);
    if (choice.Path.empty()) return false;
    return LoadBlendPicture(state, choice.Path);
}

bool LoadBlendPicture(AppState& state, const std::string& path)
{
    std::string error;
    const std::optional<Picture> picture = state.Ui->LoadPicture(path, error);
    // A loader that fails without giving a reason, like a picture without rows or columns, reports
    // the fixed text instead.
    if (!picture || picture->Columns < 1 || picture->Rows < 1) {
        ReportLoadFailure(state, path, error.empty() ? "The picture holds no pixels." : error);
        return false;
    }
    return UseBlendPicture(state, *picture, path, state.Ui->LoadPhotoInformation(path).Icc);
}

bool UseBlendPicture(AppState& state, const Picture& picture, const std::string& from, const std::vector<uint8_t>& profile)
{
    if (!picture.IsWhole()) {
        ReportLoadFailure(state, from, "The picture holds no pixels.");
        return false;
    }
    // These are largest indexes, one less than the counts: a 640 x 480 picture gives 639 and 479.
    const int32_t bw = picture.Columns - 1, bh = picture.Rows - 1;
    // Read into a grid of its own: the loop yields, and meanwhile an Apply or a region
    // drag must still find the earlier blend picture whole.
    PixelGrid pixels;
    if (!pixels.Allocate(0, bw, 0, bh)) {
        ReportLoadFailure(state, from,
                          "There is not enough memory to load it (" + std::to_string(picture.Columns) + " x " +
                              std::to_string(picture.Rows) + " pixels).");
        return false;
    }
    for (int32_t x = 0; x <= bw; ++x) {
        // The rows are flipped, so the picture's first row becomes the grid's row bh.
        for (int32_t y = 0; y <= bh; ++y) pixels(x, bh - y) = ColorToQuad(picture.PixelAt(x, y));
        state.Ui->DoEvents();
    }
    // Blended in the document's colours, which it keeps: a picture without a profile counts as sRGB.
    if (profile != state.Photo.Icc) state.Ui->ConvertColours(pixels, profile, state.Photo.Icc);
    // Only here is the earlier blend picture replaced; each failure above returns with it
    // untouched.
    state.BlendPixels = std::move(pixels);
    state.BlendWidth = bw;
    state.BlendHeight = bh;
    state.BlendImageLoaded = true;
    // Runs after the new width and height are stored.
    PrepareBlendHeader(state);
    return true;
}

void SetBlendStrength(AppState& state, int32_t percent)
{
    // A slider value of 75 becomes 0.75.
    state.BlendFactor = static_cast<float>(percent / 100.0);
}

Picture MixStrengthSample(const Picture& documentSample, const Picture& blendSample, float factor)
{
    Picture mixed;
    mixed.Columns = StrengthSampleSize;
    mixed.Rows = StrengthSampleSize;
    mixed.Colors.resize(static_cast<size_t>(StrengthSampleSize) * StrengthSampleSize);
    // factor weights the blend sample: at 0.25, blend 200 and document 100 give 50 + 75 = 125.
    const auto channel = [factor](uint8_t a, uint8_t b) {
        return uint32_t{RoundToByte(static_cast<float>(a) * factor + static_cast<float>(b) * (1.0f - factor))};
    };
    for (int32_t x = 0; x < StrengthSampleSize; ++x)
        for (int32_t y = 0; y < StrengthSampleSize; ++y) {
            const ColorQuad a = ColorToQuad(blendSample.PixelAt(x, y));
            const ColorQuad b = ColorToQuad(documentSample.PixelAt(x, y));
            // Stored row by row, with red in the low byte and green and blue above it; the top
            // byte stays 0.
            mixed.Colors[static_cast<size_t>(y) * StrengthSampleSize + x] =
                channel(a.Red, b.Red) | channel(a.Green, b.Green) << 8 | channel(a.Blue, b.Blue) << 16;
        }
    return mixed;
}
