// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides the colour points of a picture from its line bitmap and its fill
// rendering: one point deep inside every region a child can hit, carrying the
// colour code of that region. It refuses drawings a child could not colour
// properly: regions too small to hit, regions whose lines leak into a
// differently coloured neighbour, and pictures with too few or too many regions.

#include <QImage>
#include <QString>
#include <vector>

class TRegionMap;

struct PicturePoint {
    int X = 0;
    int Y = 0;
    int Code = 0;
    friend bool operator==(const PicturePoint&, const PicturePoint&) = default;
};

class PictureAnalyzer {
public:
    // A coloured region must be hittable (TRegionMap::IsHittable). Smaller
    // white details (eye glints, corners between lines) are allowed; they get
    // no point and stay white.
    // Pixels of a second fill colour further than one pixel from a region's
    // lines that we still put down to rendering noise.
    static constexpr int LeakTolerance = 6;
    static constexpr int MinPoints = 4;
    static constexpr int MaxPoints = 40;

    // Raises EInvalidFormat naming the picture and the region at fault.
    static std::vector<PicturePoint> Analyze(const QString& name, const QImage& outline, const QImage& fills);

private:
    static int RegionCode(const QString& name, const TRegionMap& map, int label, const QImage& fills);
};
