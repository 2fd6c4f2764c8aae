// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The table of the program's UI bitmaps (assets/bitmaps/manifest.tsv): which
// SVG makes which bitmap, at what size, for which archives, and which colours
// the program keys on so that the renderer keeps them exact.

#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <vector>

struct BitmapSpec {
    // How the bitmap's transparent parts are written.
    enum class Transparency {
        None, // fully opaque picture; nothing keys on its colours
        Key, // transparent parts become the key colour, top-left included
        UniqueCorner // opaque, but the top-left pixel gets a colour of its own
    };

    QString fileName; // entry name, such as "verfpot.bmp"
    QString svgName; // source file in assets/bitmaps
    QStringList archives; // archives that carry the entry
    int width = 0;
    int height = 0;
    Transparency transparency = Transparency::None;
    QRgb key = 0; // the key colour (Key) or the corner colour (UniqueCorner)
    QRgb matte = 0; // colour that soft edges are blended onto
    QList<QRgb> exact; // colours drawn without anti-aliasing and nowhere else
    QList<QRgb> avoid; // colours that must not occur at all
    QString notes;
};

class BitmapManifest {
public:
    // Largest side we accept; the biggest bitmap of the program is 648 wide.
    static constexpr int MaxSide = 2048;

    // Reads the tab-separated table. Raises EFOpenError when the file cannot
    // be read and EInvalidFormat, naming the line, for a malformed row.
    static std::vector<BitmapSpec> Load(const QString& fileName);
    static std::vector<BitmapSpec> Parse(const QByteArray& text);

private:
    static QList<QRgb> ParseColours(const QString& field, int lineNumber);
};
