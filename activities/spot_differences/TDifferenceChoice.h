// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which regions of a picture may become differences. A child should find
// differences of like size in every exercise: neither the whole background
// beside a star nor a speck beside a body. So only regions within a factor of
// the median region size are offered, and never the largest region when it is
// far above that band (the background).

#include <cstdint>
#include <vector>

class TDifferenceChoice {
public:
    // A region may be this many times larger or smaller than the median.
    static constexpr int SizeFactor = 3;

    // The candidates (any numbers) whose Sizes (pixels, one per candidate)
    // lie within SizeFactor of the median size, in their order. Never empty
    // when Candidates is not: the median region always qualifies.
    static std::vector<int> SimilarInSize(const std::vector<int>& candidates, const std::vector<int64_t>& sizes);
};
