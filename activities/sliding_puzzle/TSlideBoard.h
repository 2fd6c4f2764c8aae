// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which tile lies in which cell of a sliding puzzle, and the moves the rules
// allow. Cells and tiles are numbered from 1, cell k being column c (1-based)
// of row r (0-based) with k = c + r x Cols; one cell is empty. The board knows
// nothing of sprites: the form moves the tiles after the board has decided.

#include <vector>

class TKVRandom;

class TSlideBoard {
public:
    // The direction a tile slides in; the numbers are the arrow's frames.
    enum TDirection { sdNone = -1, sdUp = 0, sdRight = 1, sdDown = 2, sdLeft = 3 };
    struct TMove {
        int From = 0;
        int To = 0;
        bool operator==(const TMove&) const = default;
    };

    // A solved board without an empty cell: cell k holds tile k.
    TSlideBoard(int cols, int rows);

    int Cols() const { return m_cols; }
    int Rows() const { return m_rows; }
    int Size() const { return m_cols * m_rows; }
    // The tile in Cell, 0 when the cell is empty or not on the board.
    int TileAt(int cell) const;
    // The cell holding Tile, 0 when no cell does.
    int CellOf(int tile) const;
    // The empty cell, 0 while every cell holds a tile.
    int EmptyCell() const { return m_emptyCell; }
    bool Contains(int cell) const { return cell >= 1 && cell <= Size(); }

    // Takes the tile out of Cell, which becomes the empty cell.
    void TakeOut(int cell);
    // Puts Tile into the empty cell; no cell is empty afterwards.
    void FillEmpty(int tile);

    // The direction in which the tile of Cell may slide into the empty cell:
    // only a neighbour in the same row or column may, never across the end
    // of a row.
    TDirection DirectionFor(int cell) const;
    // The cell next to Cell in Direction (not checked against the board).
    int NeighbourCell(int cell, TDirection direction) const;
    // Moves the tile of Cell into the empty cell, whatever the distance;
    // Cell becomes the empty cell. Nothing happens for an empty cell.
    TMove MoveToEmpty(int cell);
    // One shuffle step: Choice (0..3) names the side the empty cell takes its
    // tile from (0 below, 1 left, 2 above, 3 right); nothing moves when the
    // empty cell lies on that edge. The move made, or From = 0.
    TMove RandomSlide(int choice);
    // Exchanges the tiles of two cells when both hold one; true when they did.
    bool Exchange(int a, int b);
    // Cells that hold their own tile.
    int HomeCount() const;

private:
    int m_cols;
    int m_rows;
    int m_emptyCell = 0;
    // Index 0 unused: m_cells[k] is the tile of cell k.
    std::vector<int> m_cells;
};
