// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Draws the jigsaw moulds of the mould puzzle: 300 x 280 white drawings whose
// pure black cut lines split the picture into Cols x Rows pieces with classic
// knobs and holes. Every piece is one closed region around its cell's centre
// and reaches at most 25 pixels beyond its cell, the margin a cut piece has.

#include <QImage>
#include <QString>
#include <vector>

struct MouldSpec {
    QString fileName;
    int cols;
    int rows;
    unsigned seed;
};

class MouldBuilder {
public:
    static constexpr int Width = 300;
    static constexpr int Height = 280;
    // How far a piece may reach beyond its cell.
    static constexpr int Margin = 25;
    static inline const QString Archive = QStringLiteral("P1Scen6.KRF");

    // The four moulds: 3x4, 4x4, 4x5 and 5x5 (columns x rows).
    static std::vector<MouldSpec> Moulds();

    // The same arguments always give the same pixels. Raises ERangeError for
    // a grid whose pieces would be too small to carry a knob.
    static QImage Build(int cols, int rows, unsigned seed);
};
