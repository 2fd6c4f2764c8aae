// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The regions of a picture a child chooses with the keys: every region large
// enough to see, each with the point deep inside it where Space paints and
// the rectangle the keyboard's focus marks on the form. A picture's lines
// never change while it is coloured, so its regions are found once.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

class TKVSprite;
struct TRegion;

struct TChoosableRegion {
    TKVSprite* Picture = nullptr;
    // Where Space acts, in the picture's image.
    QPoint Point;
    // What the focus marks, on the form.
    QRect Mark;
    // Whether the region surrounds most of the picture (mostly the paper
    // round the drawing) and is marked round its point only.
    bool Surrounding = false;
};

class TPictureRegions {
public:
    // A region whose bounds span more than this share of the picture both
    // ways (the paper round a drawing) is marked by a square round its
    // point: a ring round the whole picture would not say which region.
    static constexpr int HugeNumerator = 2;
    static constexpr int HugeDenominator = 3;
    static constexpr int PointMarkSize = 40;

    // The choosable regions of Picture's image, in the order its rows of
    // pixels meet them; none when the picture shows nothing.
    static std::vector<TChoosableRegion> Find(TKVSprite& picture);
    // Whether Region spans most of a picture of that size both ways.
    static bool Surrounds(const TRegion& region, QSize picture);
    // The rectangle of the picture's image that marks Region.
    static QRect Mark(const TRegion& region, QSize picture);
};
