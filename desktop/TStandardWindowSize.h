// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The size of the program's window in the standard (framed) screen mode: the
// 640 x 480 surface enlarged by the largest whole factor whose window fits
// the screen's free area, or the size the user gave it last time while that
// still fits. The title bar and the bottom edge of the frame must fit; the
// side borders, a pixel or two, may lie beyond the screen's edges, or a
// screen exactly twice the surface wide (1280) could never show it twice.

#include <QMargins>
#include <QRect>
#include <QSize>

class TStandardWindowSize {
public:
    // The client size at the largest whole factor that fits (at least 1).
    static QSize Largest(QSize surface, QSize available, QMargins frame);
    // Whether a client size with its frame fits in the free area.
    static bool Fits(QSize client, QSize available, QMargins frame);
    // The stored size when it is valid and fits, otherwise Largest.
    static QSize Choose(QSize stored, QSize surface, QSize available, QMargins frame);
    // The client rectangle that centres the framed window in the free area.
    static QRect Centred(QSize client, const QRect& available, QMargins frame);
};
