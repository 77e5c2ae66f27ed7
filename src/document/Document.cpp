/*
 * Builds every grid a document needs (picture, bordered source, selection overlay and weights)
 * into a separate DocumentGrids first, and moves them into a Document only once all of them exist,
 * so a failed allocation leaves the document as it was. The two AllocateDocumentGridsAround forms
 * keep a picture, and maybe its weights, that is already filled and make only the rest.
 * ReplaceDocumentGrids chains allocation and InstallDocumentGrids. CopyImageIntoSource then fills
 * the source's inside from the picture.
 */
#include "document/Document.h"

#include <climits>
#include <cstring>

bool AllocateDocumentGrids(DocumentGrids& grids, int32_t width, int32_t height)
{
    // The cap keeps width + 9 for the source and width + 1 for the mask from overflowing int32; a
    // width of 100 gives a source from -9 to 109 and a mask from 0 to 101.
    if (width < 0 || height < 0 || width > INT32_MAX - 10 || height > INT32_MAX - 10) return false;
    DocumentGrids made;
    if (!made.Image.Allocate(0, width, 0, height) || !made.Source.Allocate(-9, width + 9, -9, height + 9) ||
        !made.Display.Allocate(0, width, 0, height) ||
        !made.Mask.Allocate(0, width + 1, 0, height + 1))
        return false;
    made.Width = width;
    made.Height = height;
    // Only reached when every allocation succeeded, so a false return leaves the caller's grids
    // unchanged.
    grids = std::move(made);
    return true;
}

bool AllocateDocumentGridsAround(DocumentGrids& grids, PixelGrid&& image)
{
    // The picture must start at index 0 on both axes, since its highest indexes become the
    // document's width and height.
    if (image.Empty() || image.LowX != 0 || image.LowY != 0) return false;
    const int32_t width = image.HighX, height = image.HighY;
    if (width > INT32_MAX - 10 || height > INT32_MAX - 10) return false;
    DocumentGrids made;
    if (!made.Source.Allocate(-9, width + 9, -9, height + 9) || !made.Display.Allocate(0, width, 0, height) ||
        !made.Mask.Allocate(0, width + 1, 0, height + 1))
        return false;
    // The picture is moved in only after the other grids exist, so on a false return the caller
    // still holds it.
    made.Image = std::move(image);
    made.Width = width;
    made.Height = height;
    grids = std::move(made);
    return true;
}

bool AllocateDocumentGridsAround(DocumentGrids& grids, PixelGrid&& image, WeightGrid&& mask)
{
    // The weights must be one column and row larger than the picture: a picture of 0..99 needs a
    // mask of 0..100.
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

void InstallDocumentGrids(Document& document, DocumentGrids&& grids)
{
    document.ImagePixels = std::move(grids.Image);
    document.SourcePixels = std::move(grids.Source);
    document.DisplayPixels = std::move(grids.Display);
    document.SelectionMask = std::move(grids.Mask);
    document.ImageWidth = grids.Width;
    document.ImageHeight = grids.Height;
}

bool ReplaceDocumentGrids(Document& document, int32_t width, int32_t height)
{
    DocumentGrids grids;
    if (!AllocateDocumentGrids(grids, width, height)) return false;
    InstallDocumentGrids(document, std::move(grids));
    return true;
}

void PrepareImageHeader(Document& document)
{
    document.ImageHeader = MakeBitmapHeader(document.ImageWidth, document.ImageHeight);
}

void CopyImageIntoSource(Document& document)
{
    // Width and height are largest indexes, so a row holds ImageWidth + 1 cells and there are
    // ImageHeight + 1 rows; the source's border cells below 0 and above the width are not written.
    const size_t rowBytes = static_cast<size_t>(document.ImageWidth + 1) * sizeof(ColorQuad);
    for (int32_t y = 0; y <= document.ImageHeight; ++y)
        std::memcpy(&document.SourcePixels(0, y), &document.ImagePixels(0, y), rowBytes);
}
