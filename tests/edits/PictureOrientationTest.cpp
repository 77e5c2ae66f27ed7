// Photographs turned upright by their orientation tag, for each of the eight values.
#include "edits/PictureOrientation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Rows from the top, one letter a pixel.
Picture Letters(const std::vector<std::string>& rows)
{
    Picture p;
    p.Columns = static_cast<int32_t>(rows[0].size());
    p.Rows = static_cast<int32_t>(rows.size());
    for (const std::string& row : rows)
        for (const char c : row) p.Colors.push_back(static_cast<uint32_t>(c));
    return p;
}

std::vector<std::string> RowsOf(const Picture& p)
{
    std::vector<std::string> rows;
    for (int32_t y = 0; y < p.Rows; ++y) {
        std::string row;
        for (int32_t x = 0; x < p.Columns; ++x) row += static_cast<char>(p.PixelAt(x, y));
        rows.push_back(row);
    }
    return rows;
}

TEST(Orientation, EachTagTurnsTheStoredPixelsUpright)
{
    // What a camera stores for the upright picture {"abc", "def"} under each tag.
    const std::vector<std::vector<std::string>> stored = {
        {"abc", "def"},        // 1
        {"cba", "fed"},        // 2 mirrored
        {"fed", "cba"},        // 3 half turn
        {"def", "abc"},        // 4 flipped
        {"ad", "be", "cf"},    // 5 transposed
        {"cf", "be", "ad"},    // 6 shown turned a quarter clockwise
        {"fc", "eb", "da"},    // 7 transverse
        {"da", "eb", "fc"},    // 8 shown turned a quarter anticlockwise
    };
    for (int tag = 1; tag <= 8; ++tag) {
        Picture p = Letters(stored[static_cast<size_t>(tag - 1)]);
        UprightPicture(p, tag);
        EXPECT_EQ(RowsOf(p), std::vector<std::string>({"abc", "def"})) << "tag " << tag;
    }
}

// A bottom-up grid of the picture's pixels (their letters in the red channel).
PixelGrid GridOf(const Picture& p)
{
    PixelGrid grid;
    EXPECT_TRUE(grid.Allocate(0, p.Columns - 1, 0, p.Rows - 1));
    for (int32_t y = 0; y < p.Rows; ++y)
        for (int32_t x = 0; x < p.Columns; ++x)
            grid(x, p.Rows - 1 - y) = ColorQuad{0, 0, static_cast<uint8_t>(p.PixelAt(x, y)), 255};
    return grid;
}

TEST(Orientation, AGridTurnsAsThePictureDoes)
{
    const std::vector<std::vector<std::string>> stored = {{"abc", "def"}, {"ab", "cd", "ef"}, {"abcd"}, {"a", "b"}};
    for (const auto& rows : stored)
        for (int tag = 0; tag <= 9; ++tag) {
            Picture picture = Letters(rows);
            PixelGrid grid = GridOf(picture);
            UprightPicture(picture, tag);
            ASSERT_TRUE(UprightGrid(grid, tag));
            const PixelGrid expected = GridOf(picture);
            ASSERT_EQ(grid.Columns, expected.Columns) << "tag " << tag;
            ASSERT_EQ(grid.Rows, expected.Rows) << "tag " << tag;
            for (size_t i = 0; i < grid.Size(); ++i) EXPECT_EQ(grid.Data()[i].Red, expected.Data()[i].Red) << "tag " << tag;
        }
}

TEST(Orientation, UnknownTagsLeaveThePictureAsItIs)
{
    for (const int tag : {0, 9, -1, 1000}) {
        Picture p = Letters({"ab", "cd", "ef"});
        UprightPicture(p, tag);
        EXPECT_EQ(RowsOf(p), std::vector<std::string>({"ab", "cd", "ef"}));
    }
}

}  // namespace
