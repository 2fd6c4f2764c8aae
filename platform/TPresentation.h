// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Maps a form's fixed logical surface (640 x 480 for the program's forms) onto
// the window that shows it: scaled by a whole factor where one fits, otherwise
// shrunk, always keeping the aspect and centred, the margin left to a
// background colour. Logical rectangles map to the device rectangles that
// cover them, and device points map back to the logical pixel under them.

#include <QPoint>
#include <QRect>
#include <QSize>

class TPresentation {
public:
    TPresentation() = default;
    TPresentation(QSize logical, QSize device);

    QSize Logical() const { return m_logical; }
    QSize Device() const { return m_device; }
    double Scale() const { return m_scale; }
    // Where the scaled surface lies in the window.
    QRect Target() const { return m_target; }

    QRect LogicalToDevice(const QRect& logical) const;
    QPoint LogicalToDevice(QPoint logical) const;
    // The logical pixel under a device point; points in the margin map
    // outside the surface (negative or beyond its size).
    QPoint DeviceToLogical(QPoint device) const;
    // The logical rectangle that a device rectangle shows (for repainting
    // what the window system asked to be redrawn).
    QRect DeviceToLogical(const QRect& device) const;

private:
    QSize m_logical;
    QSize m_device;
    double m_scale = 1.0;
    QRect m_target;
};
