// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/puzzle/TPuzzleCutter.h"

#include "sprites/TKVPixelSpans.h"
#include "sprites/TKVSpriteBitmap.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr TColor White = TColor(0xFFFFFF);

}

std::unique_ptr<TKVSpriteBitmap> TPuzzleCutter::CutRect(const TKVSpriteBitmap& picture, const QRect& rect)
{
    auto piece = std::make_unique<TKVSpriteBitmap>(TKVRect(0, 0, rect.width(), rect.height()), White);
    TKVRect inside = TKVRect::FromQRect(rect);
    if (!picture.Empty() && inside.Intersect(picture.BoundsRect()))
        for (int y = inside.Top; y < inside.Bottom; ++y)
            KVPixelSpans::Copy(piece->ScanLine(y - rect.top()) + (inside.Left - rect.left()),
                picture.ScanLine(y) + inside.Left, size_t(inside.Width()), 0);
    Outline(*piece, LineColor);
    return piece;
}

std::optional<TColor> TPuzzleCutter::UniformColor(const TKVSpriteBitmap& piece)
{
    // A 3 x 3 piece is the smallest with an inside: the single pixel at (1, 1).
    if (piece.Width() < 3 || piece.Height() < 3)
        return std::nullopt;
    const uint32_t first = piece.ScanLine(1)[1];
    for (int y = 1; y < piece.Height() - 1; ++y) {
        const uint32_t* row = piece.ScanLine(y);
        if (std::any_of(row + 1, row + piece.Width() - 1, [first](uint32_t pixel) { return pixel != first; }))
            return std::nullopt;
    }
    return piece.GetPixel(1, 1);
}

void TPuzzleCutter::Outline(TKVSpriteBitmap& bitmap, TColor color)
{
    bitmap.FrameRect(bitmap.BoundsRect(), TKVSpriteBitmap::ColorToPixel(color));
}

std::unique_ptr<TKVSpriteBitmap> TPuzzleCutter::Resized(const TKVSpriteBitmap& picture, int width, int height)
{
    auto copy = std::make_unique<TKVSpriteBitmap>(TKVRect(0, 0, width, height), White);
    const int columns = std::min(width, picture.Width());
    for (int y = 0; y < std::min(height, picture.Height()); ++y)
        std::memcpy(copy->ScanLine(y), picture.ScanLine(y), size_t(columns) * sizeof(uint32_t));
    return copy;
}
