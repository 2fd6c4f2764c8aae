#include "platform/TFloodFill.h"

#include <algorithm>

int64_t TFloodRegion::PixelCount() const
{
    int64_t count = 0;
    for (const TFloodSpan& span : Spans)
        count += span.Right - span.Left + 1;
    return count;
}

namespace {

// One pending scan: the row to look at and the x range on it that touches a
// span already filled on the neighbouring row.
struct Seed {
    int Y;
    int Left;
    int Right;
};

class Walker {
public:
    Walker(const QImage& image, QRgb colour, TFillStyle style, QRect clip)
        : m_image(image)
        , m_mask(image.format() == QImage::Format_RGB32 ? 0x00FFFFFFu : 0xFFFFFFFFu)
        , m_colour(colour & m_mask)
        , m_style(style)
        , m_clip(clip)
        , m_visited(size_t(clip.width()) * size_t(clip.height()), false)
    {
    }

    TFloodRegion Run(QPoint start)
    {
        TFloodRegion region;
        if (!Fillable(start.x(), start.y()))
            return region;
        std::vector<Seed> stack;
        stack.push_back({ start.y(), start.x(), start.x() });
        while (!stack.empty()) {
            const Seed seed = stack.back();
            stack.pop_back();
            int x = seed.Left;
            while (x <= seed.Right) {
                if (!Fillable(x, seed.Y)) {
                    ++x;
                    continue;
                }
                // Grow the span both ways from the first fillable pixel.
                int left = x;
                while (left - 1 >= m_clip.left() && Fillable(left - 1, seed.Y))
                    --left;
                int right = x;
                while (right + 1 <= m_clip.right() && Fillable(right + 1, seed.Y))
                    ++right;
                for (int i = left; i <= right; ++i)
                    Visit(i, seed.Y);
                region.Spans.push_back({ seed.Y, left, right });
                region.Bounds |= QRect(left, seed.Y, right - left + 1, 1);
                if (seed.Y - 1 >= m_clip.top())
                    stack.push_back({ seed.Y - 1, left, right });
                if (seed.Y + 1 <= m_clip.bottom())
                    stack.push_back({ seed.Y + 1, left, right });
                x = right + 1;
            }
        }
        return region;
    }

private:
    bool Fillable(int x, int y) const
    {
        if (!m_clip.contains(x, y) || Visited(x, y))
            return false;
        const QRgb pixel = reinterpret_cast<const QRgb*>(m_image.constScanLine(y))[x] & m_mask;
        return m_style == TFillStyle::fsBorder ? pixel != m_colour : pixel == m_colour;
    }
    size_t Index(int x, int y) const
    {
        return size_t(y - m_clip.top()) * size_t(m_clip.width()) + size_t(x - m_clip.left());
    }
    bool Visited(int x, int y) const { return m_visited[Index(x, y)]; }
    void Visit(int x, int y) { m_visited[Index(x, y)] = true; }

    const QImage& m_image;
    QRgb m_mask;
    QRgb m_colour;
    TFillStyle m_style;
    QRect m_clip;
    std::vector<bool> m_visited;
};

bool IsThirtyTwoBit(const QImage& image) { return image.depth() == 32; }

}

TFloodRegion TFloodFill::Find(const QImage& image, QPoint start, QRgb colour, TFillStyle style, QRect clip)
{
    if (image.isNull() || !IsThirtyTwoBit(image))
        return {};
    clip = clip.isNull() ? image.rect() : clip.intersected(image.rect());
    if (clip.isEmpty() || !clip.contains(start))
        return {};
    return Walker(image, colour, style, clip).Run(start);
}

void TFloodFill::Paint(QImage& image, const TFloodRegion& region, QRgb pixel)
{
    if (!IsThirtyTwoBit(image))
        return;
    for (const TFloodSpan& span : region.Spans) {
        if (span.Y < 0 || span.Y >= image.height())
            continue;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(span.Y));
        const int left = std::max(0, span.Left);
        const int right = std::min(image.width() - 1, span.Right);
        std::fill(line + left, line + right + 1, pixel);
    }
}
