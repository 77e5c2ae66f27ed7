#pragma once
#include "state/DocumentCommands.h"
#include "support/FakeShell.h"
#include "tools/Blending.h"

#include <gtest/gtest.h>

#include <functional>

// A document and a blend picture made in code. Colours are 0x00BBGGRR as the point reader
// gives them; blend pictures are described upright (row 0 at the top), as in a file.
struct BlendFixture : ShellFixture {
    static constexpr const char* BlendPath = "/pictures/blend.bmp";

    // A document of largest indexes w, h, every pixel the given quad.
    void MakeDocument(int32_t w, int32_t h, ColorQuad fill)
    {
        State.ImageLoaded = true;
        ASSERT_TRUE(CreateDocument(State, w, h));
        State.ImagePixels.Fill(fill);
        State.ImageSaved = true;
    }

    // Loads a blend picture of width x height pixels; colorAt(x, row from the top).
    void LoadBlend(int32_t width, int32_t height, const std::function<uint32_t(int32_t, int32_t)>& colorAt)
    {
        Picture picture;
        picture.Columns = width;
        picture.Rows = height;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) picture.Colors.push_back(colorAt(x, y));
        Ui.Pictures[BlendPath] = picture;
        ASSERT_TRUE(LoadBlendPicture(State, BlendPath));
    }

    void LoadPlainBlend(int32_t width, int32_t height, uint32_t color)
    {
        LoadBlend(width, height, [color](int32_t, int32_t) { return color; });
    }

    // The red channel carries a blend pixel's column, green its row counted from the bottom.
    void LoadNumberedBlend(int32_t width, int32_t height)
    {
        LoadBlend(width, height, [height](int32_t x, int32_t y) { return uint32_t(x) | uint32_t(height - 1 - y) << 8; });
    }

    // The blend picture's column and row that landed on picture pixel (x, y).
    std::pair<int, int> SourceOf(int32_t x, int32_t y) const
    {
        return {State.ImagePixels(x, y).Red, State.ImagePixels(x, y).Green};
    }
};
