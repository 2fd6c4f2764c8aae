// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/spot_differences/TDifferenceChoice.h"

#include <algorithm>
#include <cstddef>

std::vector<int> TDifferenceChoice::SimilarInSize(const std::vector<int>& candidates, const std::vector<int64_t>& sizes)
{
    if (candidates.empty() || sizes.size() != candidates.size())
        return candidates;
    std::vector<int64_t> sorted = sizes;
    // The lower median, so that with two regions the smaller one decides
    // and a background beside one subject is left out.
    const auto middle = sorted.begin() + std::ptrdiff_t((sorted.size() - 1) / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    const int64_t median = *middle;
    std::vector<int> similar;
    for (size_t i = 0; i < candidates.size(); ++i)
        if (sizes[i] * SizeFactor >= median && sizes[i] <= median * SizeFactor)
            similar.push_back(candidates[i]);
    return similar;
}
