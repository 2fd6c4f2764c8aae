// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An axis-aligned rectangle with exclusive right and bottom edges, the unit of
// clipping and dirty-area bookkeeping in the sprite engine. An invalid (empty)
// rectangle stands for "no area" in every union and intersection.

#include <QRect>
#include <cstdint>

class TKVRect {
public:
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    TKVRect() = default;
    TKVRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
        : Left(left)
        , Top(top)
        , Right(right)
        , Bottom(bottom)
    {
    }
    // Qt rectangles keep an inclusive right edge; this takes its covered area.
    static TKVRect FromQRect(const QRect& rect);
    QRect ToQRect() const;

    bool IsValid() const { return Left < Right && Top < Bottom; }
    void Clear() { *this = TKVRect(); }
    void Assign(const TKVRect& rect) { *this = rect; }
    void SetRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
    {
        *this = TKVRect(left, top, right, bottom);
    }

    int32_t Width() const;
    int32_t Height() const;
    void SetWidth(int32_t width);
    void SetHeight(int32_t height);

    // Rectangles that only share an edge count as intersecting.
    bool Intersects(const TKVRect& rect) const;
    bool Intersect(const TKVRect& rect);
    bool Union(const TKVRect& rect);
    bool Contains(int32_t x, int32_t y) const;

    void Offset(int32_t dx, int32_t dy);
    void MoveTo(int32_t x, int32_t y);
    // Reflects the rectangle about the vertical axis x = 0.
    void MirrorX();

    // The bounding box of the rectangle's corners rotated by the angle, and
    // where that box's top-left lies relative to the rotated top-left corner.
    TKVRect RotatedBounds(double radians, int32_t& offsetX, int32_t& offsetY) const;
    TKVRect RotatedBoundsDegrees(double degrees, int32_t& offsetX, int32_t& offsetY) const;

    bool operator==(const TKVRect&) const = default;
};

// Degrees to radians with the engine's fixed constant.
constexpr double KVDegreesToRadians = 0.017453292519943295769;
