#include "state/Document.h"

#include "state/Shell.h"
#include "state/View.h"
#include "state/Selection.h"

#include <cstring>

ColorQuad ColorToQuad(int32_t color)
{
    const auto bits = static_cast<uint32_t>(color);
    return ColorQuad{static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 8),
                     static_cast<uint8_t>(bits), OpenedAlpha};
}

BitmapHeader MakeBitmapHeader(int32_t w, int32_t h)
{
    BitmapHeader header;
    header.biSize = 40;
    header.biWidth = w + 1;
    header.biHeight = h + 1;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = 0;
    header.biSizeImage = static_cast<uint32_t>(int64_t{w + 1} * (h + 1));
    return header;
}

bool AllocateDocumentGrids(DocumentGrids& grids, int32_t width, int32_t height)
{
    if (width < 0 || height < 0 || width > INT32_MAX - 10 || height > INT32_MAX - 10) return false;
    DocumentGrids made;
    if (!made.Image.Allocate(0, width, 0, height) || !made.Source.Allocate(-9, width + 9, -9, height + 9) ||
        !made.Display.Allocate(0, width, 0, height) ||
        !made.Mask.Allocate(0, width + 1, 0, height + 1))
        return false;
    made.Width = width;
    made.Height = height;
    grids = std::move(made);
    return true;
}

bool AllocateDocumentGridsAround(DocumentGrids& grids, PixelGrid&& image)
{
    if (image.Empty() || image.LowX != 0 || image.LowY != 0) return false;
    const int32_t width = image.HighX, height = image.HighY;
    if (width > INT32_MAX - 10 || height > INT32_MAX - 10) return false;
    DocumentGrids made;
    if (!made.Source.Allocate(-9, width + 9, -9, height + 9) || !made.Display.Allocate(0, width, 0, height) ||
        !made.Mask.Allocate(0, width + 1, 0, height + 1))
        return false;
    made.Image = std::move(image);
    made.Width = width;
    made.Height = height;
    grids = std::move(made);
    return true;
}

bool AllocateDocumentGridsAround(DocumentGrids& grids, PixelGrid&& image, WeightGrid&& mask)
{
    if (image.Empty() || image.LowX != 0 || image.LowY != 0 || mask.LowX != 0 || mask.LowY != 0 ||
        mask.HighX != image.HighX + 1 || mask.HighY != image.HighY + 1)
        return false;
    const int32_t width = image.HighX, height = image.HighY;
    if (width > INT32_MAX - 10 || height > INT32_MAX - 10) return false;
    DocumentGrids made;
    if (!made.Source.Allocate(-9, width + 9, -9, height + 9) || !made.Display.Allocate(0, width, 0, height))
        return false;
    made.Image = std::move(image);
    made.Mask = std::move(mask);
    made.Width = width;
    made.Height = height;
    grids = std::move(made);
    return true;
}

void InstallDocumentGrids(AppState& state, DocumentGrids&& grids)
{
    state.ImagePixels = std::move(grids.Image);
    state.SourcePixels = std::move(grids.Source);
    state.DisplayPixels = std::move(grids.Display);
    state.SelectionMask = std::move(grids.Mask);
    state.ImageWidth = grids.Width;
    state.ImageHeight = grids.Height;
}

bool ReplaceDocumentGrids(AppState& state, int32_t width, int32_t height)
{
    DocumentGrids grids;
    if (!AllocateDocumentGrids(grids, width, height)) return false;
    InstallDocumentGrids(state, std::move(grids));
    return true;
}

bool CreateDocument(AppState& state, int32_t width, int32_t height)
{
    if (!ReplaceDocumentGrids(state, width, height)) return false;
    state.ImagePixels.Fill(TransparentWhite);
    AllocateSelection(state, width + 1, height + 1);
    PrepareImageHeader(state);
    DrawImageView(state);
    return true;
}

void PrepareImageHeader(AppState& state)
{
    state.ImageHeader = MakeBitmapHeader(state.ImageWidth, state.ImageHeight);
}

void PrepareBlendHeader(AppState& state)
{
    state.BlendHeader = MakeBitmapHeader(state.BlendWidth, state.BlendHeight);
}

void ClearImage(AppState& state)
{
    if (!state.ImageLoaded) return;
    state.ImagePixels.Fill(TransparentWhite);
    Redraw(state);
}

void EnableDocumentCommands(AppState& state)
{
    state.Ui->EnableCommand(Command::Save, true);
    state.Ui->EnableCommand(Command::SaveAs, true);
    state.Ui->EnableCommand(Command::SelectMenu, true);
    state.Ui->EnableCommand(Command::ImageMenu, true);
}

void DisableSaveCommands(AppState& state)
{
    state.Ui->EnableCommand(Command::Save, false);
    state.Ui->EnableCommand(Command::SaveAs, false);
}

void CopyImageIntoSource(AppState& state)
{
    const size_t rowBytes = static_cast<size_t>(state.ImageWidth + 1) * sizeof(ColorQuad);
    for (int32_t y = 0; y <= state.ImageHeight; ++y)
        std::memcpy(&state.SourcePixels(0, y), &state.ImagePixels(0, y), rowBytes);
}
