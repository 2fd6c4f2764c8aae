// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/sliding_puzzle/TSlideBoard.h"

#include <algorithm>
#include <utility>

// Keeps the tile numbers in one array indexed by cell and the place of the gap in a separate
// number; the methods that open, shift or close the gap update both together. The board starts
// solved and full: TakeOut opens the one gap that slides need, MoveToEmpty and RandomSlide move it
// about, and FillEmpty closes it. A slide without a gap, or from a cell off the board, changes
// nothing and returns a move with From = 0.
TSlideBoard::TSlideBoard(int cols, int rows)
    : m_cols(std::max(cols, 1))
    , m_rows(std::max(rows, 1))
    , m_cells(size_t(m_cols * m_rows + 1))
{
    for (int cell = 1; cell <= Size(); ++cell)
        m_cells[size_t(cell)] = cell;
}

int TSlideBoard::TileAt(int cell) const { return Contains(cell) ? m_cells[size_t(cell)] : 0; }

int TSlideBoard::CellOf(int tile) const
{
    // 0 marks the empty cell in the array, so a search for it would find the gap instead of a
    // tile.
    if (tile <= 0)
        return 0;
    const auto found = std::find(m_cells.begin() + 1, m_cells.end(), tile);
    return found == m_cells.end() ? 0 : int(found - m_cells.begin());
}

void TSlideBoard::TakeOut(int cell)
{
    // A second gap is refused, since m_emptyCell can name only one.
    if (!Contains(cell) || m_emptyCell != 0)
        return;
    m_cells[size_t(cell)] = 0;
    m_emptyCell = cell;
}

void TSlideBoard::FillEmpty(int tile)
{
    if (m_emptyCell == 0)
        return;
    m_cells[size_t(m_emptyCell)] = tile;
    m_emptyCell = 0;
}

TSlideBoard::TDirection TSlideBoard::DirectionFor(int cell) const
{
    if (!Contains(cell) || m_emptyCell == 0 || cell == m_emptyCell)
        return sdNone;
    // Cell numbers run on from row to row, so a difference of 1 is not enough: with 3 columns,
    // cells 3 and 4 are consecutive but lie in different rows, and rightColumn rules that slide
    // out.
    const bool rightColumn = cell % m_cols == 0;
    const bool leftColumn = (cell - 1) % m_cols == 0;
    if (m_emptyCell == cell + 1 && !rightColumn)
        return sdRight;
    if (m_emptyCell - cell == m_cols)
        return sdDown;
    if (cell == m_emptyCell + 1 && !leftColumn)
        return sdLeft;
    if (cell == m_emptyCell + m_cols)
        return sdUp;
    return sdNone;
}

int TSlideBoard::NeighbourCell(int cell, TDirection direction) const
{
    switch (direction) {
    case sdUp:
        return cell - m_cols;
    case sdRight:
        return cell + 1;
    case sdDown:
        return cell + m_cols;
    case sdLeft:
        return cell - 1;
    default:
        return cell;
    }
}

TSlideBoard::TMove TSlideBoard::MoveToEmpty(int cell)
{
    if (m_emptyCell == 0 || TileAt(cell) == 0)
        return {};
    const TMove move { cell, m_emptyCell };
    std::swap(m_cells[size_t(cell)], m_cells[size_t(m_emptyCell)]);
    m_emptyCell = cell;
    return move;
}

TSlideBoard::TMove TSlideBoard::RandomSlide(int choice)
{
    if (m_emptyCell == 0)
        return {};
    const int column = (m_emptyCell - 1) % m_cols;
    int from = 0;
    switch (choice) {
    case 0:
        // On a 3 x 4 board, cell 9 still has a cell below it (9 <= 12 - 3), while cell 10 starts
        // the last row.
        from = m_emptyCell <= Size() - m_cols ? m_emptyCell + m_cols : 0;
        break;
    case 1:
        from = column != 0 ? m_emptyCell - 1 : 0;
        break;
    case 2:
        from = m_emptyCell > m_cols ? m_emptyCell - m_cols : 0;
        break;
    case 3:
        from = column != m_cols - 1 ? m_emptyCell + 1 : 0;
        break;
    default:
        break;
    }
    return from != 0 ? MoveToEmpty(from) : TMove {};
}

bool TSlideBoard::Exchange(int a, int b)
{
    if (TileAt(a) == 0 || TileAt(b) == 0)
        return false;
    std::swap(m_cells[size_t(a)], m_cells[size_t(b)]);
    return true;
}

int TSlideBoard::HomeCount() const
{
    int home = 0;
    for (int cell = 1; cell <= Size(); ++cell)
        home += m_cells[size_t(cell)] == cell ? 1 : 0;
    return home;
}
