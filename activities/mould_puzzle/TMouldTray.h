// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the pieces of the mould puzzle wait before the child takes them: the
// places of a tray to the right of the picture and below it, one table per
// puzzle size. Each place keeps any piece of its size whole on the form,
// knobs included, clear of the board, the buttons, the indicator and the
// logo; and no piece there ever covers the picture of a piece on another
// place (only two facing knobs may touch, and at 3x4 nothing touches).

#include "activities/puzzle/TPuzzleGeometry.h"

#include <QPoint>

class TMouldTray {
public:
    // The top-left corner of tray place N (1..Size) of a puzzle; each place
    // is W x H and the pieces are centred on it.
    static QPoint Place(const TPuzzleGeometry& geometry, int n);
};
