// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's icon, drawn once as a picture in its own bold style and
// rendered at each size the desktop asks for: the window's icon at run time,
// the installed PNG files at build time.

#include <QIcon>
#include <QImage>
#include <vector>

class TProgramIcon {
public:
    // The square sizes, in pixels, of the installed PNG icons.
    static const std::vector<int>& Sizes();
    // The icon drawn into a transparent square of that size; a null image
    // when the picture cannot be read.
    static QImage Render(int size);
    // The icon at every size of Sizes. Needs a QGuiApplication.
    static QIcon Make();
};
