// SPDX-License-Identifier: GPL-3.0-or-later
#include "activities/mould_puzzle/TMouldCutter.h"

#include "sprites/TKVFloodFill.h"
#include "sprites/TKVSpriteBitmap.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr TColor White = TColor(0xFFFFFF);

// The brightening can push a channel past either end, so 309.7 becomes 255 and -3 becomes 0.
int RoundChannel(double value) { return std::clamp(int(std::nearbyint(value)), 0, 255); }

}

// Lines, the flood fill and Cut compare with LineColor exactly, so near-black pixels would leave
// gaps in the lines. Clean a mould before handing it to the cutter.
void TMouldCutter::CleanMould(TKVSpriteBitmap& mould, std::optional<TColor> extra)
{
    mould.ReplaceColor(NearBlack, LineColor);
    if (extra)
        mould.ReplaceColor(*extra, LineColor);
}

// Converts to luma and two colour differences, raises only the luma by a fifth and converts back,
// so the hue stays about the same. Grey 128 gives y = 125.95 * 1.2 = 151.14 with u and v at 128,
// and so 1.164 * 135.14, rounded to 157. The line colour and white are returned unchanged; pure
// black put through the formula would come out as 4, 4, 4.
TColor TMouldCutter::Brighten(TColor color)
{
    const uint32_t value = uint32_t(color) & 0xFFFFFFu;
    if (value == uint32_t(LineColor) || value == uint32_t(White))
        return TColor(value);
    // TColor keeps red in the low byte.
    const double r = value & 0xFF;
    const double g = (value >> 8) & 0xFF;
    const double b = (value >> 16) & 0xFF;
    const double y = (0.257 * r + 0.504 * g + 0.098 * b + 16) * 1.2;
    const double u = -0.148 * r - 0.291 * g + 0.439 * b + 128;
    const double v = 0.439 * r - 0.368 * g - 0.071 * b + 128;
    // nearbyint rounds halves to the even neighbour in the default mode.
    const int red = RoundChannel(1.164 * (y - 16) + 1.596 * (v - 128));
    const int green = RoundChannel(1.164 * (y - 16) - 0.813 * (v - 128) - 0.391 * (u - 128));
    const int blue = RoundChannel(1.164 * (y - 16) + 2.018 * (u - 128));
    return TColor(uint32_t(red) | uint32_t(green) << 8 | uint32_t(blue) << 16);
}

std::unique_ptr<TKVSpriteBitmap> TMouldCutter::Lines(const TKVSpriteBitmap& mould, TColor colour)
{
    auto lines = std::make_unique<TKVSpriteBitmap>(TKVRect(0, 0, mould.Width(), mould.Height()), clTransparentPixel);
    const uint32_t black = TKVSpriteBitmap::ColorToPixel(LineColor);
    const uint32_t pixel = TKVSpriteBitmap::ColorToPixel(colour);
    for (int y = 0; y < mould.Height(); ++y) {
        const uint32_t* from = mould.ScanLine(y);
        uint32_t* to = lines->ScanLine(y);
        for (int x = 0; x < mould.Width(); ++x)
            if (from[x] == black)
                to[x] = pixel;
    }
    return lines;
}

TMouldCutter::TMouldCutter(const TKVSpriteBitmap& mould, const TPuzzleGeometry& geometry)
    : m_mould(mould)
    , m_geometry(geometry)
{
    // Each early return leaves m_valid false, perhaps with some regions already stored, so m_valid
    // and not the list tells whether the mould can be used.
    if (mould.Width() != TPuzzleGeometry::PictureWidth || mould.Height() != TPuzzleGeometry::PictureHeight)
        return;
    const int w = geometry.W();
    const int h = geometry.H();
    for (int cell = 1; cell <= geometry.Size(); ++cell) {
        const QPoint origin = geometry.CellOrigin(cell);
        // The fill starts at the middle of the cell and stops at the lines, so tabs and notches
        // follow the mould. The middle of each cell therefore has to be clear of lines.
        TFloodRegion region = TKVFloodFill::FindBorder(mould, origin.x() + w / 2, origin.y() + h / 2, LineColor);
        const QRect reach(origin - QPoint(Margin, Margin), QSize(w + 2 * Margin, h + 2 * Margin));
        // One pixel inside the margin is kept free for the outline.
        if (region.Empty() || !reach.adjusted(1, 1, -1, -1).contains(region.Bounds))
            return;
        m_regions.push_back(std::move(region));
    }
    m_valid = true;
}

std::unique_ptr<TKVSpriteBitmap> TMouldCutter::Cut(const TKVSpriteBitmap& picture, int cell) const
{
    const int w = m_geometry.W();
    const int h = m_geometry.H();
    auto piece = std::make_unique<TKVSpriteBitmap>(TKVRect(0, 0, w + 2 * Margin, h + 2 * Margin), clTransparentPixel);
    // An unusable mould or a cell number outside the range gives a fully transparent piece of the
    // normal size, not null.
    if (!m_valid || cell < 1 || cell > int(m_regions.size()))
        return piece;
    // Moves the cell's origin to (Margin, Margin) in the piece. With an origin of (60, 0), picture
    // pixel (65, 4) lands at (Margin + 5, Margin + 4).
    const QPoint shift = QPoint(Margin, Margin) - m_geometry.CellOrigin(cell);
    const uint32_t black = TKVSpriteBitmap::ColorToPixel(LineColor);
    auto lineAt = [&](int x, int y) {
        // Neighbours outside the mould count as no line, so a region touching the picture's edge
        // reads nothing beyond it.
        return x >= 0 && y >= 0 && x < m_mould.Width() && y < m_mould.Height() && m_mould.ScanLine(y)[x] == black;
    };
    for (const TFloodSpan& span : m_regions[size_t(cell - 1)].Spans) {
        const int y = span.Y;
        uint32_t* row = piece->ScanLine(y + shift.y());
        for (int x = span.Left; x < span.Right; ++x) {
            const TColor colour = picture.GetPixel(x, y);
            // Every line pixel around the cut becomes the piece's outline,
            // and a picture pixel beside the line becomes its lighter rim.
            bool rim = false;
            // These writes reach one pixel past the region without a bounds test; the
            // constructor's check on the region's bounds is what keeps them inside the piece.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if ((dx != 0 || dy != 0) && lineAt(x + dx, y + dy)) {
                        rim = true;
                        piece->ScanLine(y + shift.y() + dy)[x + shift.x() + dx] = black;
                    }
            // The region holds no line pixels, so colours and outline land on different pixels and
            // neither overwrites the other.
            row[x + shift.x()] = TKVSpriteBitmap::ColorToPixel(rim ? Brighten(colour) : colour);
        }
    }
    return piece;
}
