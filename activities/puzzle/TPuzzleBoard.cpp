// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/puzzle/TPuzzleBoard.h"

#include "sprites/TKVSnapManager.h"
#include "sprites/TKVSnapPoint.h"
#include "sprites/TKVSprite.h"
#include "sprites/TKVSpriteForm.h"

#include <algorithm>

TPuzzleBoard::TPuzzleBoard(TKVSpriteForm& form, TKVSprite& master, TKVSnapManager& manager, int pointCount)
{
    for (int number = 1; number <= PieceCount; ++number) {
        auto* piece = new TKVSprite(&master, 0, 0);
        piece->Tag = number;
        piece->MoveTo(ParkingPlace.x(), ParkingPlace.y());
        m_pieces.push_back(piece);
    }
    for (int number = 1; number <= pointCount; ++number) {
        auto* point = new TKVSnapPoint(&form);
        point->SetManager(&manager);
        point->SetTag(number);
        point->SetSnapAlignment(snapAlignManager);
        point->SetSnapStyle(snapStyleManager);
        m_points.push_back(point);
        // The point must already be in the vector, because ParkPoint looks it up by number.
        ParkPoint(number);
    }
}

TKVSprite* TPuzzleBoard::Piece(int number) const
{
    return number >= 1 && number <= int(m_pieces.size()) ? m_pieces[size_t(number - 1)] : nullptr;
}

TKVSnapPoint* TPuzzleBoard::Point(int number) const
{
    return number >= 1 && number <= int(m_points.size()) ? m_points[size_t(number - 1)] : nullptr;
}

TKVSprite* TPuzzleBoard::PieceOn(int point) const
{
    const TKVSnapPoint* snap = Point(point);
    return snap ? snap->Sprite() : nullptr;
}

int TPuzzleBoard::PointOf(const TKVSprite* piece) const
{
    if (!piece)
        return 0;
    const auto found
        = std::find_if(m_points.begin(), m_points.end(), [&](const TKVSnapPoint* p) { return p->Sprite() == piece; });
    return found == m_points.end() ? 0 : int(found - m_points.begin()) + 1;
}

void TPuzzleBoard::Put(int point, TKVSprite* piece)
{
    if (TKVSnapPoint* snap = Point(point))
        snap->SetSprite(piece);
}

void TPuzzleBoard::Move(int from, int to)
{
    // The piece is read before its point is emptied, or it would be lost. If From is empty, To
    // ends up empty as well.
    TKVSprite* piece = PieceOn(from);
    Put(from, nullptr);
    Put(to, piece);
}

void TPuzzleBoard::Exchange(int a, int b)
{
    // Both points let go before either is filled, so neither piece is ever held by two points at
    // once and PointOf stays unambiguous.
    TKVSprite* first = PieceOn(a);
    TKVSprite* second = PieceOn(b);
    Put(a, nullptr);
    Put(b, nullptr);
    Put(a, second);
    Put(b, first);
}

void TPuzzleBoard::EmptyPoints()
{
    for (TKVSnapPoint* point : m_points)
        point->SetSprite(nullptr);
}

void TPuzzleBoard::PlacePoint(int number, const QRect& area)
{
    if (TKVSnapPoint* point = Point(number)) {
        point->SetBounds(area.x(), area.y(), area.width(), area.height());
        point->SetEnabled(true);
    }
}

void TPuzzleBoard::ParkPoint(int number)
{
    if (TKVSnapPoint* point = Point(number)) {
        point->SetSprite(nullptr);
        point->SetBounds(ParkingPlace.x(), ParkingPlace.y(), ParkedPointSide, ParkedPointSide);
        point->SetEnabled(false);
    }
}

void TPuzzleBoard::ParkPiece(TKVSprite* piece)
{
    if (piece)
        piece->MoveTo(ParkingPlace.x(), ParkingPlace.y());
}

void TPuzzleBoard::SetUniform(int piece, std::optional<TColor> color)
{
    // Entry 0 of the array stays unused, so piece numbers index it directly.
    if (piece >= 1 && piece <= PieceCount)
        m_uniform[size_t(piece)] = color;
}

std::optional<TColor> TPuzzleBoard::Uniform(int piece) const
{
    return piece >= 1 && piece <= PieceCount ? m_uniform[size_t(piece)] : std::nullopt;
}

bool TPuzzleBoard::RightFor(const TKVSprite* piece, int cell) const
{
    if (!piece)
        return false;
    const int number = int(piece->Tag);
    if (number == cell)
        return true;
    const std::optional<TColor> own = Uniform(number);
    // Testing own first keeps two mixed pieces from matching, as both have no colour. If pieces 7
    // and 9 are both plain white, piece 7 is right on cell 9 too.
    return own && Uniform(cell) == own;
}

bool TPuzzleBoard::GridSolved(int first, int size) const
{
    // With First 26, cell 3 is looked up on point 28. An empty point fails the grid, since
    // RightFor refuses nullptr.
    for (int cell = 1; cell <= size; ++cell)
        if (!RightFor(PieceOn(first + cell - 1), cell))
            return false;
    return true;
}
