// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TRegionMap.h"

#include <algorithm>
#include <utility>

namespace {

// Chamfer weights of the 3-4 distance: a good stand-in for the Euclidean
// distance that needs only integer arithmetic.
constexpr int Straight = 3;
constexpr int Diagonal = 4;

}

TRegionMap::TRegionMap(const QImage& image)
    : m_width(image.width())
    , m_height(image.height())
    , m_labels(size_t(m_width) * size_t(m_height), 0)
    , m_distance(m_labels.size(), 0)
{
    LabelRegions(image);
    MeasureDepth();
}

int TRegionMap::LabelAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    return m_labels[size_t(y) * size_t(m_width) + size_t(x)];
}

int TRegionMap::DepthAt(int x, int y) const
{
    if (LabelAt(x, y) == 0)
        return 0;
    return m_distance[size_t(y) * size_t(m_width) + size_t(x)] / Straight;
}

void TRegionMap::LabelRegions(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    std::vector<bool> paper(m_labels.size());
    for (int y = 0; y < m_height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < m_width; ++x)
            paper[size_t(y) * size_t(m_width) + size_t(x)] = (line[x] & 0xFFFFFFu) != 0;
    }
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            const size_t i = size_t(y) * size_t(m_width) + size_t(x);
            if (paper[i] && m_labels[i] == 0) {
                TRegion region;
                region.Label = int(m_regions.size()) + 1;
                m_regions.push_back(region);
                FillRegion(x, y, int(m_regions.size()), paper);
            }
        }
}

// A scanline fill with an explicit stack of seeds: each seed is widened to
// its whole run on the row, and the rows above and below are scanned for
// new runs, so memory stays proportional to the runs, never to a recursion.
void TRegionMap::FillRegion(int startX, int startY, int label, const std::vector<bool>& paper)
{
    TRegion& region = m_regions[size_t(label - 1)];
    auto open = [&](int x, int y) {
        const size_t i = size_t(y) * size_t(m_width) + size_t(x);
        return paper[i] && m_labels[i] == 0;
    };
    std::vector<std::pair<int, int>> seeds { { startX, startY } };
    while (!seeds.empty()) {
        const auto [seedX, y] = seeds.back();
        seeds.pop_back();
        if (!open(seedX, y))
            continue;
        int left = seedX;
        while (left > 0 && open(left - 1, y))
            --left;
        int right = seedX;
        while (right + 1 < m_width && open(right + 1, y))
            ++right;
        for (int x = left; x <= right; ++x)
            m_labels[size_t(y) * size_t(m_width) + size_t(x)] = label;
        region.PixelCount += right - left + 1;
        region.Bounds |= QRect(left, y, right - left + 1, 1);
        if (left == 0 || right == m_width - 1 || y == 0 || y == m_height - 1)
            region.TouchesEdge = true;
        for (int nextY : { y - 1, y + 1 }) {
            if (nextY < 0 || nextY >= m_height)
                continue;
            bool inRun = false;
            for (int x = left; x <= right; ++x) {
                const bool isOpen = open(x, nextY);
                if (isOpen && !inRun)
                    seeds.emplace_back(x, nextY);
                inRun = isOpen;
            }
        }
    }
}

// Two raster passes of the chamfer transform. Pixels outside the image count
// as border, so a region's deepest point also keeps away from the frame.
void TRegionMap::MeasureDepth()
{
    const int w = m_width;
    const int h = m_height;
    // A pixel of another region (met across a diagonal gap in a line) counts
    // as border too, so that distances never leak between regions.
    int label = 0;
    auto at = [&](int x, int y) -> int {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return 0;
        const size_t i = size_t(y) * size_t(w) + size_t(x);
        return m_labels[i] == label ? m_distance[i] : 0;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            label = m_labels[i];
            if (label == 0)
                continue;
            m_distance[i] = std::min({ at(x - 1, y) + Straight, at(x, y - 1) + Straight, at(x - 1, y - 1) + Diagonal,
                at(x + 1, y - 1) + Diagonal });
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            label = m_labels[i];
            if (label == 0)
                continue;
            m_distance[i] = std::min({ m_distance[i], at(x + 1, y) + Straight, at(x, y + 1) + Straight,
                at(x + 1, y + 1) + Diagonal, at(x - 1, y + 1) + Diagonal });
        }
    std::vector<int> best(m_regions.size(), -1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            label = m_labels[i];
            if (label == 0 || m_distance[i] <= best[size_t(label - 1)])
                continue;
            best[size_t(label - 1)] = m_distance[i];
            m_regions[size_t(label - 1)].Interior = QPoint(x, y);
        }
    for (TRegion& region : m_regions)
        region.Depth = best[size_t(region.Label - 1)] / Straight;
}
