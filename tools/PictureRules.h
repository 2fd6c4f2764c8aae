// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The house rules every shipped picture keeps, so that all pictures play
// alike: one line weight, regions big enough for small fingers, one colour
// point inside each region, neighbours in different colours, a region count
// that fits the picture's kind, and few blank pieces in a rich picture's
// puzzle. Each broken rule gives one message naming the picture and the rule.

#include "tools/PictureAnalyzer.h"

#include <QString>
#include <QStringList>
#include <vector>

class PictureSource;
class TRegionMap;

class PictureRules {
public:
    // The stroke the pictures share, in the drawing's coordinates: at 300 x
    // 280 it gives unbroken lines 2 to 3 pixels wide.
    static constexpr double LineWeight = 2.8;
    // A region a child colours holds this many pixels and an 8 x 8 square.
    static constexpr int MinColourPixels = 150;
    static constexpr int MinColourWidth = 8;
    // Regions further apart than this across a line are not neighbours.
    static constexpr int MaxLineCrossing = 5;
    // The puzzle grid of the blank-piece rule and the blank pieces allowed.
    static constexpr int GridColumns = 4;
    static constexpr int GridRows = 3;
    static constexpr int MaxBlankCells = 2;

    struct Kind {
        const char* Name;
        int MinRegions;
        int MaxRegions;
    };
    static constexpr Kind Simple { "simple", 4, 8 };
    static constexpr Kind Rich { "rich", 10, 25 };

    // Every rule the picture breaks; empty when it keeps them all.
    static QStringList Check(
        const PictureSource& source, const QImage& outline, const std::vector<PicturePoint>& points);

    // The single rules; each gives its messages, empty when kept.
    static QStringList CheckLineWeight(const PictureSource& source);
    // RegionCount counts the regions a child colours (white ones left out).
    static QStringList CheckKind(const PictureSource& source, int regionCount);
    static QStringList CheckRegionSizes(
        const QString& name, const TRegionMap& map, const std::vector<PicturePoint>& points);
    static QStringList CheckPoints(const QString& name, const TRegionMap& map, const std::vector<PicturePoint>& points);
    static QStringList CheckNeighbours(
        const QString& name, const TRegionMap& map, const std::vector<PicturePoint>& points);
    static QStringList CheckBlankCells(
        const QString& name, const TRegionMap& map, const std::vector<PicturePoint>& points);

    // The side of the largest square that fits inside each region, by label
    // (index 0 unused).
    static std::vector<int> InscribedSquares(const TRegionMap& map);

    // Codes 1 to 11 ask the child for a colour; white is left as it is.
    static bool IsColoured(int code);
};
