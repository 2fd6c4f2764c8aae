// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/TKVComposeTarget.h"

#include "platform/TBitmap.h"
#include "sprites/TKVChecked.h"
#include "sprites/TKVPaintedRows.h"
#include "sprites/TKVPixelSpans.h"
#include "sprites/TKVSpriteBitmap.h"

#include <QImage>
#include <algorithm>

// Draws pictures into a block of 32-bit pixels and fills whatever they leave uncovered with a
// background pixel. SetBackground only records that pixel; the first picture that reaches the view
// settles it, either by filling around itself and copying in one pass or, when it has to blend, by
// having the whole view filled beforehand. Later pictures go straight over what is there, and
// Finish fills the view if no picture did. Both draw methods clip first, then work row by row on
// the columns that may hold paint.
TKVComposeTarget::TKVComposeTarget(uint32_t* bits, ptrdiff_t stride, int32_t width, int32_t height, uint32_t alpha)
    : m_bits(bits)
    , m_stride(stride)
    , m_bounds(0, 0, width, height)
    , m_alpha(alpha)
{
}

TKVComposeTarget::TKVComposeTarget(TKVSpriteBitmap& bitmap)
    : TKVComposeTarget(bitmap.Pixels(), bitmap.Width(), bitmap.Width(), bitmap.Height(), 0)
{
}

// Has to come before the draws of a pass: set afterwards, the next opaque picture or Finish would
// fill over what they left.
void TKVComposeTarget::SetBackground(uint32_t pixel)
{
    m_background = pixel;
    m_backgroundPending = true;
}

void TKVComposeTarget::DrawBitmap(const TKVSpriteBitmap& bitmap, int32_t x, int32_t y, uint8_t opacity)
{
    const TKVRect& bounds = bitmap.BoundsRect();
    // The early returns leave the background pending, for a later picture or Finish to write.
    if (opacity == 0 || !m_bounds.IsValid() || !bounds.IsValid())
        return;
    // Most sprites of a layer lie away from a small dirty area; they are
    // passed over in wide arithmetic, before any checked step.
    if (int64_t(x) + bounds.Right <= m_bounds.Left || int64_t(x) + bounds.Left >= m_bounds.Right
        || int64_t(y) + bounds.Bottom <= m_bounds.Top || int64_t(y) + bounds.Top >= m_bounds.Bottom)
        return;
    TKVRect placed = bounds;
    placed.Offset(x, y);
    TKVRect clip = m_bounds;
    if (!placed.Intersects(clip) || !clip.Intersect(placed))
        return;
    // Turns the clip back into bitmap columns and rows. A bitmap 40 wide at x = -10 in a view 100
    // wide is clipped to 0..30, so sourceLeft is 10 and sourceRight 10 + 30 = 40.
    const int32_t sourceLeft = KVChecked::Sub(clip.Left, x);
    const int32_t sourceTop = KVChecked::Sub(clip.Top, y);
    // Only a draw at full opacity can stand in for the fill; a blend mixes with the pixels beneath
    // it, so the whole view must be filled first.
    const bool overBackground = m_backgroundPending && opacity == 255;
    if (overBackground)
        FillAround(clip);
    else
        Finish();
    m_backgroundPending = false;

    // Only the columns between a row's first and last opaque pixel are read:
    // a shaped piece leaves much of its bounds empty, and a dragged piece
    // is drawn with those of its neighbours over the whole changed area.
    const int32_t sourceRight = KVChecked::Add(sourceLeft, clip.Width());
    const uint32_t filled = m_background | m_alpha;
    const ptrdiff_t sourceStride = bitmap.Width();
    const uint32_t* source = bitmap.Pixels() + sourceTop * sourceStride;
    TKVPaintedRows& opaqueRows = bitmap.OpaqueRows();
    for (int32_t row = clip.Top; row < clip.Bottom; ++row, source += sourceStride) {
        const TKVPaintedRows::TSpan span = opaqueRows.Row(sourceTop + (row - clip.Top));
        // The clamps keep first <= last inside the clip even for an empty span: 0..0 with columns
        // 10..40 gives 10 and 10, so the first fill below writes nothing and the second all 30
        // pixels.
        const int32_t first = std::clamp(span.First, sourceLeft, sourceRight);
        const int32_t last = std::clamp(span.Last, first, sourceRight);
        // Where a column of the bitmap lands in this row.
        uint32_t* line = Pixel(clip.Left, row);
        const auto dest = [&](int32_t column) { return line + (column - sourceLeft); };
        if (overBackground) {
            KVPixelSpans::Fill(line, size_t(first - sourceLeft), filled);
            KVPixelSpans::Fill(dest(last), size_t(sourceRight - last), filled);
        }
        if (first >= last)
            continue;
        if (overBackground)
            KVPixelSpans::CopyOverFill(dest(first), source + first, size_t(last - first), m_background, m_alpha);
        else
            KVPixelSpans::Blend(dest(first), source + first, size_t(last - first), opacity, m_alpha);
    }
}

void TKVComposeTarget::DrawFromBitmap(const TBitmap& bitmap, int32_t x, int32_t y, TKVPaintedRows* rows)
{
    if (bitmap.Empty() || !m_bounds.IsValid())
        return;
    // X and Y are a position in the bitmap here, so the view is moved into bitmap space, clipped
    // there and moved back as drawn. With x = -10, a view 50 wide covers -10..40, clip is 0..40
    // and drawn 10..50.
    TKVRect placed = m_bounds;
    placed.Offset(x, y);
    TKVRect clip(0, 0, bitmap.Width(), bitmap.Height());
    if (!placed.Intersects(clip) || !clip.Intersect(placed))
        return;
    const TKVRect drawn(KVChecked::Sub(clip.Left, x), KVChecked::Sub(clip.Top, y), KVChecked::Sub(clip.Right, x),
        KVChecked::Sub(clip.Bottom, y));
    const bool overBackground = m_backgroundPending;
    if (overBackground)
        FillAround(drawn);
    m_backgroundPending = false;

    const uint32_t filled = m_background | m_alpha;
    const QImage& image = bitmap.Image();
    if (rows)
        rows->Follow(image);
    const uchar* bits = image.constBits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    for (int32_t row = 0; row < drawn.Height(); ++row) {
        // The columns of this row that may hold painting, in bitmap space.
        int32_t first = clip.Left;
        int32_t last = clip.Right;
        if (rows) {
            const TKVPaintedRows::TSpan span = rows->Row(clip.Top + row);
            first = std::clamp(span.First, clip.Left, clip.Right);
            last = std::clamp(span.Last, first, clip.Right);
        }
        const uint32_t* source = reinterpret_cast<const uint32_t*>(bits + (clip.Top + row) * bytesPerLine) + first;
        // Where a column of the bitmap lands in this row.
        uint32_t* line = Pixel(drawn.Left, drawn.Top + row);
        const auto dest = [&](int32_t column) { return line + (column - clip.Left); };
        if (overBackground) {
            KVPixelSpans::Fill(dest(clip.Left), size_t(first - clip.Left), filled);
            KVPixelSpans::Fill(dest(last), size_t(clip.Right - last), filled);
        }
        if (first >= last)
            continue;
        if (overBackground)
            KVPixelSpans::CopyOverFill(dest(first), source, size_t(last - first), m_background, m_alpha);
        else
            KVPixelSpans::CopyOpaque(dest(first), source, size_t(last - first), m_alpha);
    }
}

void TKVComposeTarget::Finish()
{
    if (!m_backgroundPending)
        return;
    m_backgroundPending = false;
    FillRect(m_bounds);
}

void TKVComposeTarget::FillRect(const TKVRect& rect)
{
    if (!rect.IsValid())
        return;
    const uint32_t value = m_background | m_alpha;
    const size_t width = size_t(rect.Width());
    for (int32_t row = rect.Top; row < rect.Bottom; ++row)
        KVPixelSpans::Fill(Pixel(rect.Left, row), width, value);
}

void TKVComposeTarget::FillAround(const TKVRect& rect)
{
    // The four bands never overlap. For (10, 20)-(30, 50) in a 100 x 80 view they hold 2000 + 300
    // + 2100 + 3000 = 7400 pixels, which is 8000 less the 600 of Rect.
    FillRect(TKVRect(0, 0, Width(), rect.Top));
    FillRect(TKVRect(0, rect.Top, rect.Left, rect.Bottom));
    FillRect(TKVRect(rect.Right, rect.Top, Width(), rect.Bottom));
    FillRect(TKVRect(0, rect.Bottom, Width(), Height()));
}
