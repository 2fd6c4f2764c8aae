// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/TKVRect.h"

#include "sprites/TKVChecked.h"

#include <algorithm>
#include <cmath>

// Adds the width instead of using right(), which in Qt is left + width - 1. With left 10 and width
// 5, right() is 14 but Right becomes 15.
TKVRect TKVRect::FromQRect(const QRect& rect)
{
    return TKVRect(
        rect.left(), rect.top(), KVChecked::Add(rect.left(), rect.width()), KVChecked::Add(rect.top(), rect.height()));
}

QRect TKVRect::ToQRect() const { return QRect(Left, Top, Width(), Height()); }

// The distance between two 32-bit edges can itself exceed 32 bits, as from -2000000000 to
// 2000000000, hence the checked subtraction.
int32_t TKVRect::Width() const { return KVChecked::Sub(Right, Left); }

int32_t TKVRect::Height() const { return KVChecked::Sub(Bottom, Top); }

void TKVRect::SetWidth(int32_t width) { Right = KVChecked::Add(Left, width); }

void TKVRect::SetHeight(int32_t height) { Bottom = KVChecked::Add(Top, height); }

bool TKVRect::Intersects(const TKVRect& rect) const
{
    // The >= lets touching edges count: 0 to 10 and 10 to 20 give 10 >= 10. Intersect on the same
    // pair leaves Left equal to Right, so it returns false where this returns true.
    return IsValid() && rect.IsValid() && std::min(Right, rect.Right) >= std::max(Left, rect.Left)
        && std::min(Bottom, rect.Bottom) >= std::max(Top, rect.Top);
}

bool TKVRect::Intersect(const TKVRect& rect)
{
    // An invalid argument is skipped and leaves this rectangle unchanged. Valid but separate ones
    // cross their edges: 0 to 10 with 20 to 30 gives Left 20 and Right 10, which IsValid rejects.
    if (rect.IsValid()) {
        Left = std::max(Left, rect.Left);
        Top = std::max(Top, rect.Top);
        Right = std::min(Right, rect.Right);
        Bottom = std::min(Bottom, rect.Bottom);
    }
    return IsValid();
}

bool TKVRect::Union(const TKVRect& rect)
{
    if (!rect.IsValid())
        return IsValid();
    // An empty rectangle must not enter the minimum and maximum, or a cleared one would stretch
    // the union to the origin.
    if (!IsValid()) {
        *this = rect;
        return true;
    }
    Left = std::min(Left, rect.Left);
    Top = std::min(Top, rect.Top);
    Right = std::max(Right, rect.Right);
    Bottom = std::max(Bottom, rect.Bottom);
    return true;
}

bool TKVRect::Contains(int32_t x, int32_t y) const
{
    return IsValid() && Left <= x && x < Right && Top <= y && y < Bottom;
}

void TKVRect::Offset(int32_t dx, int32_t dy)
{
    // Compute everything before assigning so that an overflow leaves the
    // rectangle as it was.
    const TKVRect moved(
        KVChecked::Add(Left, dx), KVChecked::Add(Top, dy), KVChecked::Add(Right, dx), KVChecked::Add(Bottom, dy));
    *this = moved;
}

// Shifts by the difference to the wanted corner, so the size is kept.
void TKVRect::MoveTo(int32_t x, int32_t y) { Offset(KVChecked::Sub(x, Left), KVChecked::Sub(y, Top)); }

void TKVRect::MirrorX()
{
    // Negating swaps the edges' order, so each side comes from the opposite one: 2 to 5 becomes -5
    // to -2. Both are computed before either is assigned.
    const int32_t left = KVChecked::Neg(Right);
    const int32_t right = KVChecked::Neg(Left);
    Left = left;
    Right = right;
}

TKVRect TKVRect::RotatedBounds(double radians, int32_t& offsetX, int32_t& offsetY) const
{
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    // The corner order matters: index 0 has to be the top-left, because the offsets below are
    // measured from it.
    const int32_t xs[4] = { Left, Left, Right, Right };
    const int32_t ys[4] = { Top, Bottom, Bottom, Top };
    int32_t rx[4];
    int32_t ry[4];
    for (int k = 0; k < 4; ++k) {
        // A quarter turn of a 4 by 2 rectangle at the origin (c = 0, s = 1) maps x to y and y to
        // -x. The box becomes 0, -4, 2, 0, with offsets 0 and -4.
        rx[k] = KVChecked::Round(xs[k] * c + ys[k] * s);
        ry[k] = KVChecked::Round(ys[k] * c - xs[k] * s);
    }
    const TKVRect result(*std::min_element(rx, rx + 4), *std::min_element(ry, ry + 4), *std::max_element(rx, rx + 4),
        *std::max_element(ry, ry + 4));
    offsetX = KVChecked::Sub(result.Left, rx[0]);
    offsetY = KVChecked::Sub(result.Top, ry[0]);
    return result;
}

TKVRect TKVRect::RotatedBoundsDegrees(double degrees, int32_t& offsetX, int32_t& offsetY) const
{
    return RotatedBounds(degrees * KVDegreesToRadians, offsetX, offsetY);
}
