// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The regions of a line bitmap: every 4-connected area of non-black pixels,
// exactly what the program's border flood fill covers from a point inside it.
// Besides labelling them it measures how far each pixel lies from the nearest
// line, so that a region's colour point can sit deep inside it. The data
// tool's pictures and the teacher's imported drawings are analysed by it alike.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <vector>

struct TRegion {
    int Label = 0; // 1-based; 0 marks line pixels in the label map
    int PixelCount = 0;
    QRect Bounds;
    bool TouchesEdge = false;
    QPoint Interior; // the pixel farthest from the region's border
    int Depth = 0; // its distance to the border, in whole pixels
};

class TRegionMap {
public:
    // A region a child can colour must hold this many pixels, about a 10 x 10
    // square, and reach this depth (a disc of 7 pixels across), so that a
    // child's click lands in it.
    static constexpr int MinRegionPixels = 100;
    static constexpr int MinRegionDepth = 3;

    // A pixel whose RGB is 0x000000 is line; every other pixel is paper.
    explicit TRegionMap(const QImage& image);

    // Region is large and deep enough for a child to hit.
    static bool IsHittable(const TRegion& region)
    {
        return region.PixelCount >= MinRegionPixels && region.Depth >= MinRegionDepth;
    }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::vector<TRegion>& Regions() const { return m_regions; }
    // The label at (X, Y); 0 on a line or outside the image.
    int LabelAt(int x, int y) const;
    const TRegion& RegionOf(int label) const { return m_regions.at(size_t(label - 1)); }
    // Distance of (X, Y) to the nearest line or image edge, in whole pixels
    // (1 for a pixel next to the border); 0 on a line or outside.
    int DepthAt(int x, int y) const;

private:
    void LabelRegions(const QImage& image);
    void FillRegion(int startX, int startY, int label, const std::vector<bool>& paper);
    void MeasureDepth();

    int m_width = 0;
    int m_height = 0;
    std::vector<int> m_labels;
    std::vector<int> m_distance; // chamfer distance, 3 per straight step
    std::vector<TRegion> m_regions;
};
