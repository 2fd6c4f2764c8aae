// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TFloodFill.h"

#include <algorithm>

int64_t TFloodRegion::PixelCount() const
{
    // Spans from a walk never overlap, so their widths add up; one from 2 to 9 counts 7.
    int64_t count = 0;
    for (const TFloodSpan& span : Spans)
        count += span.Right - span.Left;
    return count;
}

bool TFloodRegion::Contains(int x, int y) const
{
    // The spans stand in the order the walk found them, unsorted, so the search is linear. The
    // bounds test spares it for points well outside.
    if (!Bounds.contains(x, y))
        return false;
    return std::any_of(Spans.begin(), Spans.end(),
        [&](const TFloodSpan& span) { return span.Y == y && span.Left <= x && x < span.Right; });
}

namespace {

class Walker {
public:
    // The right and bottom edges are kept exclusive, since QRect::right() is one less than left +
    // width. The colour is masked once here because Fillable compares it with masked pixels.
    Walker(const uint32_t* bits, qsizetype stride, const QRect& area, uint32_t colour, uint32_t mask, TFillStyle style)
        : m_bits(bits)
        , m_stride(stride)
        , m_left(area.left())
        , m_top(area.top())
        , m_right(area.left() + area.width())
        , m_bottom(area.top() + area.height())
        , m_colour(colour & mask)
        , m_mask(mask)
        , m_border(style == TFillStyle::fsBorder)
        , m_done(size_t(area.width()) * size_t(area.height()), 0)
    {
    }

    TFloodRegion Run(QPoint start)
    {
        TFloodRegion region;
        // A start that isn't fillable itself gives an empty region with null Bounds.
        if (!Fillable(start.x(), start.y()))
            return region;
        int boundsLeft = start.x();
        int boundsTop = start.y();
        int boundsRight = start.x();
        int boundsBottom = start.y();
        std::vector<QPoint> stack { start };
        while (!stack.empty()) {
            const QPoint seed = stack.back();
            stack.pop_back();
            const int y = seed.y();
            // Several seeds can land in one run before it is filled, for example from the rows on
            // both sides. The first takes the whole run and the rest stop here.
            if (!Fillable(seed.x(), y))
                continue;
            int left = seed.x();
            while (left > m_left && Fillable(left - 1, y))
                --left;
            int right = seed.x() + 1;
            while (right < m_right && Fillable(right, y))
                ++right;
            // Marking the span keeps the walk from coming back to it and makes the walk end, as
            // each span uses up at least one pixel.
            std::fill(Done(left, y), Done(right, y), uint8_t(1));
            region.Spans.push_back({ y, left, right });
            boundsLeft = std::min(boundsLeft, left);
            boundsRight = std::max(boundsRight, right);
            boundsTop = std::min(boundsTop, y);
            boundsBottom = std::max(boundsBottom, y + 1);

            // One seed for each run of fillable pixels in the rows next to the span.
            for (const int row : { y - 1, y + 1 }) {
                if (row < m_top || row >= m_bottom)
                    continue;
                // With a span from 2 to 9 and open pixels at 2, 3, 6, 7 and 8 in this row, seeds
                // go to 2 and 6 only; widening finds the others.
                bool inRun = false;
                for (int x = left; x < right; ++x) {
                    const bool open = Fillable(x, row);
                    if (open && !inRun)
                        stack.push_back(QPoint(x, row));
                    inRun = open;
                }
            }
        }
        region.Bounds = QRect(boundsLeft, boundsTop, boundsRight - boundsLeft, boundsBottom - boundsTop);
        return region;
    }

private:
    uint8_t* Done(int x, int y) { return m_done.data() + size_t(y - m_top) * size_t(m_right - m_left) + (x - m_left); }

    bool Fillable(int x, int y)
    {
        // There is no range check: callers keep x and y inside the area, since Done turns them
        // into a plain offset.
        if (*Done(x, y))
            return false;
        const bool same = (m_bits[y * m_stride + x] & m_mask) == m_colour;
        return same != m_border;
    }

    const uint32_t* m_bits;
    qsizetype m_stride;
    int m_left;
    int m_top;
    int m_right;
    int m_bottom;
    uint32_t m_colour;
    uint32_t m_mask;
    bool m_border;
    // One byte a pixel of the area, set once the pixel is in a span.
    std::vector<uint8_t> m_done;
};

bool IsThirtyTwoBit(const QImage& image) { return !image.isNull() && image.depth() == 32; }

qsizetype WordsPerLine(const QImage& image) { return image.bytesPerLine() / qsizetype(sizeof(uint32_t)); }

}

TFloodRegion TFloodFill::Find(const uint32_t* bits, qsizetype stride, const QRect& area, QPoint start, uint32_t colour,
    uint32_t mask, TFillStyle style)
{
    if (!bits || area.isEmpty() || !area.contains(start))
        return {};
    return Walker(bits, stride, area, colour, mask, style).Run(start);
}

TFloodRegion TFloodFill::Find(const QImage& image, QPoint start, QRgb colour, TFillStyle style, QRect clip)
{
    if (!IsThirtyTwoBit(image))
        return {};
    // A null clip stands for the whole image. One that misses the image becomes empty, and the
    // walk then returns nothing.
    clip = clip.isNull() ? image.rect() : clip.intersected(image.rect());
    const uint32_t mask = image.format() == QImage::Format_RGB32 ? ColourBits : WholeWord;
    return Find(
        reinterpret_cast<const uint32_t*>(image.constBits()), WordsPerLine(image), clip, start, colour, mask, style);
}

void TFloodFill::Paint(uint32_t* bits, qsizetype stride, const QRect& area, const TFloodRegion& region, uint32_t pixel)
{
    const int areaRight = area.left() + area.width();
    for (const TFloodSpan& span : region.Spans) {
        if (span.Y < area.top() || span.Y > area.bottom())
            continue;
        const int left = std::max(area.left(), span.Left);
        const int right = std::min(areaRight, span.Right);
        if (left < right)
            std::fill(bits + span.Y * stride + left, bits + span.Y * stride + right, pixel);
    }
}

void TFloodFill::Paint(QImage& image, const TFloodRegion& region, QRgb pixel)
{
    if (!IsThirtyTwoBit(image))
        return;
    // The non-const bits() detaches a shared QImage, so other copies keep their pixels.
    Paint(reinterpret_cast<uint32_t*>(image.bits()), WordsPerLine(image), image.rect(), region, pixel);
}
