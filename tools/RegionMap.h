#pragma once

// The regions of a line bitmap: every 4-connected area of non-black pixels,
// exactly what the program's border flood fill covers from a point inside it.
// Besides labelling them it measures how far each pixel lies from the nearest
// line, so that a region's colour point can sit deep inside it.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <vector>

struct Region {
    int Label = 0; // 1-based; 0 marks line pixels in the label map
    int PixelCount = 0;
    QRect Bounds;
    bool TouchesEdge = false;
    QPoint Interior; // the pixel farthest from the region's border
    int Depth = 0; // its distance to the border, in whole pixels
};

class RegionMap {
public:
    // A pixel whose RGB is 0x000000 is line; every other pixel is paper.
    explicit RegionMap(const QImage& image);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::vector<Region>& Regions() const { return m_regions; }
    // The label at (X, Y); 0 on a line or outside the image.
    int LabelAt(int x, int y) const;
    const Region& RegionOf(int label) const { return m_regions.at(size_t(label - 1)); }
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
    std::vector<Region> m_regions;
};
