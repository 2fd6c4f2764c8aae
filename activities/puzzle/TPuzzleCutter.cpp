/*
 * Works on bitmaps row by row through ScanLine, copying 32-bit pixels directly. CutRect and
 * Resized both start from a white bitmap and copy only the part that overlaps the picture, so
 * whatever the picture doesn't cover stays white. CutRect then draws the outline over the edge
 * pixels, which is why UniformColor looks only at the inside.
 */
#include "activities/puzzle/TPuzzleCutter.h"

#include "sprites/TKVSpriteBitmap.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr TColor White = TColor(0xFFFFFF);

}

std::unique_ptr<TKVSpriteBitmap> TPuzzleCutter::CutRect(const TKVSpriteBitmap& picture, const QRect& rect)
{
    auto piece = std::make_unique<TKVSpriteBitmap>(TKVRect(0, 0, rect.width(), rect.height()), White);
    // Without the clipping, the copy would read outside the picture. A rectangle wholly outside
    // gives an empty intersection, whose bottom is above its top, so no row is copied.
    const QRect inside = rect.intersected(QRect(0, 0, picture.Width(), picture.Height()));
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        std::memcpy(piece->ScanLine(y - rect.top()) + (inside.left() - rect.left()),
            picture.ScanLine(y) + inside.left(), size_t(inside.width()) * sizeof(uint32_t));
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
    // An empty bitmap has no first or last row to write to.
    if (bitmap.Empty())
        return;
    const uint32_t pixel = TKVSpriteBitmap::ColorToPixel(color);
    const int right = bitmap.Width() - 1;
    const int bottom = bitmap.Height() - 1;
    std::fill_n(bitmap.ScanLine(0), bitmap.Width(), pixel);
    std::fill_n(bitmap.ScanLine(bottom), bitmap.Width(), pixel);
    for (int y = 0; y <= bottom; ++y) {
        bitmap.ScanLine(y)[0] = pixel;
        bitmap.ScanLine(y)[right] = pixel;
    }
}

std::unique_ptr<TKVSpriteBitmap> TPuzzleCutter::Resized(const TKVSpriteBitmap& picture, int width, int height)
{
    auto copy = std::make_unique<TKVSpriteBitmap>(TKVRect(0, 0, width, height), White);
    const int columns = std::min(width, picture.Width());
    for (int y = 0; y < std::min(height, picture.Height()); ++y)
        std::memcpy(copy->ScanLine(y), picture.ScanLine(y), size_t(columns) * sizeof(uint32_t));
    return copy;
}
