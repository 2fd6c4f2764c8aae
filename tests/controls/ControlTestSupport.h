// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Painting a control on its own onto a fresh image, and reading its pixels
// back as colours, for the pixel checks of the controls' tests.

#include "platform/TCanvas.h"
#include "platform/TGraphicControl.h"

#include <QImage>

inline QImage PaintAlone(TGraphicControl& control, TColor background = clFuchsia)
{
    QImage image(control.Width(), control.Height(), QImage::Format_RGB32);
    image.fill(ColorToQRgb(background));
    TCanvas canvas(&image);
    control.Paint(canvas);
    return image;
}

inline TColor ColourAt(const QImage& image, int x, int y) { return QRgbToColor(image.pixel(x, y)); }

inline int CountColour(const QImage& image, TColor colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += ColourAt(image, x, y) == colour ? 1 : 0;
    return count;
}

// The bounding rectangle of the pixels that differ from Background.
inline QRect InkBounds(const QImage& image, const QRect& area, TColor background)
{
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (ColourAt(image, x, y) != background)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}
