// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The report on one page: its title (who and which days), the table per
// activity and the two charts, inside the printable area whichever way the
// page is turned. It draws on a page a thousand units wide, so its letters
// keep their size against the page on any printer.

#include "report/TReportFigures.h"

#include <QRect>
#include <QString>

class QPainter;
class QPrinter;

class TReportPrinter {
public:
    // The page's width in the units Paint draws in.
    static constexpr int PageUnits = 1000;

    // Draws the report into Area of Painter's device.
    static void Paint(QPainter& painter, const QRect& area, const QString& title, const QString& period,
        const TReportFigures& figures);
    // Prints the report as one page; false when the printer cannot be opened
    // (no printer, a file that cannot be written).
    static bool Print(QPrinter& printer, const QString& title, const QString& period, const TReportFigures& figures);
};
