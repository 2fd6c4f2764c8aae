// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The shape of one puzzle: how many columns and rows the picture is cut into,
// the size of a piece's cell, and where each cell lies. Cells are numbered
// from 1, left to right and then top to bottom: cell k is column
// c = 1..Cols and row r = 0..Rows-1 with k = c + r x Cols.

#include <QPoint>
#include <QRect>
#include <array>

class TKVRandom;

struct TPuzzleGeometry {
    static constexpr int PictureWidth = 300;
    static constexpr int PictureHeight = 280;
    static constexpr int MaxPieces = 25;
    // The four sizes the teacher can allow: 3x4, 4x4, 4x5 and 5x5 (columns x rows).
    static constexpr int SizeOptionCount = 4;
    using TSizeOptions = std::array<bool, SizeOptionCount>;

    int Option = 1;
    int Cols = 3;
    int Rows = 4;

    // The geometry of size option 1..4; anything else gives the smallest.
    static TPuzzleGeometry ForOption(int option);
    // Draws one of the allowed sizes with equal chances. With none allowed
    // the smallest is used, so a damaged option set never stops the program.
    static int DrawOption(const TSizeOptions& allowed, TKVRandom& random);

    int W() const { return PictureWidth / Cols; }
    int H() const { return PictureHeight / Rows; }
    int Size() const { return Cols * Rows; }
    int Column(int cell) const { return (cell - 1) % Cols + 1; }
    int Row(int cell) const { return (cell - 1) / Cols; }
    // The cell's top-left corner in picture coordinates.
    QPoint CellOrigin(int cell) const { return { (Column(cell) - 1) * W(), Row(cell) * H() }; }
    // The part of the picture a rectangular piece shows: its cell and one
    // more pixel to the right and below, so neighbours share their border line.
    QRect CutRect(int cell) const { return { CellOrigin(cell), QSize(W() + 1, H() + 1) }; }
    // The top-left corner of a grid cell's snap point in a frame whose
    // picture starts at Origin. A 75-pixel column leaves 300 - 4 x 75 = 0
    // pixels but its grid lines sit one pixel further in, so the 4-column
    // grids start one pixel later.
    QPoint GridPlace(QPoint origin, int cell) const { return origin + QPoint(Cols == 4 ? 1 : 0, 0) + CellOrigin(cell); }
};
