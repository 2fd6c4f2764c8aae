// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/PictureAnalyzer.h"

#include "data/TRegionMap.h"
#include "platform/Exception.h"
#include "tools/PicturePalette.h"

#include <array>

namespace {

// Turns an outline and its fill rendering into colour points, in one pass over the regions that
// TRegionMap finds in the outline. For each region Analyze first gets a colour from RegionCode,
// then drops it if it is small and white, or records its interior point. The first problem raises
// an exception worded with Describe, so a caller gets a complete list or none.
QString Describe(const QString& name, const TRegion& region)
{
    return QStringLiteral("Picture %1: region %2 around (%3,%4)")
        .arg(name)
        .arg(region.Label)
        .arg(region.Interior.x())
        .arg(region.Interior.y());
}

}

// The region's colour is the colour most of its inner pixels show in the fill
// rendering; the pixels next to the lines are left out because the fills of
// both neighbours meet under the line's middle.
int PictureAnalyzer::RegionCode(const QString& name, const TRegionMap& map, int label, const QImage& fills)
{
    const TRegion& region = map.RegionOf(label);
    // Indexed by the colour code itself, hence the extra slot; the braces zero the counts.
    std::array<int, PicturePalette::LastCode + 1> counts {};
    // A region only one pixel deep has nothing further in, so its edge pixels must count;
    // otherwise it would have no counts and pass as white.
    const int minDepth = region.Depth >= 2 ? 2 : 1;
    for (int y = region.Bounds.top(); y <= region.Bounds.bottom(); ++y)
        for (int x = region.Bounds.left(); x <= region.Bounds.right(); ++x)
            if (map.LabelAt(x, y) == label && map.DepthAt(x, y) >= minDepth)
                ++counts[size_t(PicturePalette::NearestCode(fills.pixel(x, y)))];
    // Starting from white with a strict comparison lets white win ties and stand for a region
    // without counts. Between two other colours with equal counts, the lower code wins.
    int best = PicturePalette::WhiteCode;
    for (int code = PicturePalette::FirstCode; code <= PicturePalette::LastCode; ++code)
        if (counts[size_t(code)] > counts[size_t(best)])
            best = code;
    // The tolerance holds for each colour separately: beside 500 pixels of the best colour, two
    // others with 6 each pass, but one with 7 raises.
    for (int code = PicturePalette::FirstCode; code <= PicturePalette::LastCode; ++code)
        if (code != best && counts[size_t(code)] > LeakTolerance)
            throw EInvalidFormat(
                QStringLiteral("%1 holds both %2 and %3 fills (%4 and %5 pixels): "
                               "a line between them is missing or open")
                    .arg(Describe(name, region), PicturePalette::CodeName(best), PicturePalette::CodeName(code))
                    .arg(counts[size_t(best)])
                    .arg(counts[size_t(code)]));
    return best;
}

std::vector<PicturePoint> PictureAnalyzer::Analyze(const QString& name, const QImage& outline, const QImage& fills)
{
    // Must come first, since the fills are read at the outline's coordinates.
    if (fills.size() != outline.size())
        throw EInvalidFormat(
            QStringLiteral("Picture %1: the fill rendering does not match the outline in size").arg(name));
    const TRegionMap map(outline);
    std::vector<PicturePoint> points;
    for (const TRegion& region : map.Regions()) {
        // Needed before the size test, because only white excuses a region too small to hit.
        const int code = RegionCode(name, map, region.Label, fills);
        if (!TRegionMap::IsHittable(region)) {
            if (code == PicturePalette::WhiteCode)
                continue;
            throw EInvalidFormat(QStringLiteral("%1 is %2 but too small for a child to hit "
                                                "(%3 pixels, %4 deep; at least %5 pixels, %6 deep)")
                                     .arg(Describe(name, region), PicturePalette::CodeName(code))
                                     .arg(region.PixelCount)
                                     .arg(region.Depth)
                                     .arg(TRegionMap::MinRegionPixels)
                                     .arg(TRegionMap::MinRegionDepth));
        }
        const QPoint p = region.Interior;
        if (map.LabelAt(p.x(), p.y()) != region.Label)
            throw EInvalidFormat(QStringLiteral("%1: its colour point falls on a line").arg(Describe(name, region)));
        points.push_back(PicturePoint { p.x(), p.y(), code });
    }
    // Counts the points kept: hittable white regions are included, small white ones are not. Both
    // limits are themselves accepted.
    if (int(points.size()) < MinPoints || int(points.size()) > MaxPoints)
        throw EInvalidFormat(QStringLiteral("Picture %1 has %2 regions to colour; it needs %3 to %4")
                                 .arg(name)
                                 .arg(points.size())
                                 .arg(MinPoints)
                                 .arg(MaxPoints));
    return points;
}
