// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/PictureRules.h"

#include "data/TRegionMap.h"
#include "tools/PicturePalette.h"
#include "tools/PictureSource.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {

// Checks a rendered picture against the house rules and words each fault as a message. Check
// builds one TRegionMap from the outline and shares it with the rules that look at regions; they
// find the region of a colour point through its label, where 0 means a line or a place outside.
// Rules collect messages instead of throwing, so one run shows every fault, and BuildPicture turns
// a non-empty list into an exception.
QString Broken(const QString& name, const char* rule, const QString& detail)
{
    return QStringLiteral("Picture %1 breaks the rule \"%2\": %3").arg(name, QLatin1String(rule), detail);
}

// The label must not be 0; callers rule that out first.
QString Where(const TRegionMap& map, int label)
{
    const TRegion& region = map.RegionOf(label);
    return QStringLiteral("region %1 around (%2,%3)").arg(label).arg(region.Interior.x()).arg(region.Interior.y());
}

// The colour code of each region by label (index 0 unused), 0 without a point.
std::vector<int> CodesByLabel(const TRegionMap& map, const std::vector<PicturePoint>& points)
{
    // One slot more than there are regions lets labels serve as indexes: 6 regions need 7 slots.
    // If a region has two points the later one wins here; CheckPoints reports the duplicate.
    std::vector<int> codes(map.Regions().size() + 1, 0);
    for (const PicturePoint& point : points)
        codes[size_t(map.LabelAt(point.X, point.Y))] = point.Code;
    return codes;
}

}

bool PictureRules::IsColoured(int code)
{
    // The upper bound leaves out white, and the lower one leaves out 0, the code of a region
    // without a point. "Any colour" (11) counts as coloured.
    return code >= PicturePalette::FirstCode && code < PicturePalette::WhiteCode;
}

QStringList PictureRules::Check(
    const PictureSource& source, const QImage& outline, const std::vector<PicturePoint>& points)
{
    const TRegionMap map(outline);
    QStringList broken = CheckLineWeight(source);
    // This counts points, not regions: 6 coloured and 3 white points give 6. The two numbers agree
    // as long as CheckPoints finds one point per region.
    broken << CheckKind(source,
        int(std::count_if(points.begin(), points.end(), [](const PicturePoint& p) { return IsColoured(p.Code); })));
    broken << CheckPoints(source.Name(), map, points);
    broken << CheckRegionSizes(source.Name(), map, points);
    broken << CheckNeighbours(source.Name(), map, points);
    if (source.Kind() == QLatin1String(Rich.Name))
        broken << CheckBlankCells(source.Name(), map, points);
    return broken;
}

QStringList PictureRules::CheckLineWeight(const PictureSource& source)
{
    QStringList broken;
    for (const double width : source.StrokeWidths())
        if (width != LineWeight)
            broken << Broken(source.Name(), "one line weight",
                QStringLiteral("a line is %1 wide; every line is %2").arg(width).arg(LineWeight));
    return broken;
}

QStringList PictureRules::CheckKind(const PictureSource& source, int regionCount)
{
    const QString kind = source.Kind();
    for (const Kind& k : { Simple, Rich }) {
        if (kind != QLatin1String(k.Name))
            continue;
        // Both ends are included. A count of 9 fits neither kind, as simple ends at 8 and rich
        // starts at 10.
        if (regionCount >= k.MinRegions && regionCount <= k.MaxRegions)
            return {};
        return { Broken(source.Name(), "regions fit the kind",
            QStringLiteral("a %1 picture has %2 to %3 regions, this one %4")
                .arg(kind)
                .arg(k.MinRegions)
                .arg(k.MaxRegions)
                .arg(regionCount)) };
    }
    // Reached when data-kind matches no known name, which includes a missing attribute.
    return { Broken(source.Name(), "regions fit the kind",
        QStringLiteral("the root element's data-kind is \"%1\"; it must be \"%2\" or \"%3\" (%4 regions)")
            .arg(kind, QLatin1String(Simple.Name), QLatin1String(Rich.Name))
            .arg(regionCount)) };
}

QStringList PictureRules::CheckPoints(
    const QString& name, const TRegionMap& map, const std::vector<PicturePoint>& points)
{
    QStringList broken;
    std::set<int> seen;
    for (const PicturePoint& point : points) {
        const int label = map.LabelAt(point.X, point.Y);
        if (label == 0)
            broken << Broken(name, "each point inside its own region",
                QStringLiteral("the point at (%1,%2) is on a line or outside").arg(point.X).arg(point.Y));
        else if (!seen.insert(label).second)
            broken << Broken(name, "each point inside its own region",
                QStringLiteral("%1 has a second point at (%2,%3)").arg(Where(map, label)).arg(point.X).arg(point.Y));
    }
    return broken;
}

std::vector<int> PictureRules::InscribedSquares(const TRegionMap& map)
{
    // The classic dynamic programme: the largest square of one region with
    // its bottom-right corner at a pixel grows from its three neighbours.
    const int width = map.Width();
    // Holds the largest side seen so far for each label, while the two row buffers keep only what
    // the recurrence needs.
    std::vector<int> best(map.Regions().size() + 1, 0);
    std::vector<int> above(size_t(width), 0);
    std::vector<int> row(size_t(width), 0);
    for (int y = 0; y < map.Height(); ++y) {
        for (int x = 0; x < width; ++x) {
            const int label = map.LabelAt(x, y);
            if (label == 0) {
                row[size_t(x)] = 0;
                continue;
            }
            const bool left = x > 0 && map.LabelAt(x - 1, y) == label;
            const bool up = y > 0 && map.LabelAt(x, y - 1) == label;
            const bool corner = x > 0 && y > 0 && map.LabelAt(x - 1, y - 1) == label;
            // A neighbour in another region counts as 0, which limits the side to 1. With sides 2,
            // 3 and 2 at the left, above and corner, the square here is 1 + 2 = 3 wide.
            const int side = 1
                + std::min(
                    { left ? row[size_t(x - 1)] : 0, up ? above[size_t(x)] : 0, corner ? above[size_t(x - 1)] : 0 });
            row[size_t(x)] = side;
            best[size_t(label)] = std::max(best[size_t(label)], side);
        }
        // The finished row becomes the one above. The old buffer is refilled from left to right,
        // so row[x - 1] already belongs to the new row whenever it is read.
        std::swap(row, above);
    }
    return best;
}

QStringList PictureRules::CheckRegionSizes(
    const QString& name, const TRegionMap& map, const std::vector<PicturePoint>& points)
{
    QStringList broken;
    const std::vector<int> squares = InscribedSquares(map);
    for (const PicturePoint& point : points) {
        const int label = map.LabelAt(point.X, point.Y);
        // Points outside a region are left to CheckPoints, and white regions may be of any size.
        if (label == 0 || !IsColoured(point.Code))
            continue;
        const TRegion& region = map.RegionOf(label);
        // Both measures are needed: a strip of 5 x 40 has 200 pixels but is only 5 wide, and an 8
        // x 8 square is wide enough but has only 64 pixels.
        if (region.PixelCount < MinColourPixels || squares[size_t(label)] < MinColourWidth)
            broken << Broken(name, "regions big enough to colour",
                QStringLiteral("%1 (%2) has %3 pixels and is %4 wide; at least %5 pixels, %6 wide")
                    .arg(Where(map, label), PicturePalette::CodeName(point.Code))
                    .arg(region.PixelCount)
                    .arg(squares[size_t(label)])
                    .arg(MinColourPixels)
                    .arg(MinColourWidth));
    }
    return broken;
}

QStringList PictureRules::CheckNeighbours(
    const QString& name, const TRegionMap& map, const std::vector<PicturePoint>& points)
{
    const std::vector<int> codes = CodesByLabel(map, points);
    // Two regions are neighbours when a short run of line pixels, across or
    // down, leads from one to the other.
    std::set<std::pair<int, int>> pairs;
    auto look = [&](int label, int x, int y, int dx, int dy) {
        for (int step = 1; step <= MaxLineCrossing + 1; ++step) {
            const int nx = x + dx * step;
            const int ny = y + dy * step;
            // Steps only go right or down, so the lower bounds need no test.
            if (nx >= map.Width() || ny >= map.Height())
                return;
            const int other = map.LabelAt(nx, ny);
            if (other == 0)
                continue;
            if (other != label && step > 1)
                pairs.insert(std::minmax(label, other));
            return;
        }
    };
    for (int y = 0; y < map.Height(); ++y)
        for (int x = 0; x < map.Width(); ++x)
            if (const int label = map.LabelAt(x, y); label != 0 && IsColoured(codes[size_t(label)])) {
                look(label, x, y, 1, 0);
                look(label, x, y, 0, 1);
            }
    QStringList broken;
    for (const auto& [a, b] : pairs) {
        const int code = codes[size_t(a)];
        // "Any colour" regions are coloured at random anyway.
        if (code == codes[size_t(b)] && code != PicturePalette::AnyColourCode)
            broken << Broken(name, "neighbours in different colours",
                QStringLiteral("%1 and %2 touch and are both %3")
                    .arg(Where(map, a), Where(map, b), PicturePalette::CodeName(code)));
    }
    return broken;
}

QStringList PictureRules::CheckBlankCells(
    const QString& name, const TRegionMap& map, const std::vector<PicturePoint>& points)
{
    const std::vector<int> codes = CodesByLabel(map, points);
    QStringList blank;
    for (int row = 0; row < GridRows; ++row)
        for (int column = 0; column < GridColumns; ++column) {
            // Each edge uses the same formula as the start of the next piece, so pieces neither
            // overlap nor leave gaps. A height of 280 gives rows starting at 0, 93 and 186, the
            // last one 94 pixels high.
            const int left = column * map.Width() / GridColumns;
            const int right = (column + 1) * map.Width() / GridColumns;
            const int top = row * map.Height() / GridRows;
            const int bottom = (row + 1) * map.Height() / GridRows;
            bool coloured = false;
            for (int y = top; y < bottom && !coloured; ++y)
                for (int x = left; x < right && !coloured; ++x)
                    coloured = IsColoured(codes[size_t(map.LabelAt(x, y))]);
            if (!coloured)
                blank << QStringLiteral("row %1 column %2").arg(row + 1).arg(column + 1);
        }
    if (blank.size() <= MaxBlankCells)
        return {};
    return { Broken(name, "few blank pieces",
        QStringLiteral("%1 of the %2 pieces of a %3 x %4 puzzle hold no colour (%5); at most %6")
            .arg(blank.size())
            .arg(GridColumns * GridRows)
            .arg(GridColumns)
            .arg(GridRows)
            .arg(blank.join(QStringLiteral(", ")))
            .arg(MaxBlankCells)) };
}
