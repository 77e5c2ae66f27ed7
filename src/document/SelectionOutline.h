#pragma once
#include <cstdint>
#include <functional>
#include <vector>

// A straight piece of the selection's outline along pixel edges, in picture coordinates
// (pixel (x, y) covers x..x+1 and y..y+1): level or upright, from (X0, Y0) to (X1, Y1).
struct OutlineEdge {
    int32_t X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    friend bool operator==(const OutlineEdge&, const OutlineEdge&) = default;
};

// The edges between pixels where the weights cross 0.5, over a block of columns x rows
// whose lower left pixel is (left, bottom), each edge as long as it runs; what lies beyond
// the block counts as left out. rowWeights(j) gives the weights of the block's row j.
std::vector<OutlineEdge> OutlineOfBlock(int32_t left, int32_t bottom, int32_t columns, int32_t rows,
                                        const std::function<const float*(int32_t row)>& rowWeights);
