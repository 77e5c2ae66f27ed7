// Photographs turned upright by their orientation tag, for each of the eight values.
#include "app/PictureOrientation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Rows from the top, one letter a pixel.
Picture Letters(const std::vector<std::string>& rows)
{
    Picture p;
    p.Width = static_cast<int32_t>(rows[0].size());
    p.Height = static_cast<int32_t>(rows.size());
    for (const std::string& row : rows)
        for (const char c : row) p.Colors.push_back(static_cast<uint32_t>(c));
    return p;
}

std::vector<std::string> RowsOf(const Picture& p)
{
    std::vector<std::string> rows;
    for (int32_t y = 0; y < p.Height; ++y) {
        std::string row;
        for (int32_t x = 0; x < p.Width; ++x) row += static_cast<char>(p.PixelAt(x, y));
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

TEST(Orientation, UnknownTagsLeaveThePictureAsItIs)
{
    for (const int tag : {0, 9, -1, 1000}) {
        Picture p = Letters({"ab", "cd", "ef"});
        UprightPicture(p, tag);
        EXPECT_EQ(RowsOf(p), std::vector<std::string>({"ab", "cd", "ef"}));
    }
}

}  // namespace
