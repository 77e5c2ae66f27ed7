#pragma once
#include "state/DocumentCommands.h"
#include "support/FakeShell.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace tooltests {

// A document of 800 x 600 pixels on the fake 800 x 600 canvas at zoom 1: it fills the
// canvas, so canvas (x, y) lies over image pixel (x, 599 - y).
struct DocumentFixture : ShellFixture {
    static constexpr int32_t Width = 799;
    static constexpr int32_t Height = 599;

    DocumentFixture()
    {
        State.ImageLoaded = true;
        EXPECT_TRUE(CreateDocument(State, Width, Height));
    }

    // Puts the mouse over image pixel (c, g).
    void MouseOver(int32_t c, int32_t g) { State.MousePos = IntPoint{c, Height - g}; }

    // Pixels whose colour or alpha differs from a reference grid, with their bounds.
    struct Changes {
        int64_t Count = 0;
        int32_t Left = INT32_MAX, Right = INT32_MIN, Bottom = INT32_MAX, Top = INT32_MIN;
    };
    Changes ChangesSince(const PixelGrid& before) const
    {
        Changes changes;
        for (int32_t y = 0; y <= Height; ++y)
            for (int32_t x = 0; x <= Width; ++x)
                if (!(State.ImagePixels(x, y) == before(x, y))) {
                    ++changes.Count;
                    changes.Left = std::min(changes.Left, x);
                    changes.Right = std::max(changes.Right, x);
                    changes.Bottom = std::min(changes.Bottom, y);
                    changes.Top = std::max(changes.Top, y);
                }
        return changes;
    }
};

// A picture of one colour (0x00BBGGRR), as the point reader gives it.
inline Picture PlainPicture(int32_t width, int32_t height, uint32_t color)
{
    Picture picture;
    picture.Columns = width;
    picture.Rows = height;
    picture.Colors.assign(static_cast<size_t>(width) * height, color);
    return picture;
}

}  // namespace tooltests
