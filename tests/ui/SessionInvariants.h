#pragma once
// What must hold in the main window between any two user actions: the grids have the
// shapes the picture's size gives them, and the commands are enabled as the document says.
#include "state/History.h"
#include "window/FrmMain.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMenu>

#include <cstring>
#include <string>

inline void ExpectGridShape(const char* name, int32_t lowX, int32_t highX, int32_t lowY, int32_t highY, int32_t gotLowX,
                            int32_t gotHighX, int32_t gotLowY, int32_t gotHighY)
{
    EXPECT_TRUE(gotLowX == lowX && gotHighX == highX && gotLowY == lowY && gotHighY == highY)
        << name << " spans " << gotLowX << ".." << gotHighX << " x " << gotLowY << ".." << gotHighY << ", wanted "
        << lowX << ".." << highX << " x " << lowY << ".." << highY;
}

template <typename Grid>
void ExpectShape(const char* name, const Grid& grid, int32_t lowX, int32_t highX, int32_t lowY, int32_t highY)
{
    ExpectGridShape(name, lowX, highX, lowY, highY, grid.LowX, grid.HighX, grid.LowY, grid.HighY);
}

inline void ExpectDocumentShapes(const AppState& s)
{
    if (!s.ImageLoaded) return;
    const int32_t w = s.ImageWidth, h = s.ImageHeight;
    ExpectShape("ImagePixels", s.ImagePixels, 0, w, 0, h);
    ExpectShape("DisplayPixels", s.DisplayPixels, 0, w, 0, h);
    ExpectShape("SourcePixels", s.SourcePixels, -9, w + 9, -9, h + 9);
    ExpectShape("SelectionMask", s.SelectionMask, 0, w + 1, 0, h + 1);
    EXPECT_EQ(s.ImageHeader.biWidth, w + 1);
    EXPECT_EQ(s.ImageHeader.biHeight, h + 1);
}

// Only while nothing runs and no filter panel is open: then the commands wait anyway.
inline void ExpectCommandsFollowTheDocument(const FrmMain& window)
{
    const AppState& s = window.State;
    EXPECT_FALSE(s.Busy) << "an action left a long loop running";
    EXPECT_EQ(window.mnuUndo->isEnabled(), CanUndo(s));
    EXPECT_EQ(window.mnuRedo->isEnabled(), CanRedo(s));
    EXPECT_LE(s.History.Applied, s.History.Steps.size());
    const bool picture = s.ImageLoaded;
    EXPECT_EQ(window.mnuSave->isEnabled(), picture);
    EXPECT_EQ(window.mnuSaveAs->isEnabled(), picture);
    EXPECT_EQ(window.mnuSelect->isEnabled(), picture);
    EXPECT_EQ(window.mnuImage->isEnabled(), picture);
    EXPECT_EQ(window.mnuRotateCW->isEnabled(), picture);
    EXPECT_EQ(window.mnuResize->isEnabled(), picture);
    EXPECT_EQ(window.mnuCopy->isEnabled(), picture);
    EXPECT_TRUE(window.mnuNew->isEnabled());
    EXPECT_TRUE(window.mnuOpen->isEnabled());
}

template <typename Grid>
bool SameCells(const Grid& a, const Grid& b)
{
    return a.LowX == b.LowX && a.HighX == b.HighX && a.LowY == b.LowY && a.HighY == b.HighY &&
           (a.Size() == 0 || std::memcmp(a.Data(), b.Data(), a.Size() * sizeof(*a.Data())) == 0);
}

// The first pixel whose red, green or blue differs between the picture and a file read back
// (rows from the top), as "x,y"; "" when all agree, "size" when the sizes differ.
inline std::string FirstColourDifference(const AppState& s, const QImage& file)
{
    const QImage rgb = file.convertToFormat(QImage::Format_RGB32);
    if (rgb.width() != s.ImageWidth + 1 || rgb.height() != s.ImageHeight + 1) return "size";
    for (int32_t y = 0; y <= s.ImageHeight; ++y)
        for (int32_t x = 0; x <= s.ImageWidth; ++x) {
            const ColorQuad q = s.ImagePixels(x, y);
            const QRgb f = rgb.pixel(x, s.ImageHeight - y);
            if (qRed(f) != q.Red || qGreen(f) != q.Green || qBlue(f) != q.Blue)
                return std::to_string(x) + "," + std::to_string(y);
        }
    return "";
}
