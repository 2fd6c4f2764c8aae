#include "sprites/TKVFloodFill.h"

#include <algorithm>

int64_t TKVFloodRegion::PixelCount() const
{
    int64_t count = 0;
    for (const TKVFloodSpan& span : Spans)
        count += span.Right - span.Left;
    return count;
}

bool TKVFloodRegion::Contains(int32_t x, int32_t y) const
{
    if (!Bounds.Contains(x, y))
        return false;
    return std::any_of(Spans.begin(), Spans.end(),
        [&](const TKVFloodSpan& span) { return span.Y == y && span.Left <= x && x < span.Right; });
}

template <typename Inside>
TKVFloodRegion TKVFloodFill::Find(const TKVSpriteBitmap& bitmap, int32_t x, int32_t y, Inside inside)
{
    TKVFloodRegion region;
    const int32_t width = bitmap.Width();
    const int32_t height = bitmap.Height();
    if (x < 0 || y < 0 || x >= width || y >= height)
        return region;
    const uint32_t* pixels = bitmap.Pixels();
    const auto fillable = [&](int32_t px, int32_t py, const std::vector<bool>& done) {
        const size_t index = size_t(py) * size_t(width) + size_t(px);
        return !done[index] && inside(pixels[index]);
    };
    std::vector<bool> done(size_t(width) * size_t(height), false);
    if (!fillable(x, y, done))
        return region;

    struct Seed {
        int32_t X;
        int32_t Y;
    };
    std::vector<Seed> stack { { x, y } };
    while (!stack.empty()) {
        const Seed seed = stack.back();
        stack.pop_back();
        if (!fillable(seed.X, seed.Y, done))
            continue;
        int32_t left = seed.X;
        while (left > 0 && fillable(left - 1, seed.Y, done))
            --left;
        int32_t right = seed.X + 1;
        while (right < width && fillable(right, seed.Y, done))
            ++right;
        const size_t rowStart = size_t(seed.Y) * size_t(width);
        std::fill(done.begin() + ptrdiff_t(rowStart + size_t(left)), done.begin() + ptrdiff_t(rowStart + size_t(right)),
            true);
        region.Spans.push_back({ seed.Y, left, right });
        region.Bounds.Union(TKVRect(left, seed.Y, right, seed.Y + 1));

        // One seed for each run of fillable pixels in the rows next to the span.
        for (const int32_t row : { seed.Y - 1, seed.Y + 1 }) {
            if (row < 0 || row >= height)
                continue;
            bool inRun = false;
            for (int32_t col = left; col < right; ++col) {
                const bool open = fillable(col, row, done);
                if (open && !inRun)
                    stack.push_back({ col, row });
                inRun = open;
            }
        }
    }
    return region;
}

TKVFloodRegion TKVFloodFill::FindBorder(const TKVSpriteBitmap& bitmap, int32_t x, int32_t y, TColor borderColor)
{
    const uint32_t border = TKVSpriteBitmap::ColorToPixel(borderColor);
    return Find(bitmap, x, y, [border](uint32_t pixel) { return pixel != border; });
}

TKVFloodRegion TKVFloodFill::FindSurface(const TKVSpriteBitmap& bitmap, int32_t x, int32_t y)
{
    if (x < 0 || y < 0 || x >= bitmap.Width() || y >= bitmap.Height())
        return {};
    const uint32_t start = bitmap.ScanLine(y)[x];
    return Find(bitmap, x, y, [start](uint32_t pixel) { return pixel == start; });
}

void TKVFloodFill::Paint(TKVSpriteBitmap& bitmap, const TKVFloodRegion& region, TColor color)
{
    const uint32_t pixel = TKVSpriteBitmap::ColorToPixel(color);
    for (const TKVFloodSpan& span : region.Spans) {
        if (span.Y < 0 || span.Y >= bitmap.Height())
            continue;
        uint32_t* line = bitmap.ScanLine(span.Y);
        std::fill(line + std::max(span.Left, 0), line + std::min(span.Right, bitmap.Width()), pixel);
    }
}
