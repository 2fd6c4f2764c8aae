// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The points a tile passes when it slides from one place to another: a
// straight line in at most MaxSteps steps, the longer axis advancing evenly
// and the shorter one following the line. Points are rounded to whole pixels
// with halves going to the even neighbour, so a slide and its reverse pass
// the same pixels.

#include <QPoint>
#include <vector>

class TSlidePath {
public:
    static constexpr int MaxSteps = 20;
    // The pause after each step, long enough for the step to be seen.
    static constexpr int StepMilliseconds = 10;

    // The points after each step, the last one being To; none when the main
    // axis does not move.
    static std::vector<QPoint> Points(QPoint from, QPoint to);
};
