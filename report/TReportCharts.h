// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The report's two charts, made the same way for the dialog and the printed
// page: exercises per day as bars, and the median time of a solved exercise
// day by day as a line. Both have the period's days along the bottom, so
// the two read against each other.

#include "report/TReportFigures.h"

class QChart;

class TReportCharts {
public:
    // New charts, their letters and lines Scale times their designed size;
    // the caller owns them.
    static QChart* ExercisesPerDay(const TReportFigures& figures, int scale = 1);
    static QChart* TimePerExercise(const TReportFigures& figures, int scale = 1);
};
