// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/puzzle/TPuzzleGeometry.h"

#include "data/TKVRandom.h"

#include <vector>

TPuzzleGeometry TPuzzleGeometry::ForOption(int option)
{
    switch (option) {
    case 2:
        return { 2, 4, 4 };
    case 3:
        return { 3, 4, 5 };
    case 4:
        return { 4, 5, 5 };
    default:
        return { 1, 3, 4 };
    }
}

int TPuzzleGeometry::DrawOption(const TSizeOptions& allowed, TKVRandom& random)
{
    // Drawing among the allowed sizes only gives each the same chance as
    // drawing 1..4 until an allowed one comes up, and it always ends.
    std::vector<int> options;
    for (int option = 1; option <= SizeOptionCount; ++option)
        if (allowed[size_t(option - 1)])
            options.push_back(option);
    if (options.empty())
        return 1;
    return options[size_t(random.Below(int(options.size())))];
}
