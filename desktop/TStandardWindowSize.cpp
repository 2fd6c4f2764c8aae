// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/TStandardWindowSize.h"

#include <algorithm>

// Works out the client size and place of a window from plain sizes, keeping no state. Choose takes
// a stored size that passes Fits and otherwise falls back to Largest; Centred turns a client size
// into a screen rectangle.
QSize TStandardWindowSize::Largest(QSize surface, QSize available, QMargins frame)
{
    // An empty surface would divide by zero below.
    if (surface.isEmpty())
        return surface;
    // Height alone gives up room to the frame: 1280 x 1000 free with 30 + 8 of frame leaves 962,
    // so a 640 x 480 surface gets min(2, 2) = 2.
    const int height = available.height() - frame.top() - frame.bottom();
    // A screen smaller than the surface still gets it whole; the window
    // system or the user may shrink it, the presentation copes.
    const int factor = std::max(1, std::min(available.width() / surface.width(), height / surface.height()));
    return surface * factor;
}

bool TStandardWindowSize::Fits(QSize client, QSize available, QMargins frame)
{
    return client.width() <= available.width() && client.height() + frame.top() + frame.bottom() <= available.height();
}

QSize TStandardWindowSize::Choose(QSize stored, QSize surface, QSize available, QMargins frame)
{
    if (!stored.isEmpty() && Fits(stored, available, frame))
        return stored;
    return Largest(surface, available, frame);
}

QRect TStandardWindowSize::Centred(QSize client, const QRect& available, QMargins frame)
{
    const int outerWidth = client.width() + frame.left() + frame.right();
    const int outerHeight = client.height() + frame.top() + frame.bottom();
    // The outer window is centred, then left and top step in to the client: 1280 free, client 640,
    // borders 2 + 2 give (1280 - 644) / 2 + 2 = 320.
    return QRect(available.x() + (available.width() - outerWidth) / 2 + frame.left(),
        available.y() + (available.height() - outerHeight) / 2 + frame.top(), client.width(), client.height());
}
