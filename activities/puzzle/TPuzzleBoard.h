// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pieces of a puzzle activity and the snap points they lie on. The
// pieces are copies of a master sprite numbered 1..25 by their tag; the snap
// points are numbered 1..N by theirs. The board moves pieces between points,
// knows which piece lies where, and decides whether a piece is right for a
// cell: its own cell, or any cell of a uniform piece of the same colour, so
// that two plain white pieces may change places.

#include "platform/TColor.h"

#include <QPoint>
#include <QRect>
#include <array>
#include <optional>
#include <vector>

class TKVSnapManager;
class TKVSnapPoint;
class TKVSprite;
class TKVSpriteForm;

class TPuzzleBoard {
public:
    static constexpr int PieceCount = 25;
    // Where unused pieces and snap points wait, off the visible area.
    static constexpr QPoint ParkingPlace = QPoint(900, 10);
    static constexpr int ParkedPointSide = 10;

    // Makes the 25 pieces from Master on its surface and PointCount snap
    // points of the form on Manager, all parked. The form owns them all.
    TPuzzleBoard(TKVSpriteForm& form, TKVSprite& master, TKVSnapManager& manager, int pointCount);

    TKVSprite* Piece(int number) const;
    const std::vector<TKVSprite*>& Pieces() const { return m_pieces; }
    TKVSnapPoint* Point(int number) const;
    int PointCount() const { return int(m_points.size()); }

    // The piece on a snap point, or nullptr.
    TKVSprite* PieceOn(int point) const;
    // The snap point holding the piece, 0 when none does.
    int PointOf(const TKVSprite* piece) const;
    // Puts the piece on a snap point, which places it.
    void Put(int point, TKVSprite* piece);
    // Moves the piece of point From onto point To; From is emptied.
    void Move(int from, int to);
    // Exchanges the pieces of two points (either may be empty).
    void Exchange(int a, int b);
    // Every snap point lets go of its piece; the pieces stay where they are.
    void EmptyPoints();
    // Places a snap point and lets it take part.
    void PlacePoint(int number, const QRect& area);
    // Parks a snap point off the visible area; a parked point takes no part,
    // so no piece can be left outside the puzzle.
    void ParkPoint(int number);
    void ParkPiece(TKVSprite* piece);

    // The colour of a uniform piece, or nothing.
    void ClearUniform() { m_uniform.fill(std::nullopt); }
    void SetUniform(int piece, std::optional<TColor> color);
    std::optional<TColor> Uniform(int piece) const;
    // Whether the piece is right for a cell (1-based, within its grid).
    bool RightFor(const TKVSprite* piece, int cell) const;
    // Whether every cell 1..Size of the grid whose cell 1 is snap point
    // First holds a piece that is right for it.
    bool GridSolved(int first, int size) const;

private:
    std::vector<TKVSprite*> m_pieces;
    std::vector<TKVSnapPoint*> m_points;
    std::array<std::optional<TColor>, PieceCount + 1> m_uniform {};
};
