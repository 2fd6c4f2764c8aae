#pragma once

// Where the pieces of the mould puzzle wait before the child takes them: the
// places of a tray to the right of the picture and below it, laid out for
// each puzzle size so that the larger shaped pieces overlap little.

#include "activities/puzzle/TPuzzleGeometry.h"

#include <QPoint>

class TMouldTray {
public:
    // The top-left corner of tray place N (1..Size) of a puzzle; each place
    // is W x H and the pieces are centred on it.
    static QPoint Place(const TPuzzleGeometry& geometry, int n);
};
