// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/sliding_puzzle/TSlidePath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Divides the way into equal fractions and works each point out from the start, so rounding errors
// do not add up from step to step.
std::vector<QPoint> TSlidePath::Points(QPoint from, QPoint to)
{
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    const int length = std::abs(dy) >= std::abs(dx) ? dy : dx;
    if (length == 0)
        return {};
    // A way of 100 pixels takes 20 steps of 5; one of 8 pixels takes 8 steps of 1.
    const int steps = std::min(std::abs(length), MaxSteps);
    std::vector<QPoint> points;
    points.reserve(size_t(steps));
    for (int step = 1; step <= steps; ++step) {
        // nearbyint rounds in the default mode, halves to even.
        const double x = from.x() + double(dx) * step / steps;
        const double y = from.y() + double(dy) * step / steps;
        points.emplace_back(int(std::nearbyint(x)), int(std::nearbyint(y)));
    }
    return points;
}
