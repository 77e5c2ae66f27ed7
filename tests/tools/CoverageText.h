#pragma once
#include "tools/CoverageMask.h"

#include <string>
#include <vector>

namespace tooltests {

// A mask as rows of text, the top row first: '#' wholly covered, '+' partly, '.' not.
inline std::vector<std::string> CoverageRows(const CoverageMask& mask)
{
    std::vector<std::string> rows;
    for (int32_t y = mask.Area.Top; y >= mask.Area.Bottom; --y) {
        std::string row;
        for (int32_t x = mask.Area.Left; x <= mask.Area.Right; ++x) {
            const uint8_t c = mask.At(x, y);
            row += c == 255 ? '#' : c ? '+' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace tooltests
