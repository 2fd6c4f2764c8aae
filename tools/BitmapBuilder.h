// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Renders the program's UI bitmaps from their SVG sources (Qt Svg) to their
// exact sizes and writes them as 24-bit Windows bitmaps. Colours the program
// keys on (the transparent corner colour, the recoloured paint red, the pot
// rim) come out exact: soft edges never produce near-key pixels.

#include "tools/BitmapManifest.h"
#include "tools/BuiltEntry.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

class BitmapBuilder {
public:
    // Side of the sub-pixel grid used to draw exact colours without blending.
    static constexpr int CrispScale = 8;

    // Renders one bitmap; raises EInvalidFormat when the SVG does not parse.
    // The result is Format_RGB32 of the size the description gives.
    static QImage Render(const BitmapSpec& desc, const QByteArray& svg);

    // A 24-bit bottom-up Windows bitmap; the bytes depend on the pixels only.
    static QByteArray EncodeBmp24(const QImage& image);

    // Every bitmap of the manifest (assetsDir/bitmaps/manifest.tsv), once for
    // each archive that carries it, followed by the jigsaw moulds.
    static std::vector<BuiltEntry> BuildBitmaps(const QString& assetsDir);
    // The folders of the assets whose manifest.tsv lists bitmaps: the
    // program's own and the children's symbols.
    static const QStringList& BitmapFolders();

    // All UI bitmaps side by side on a checkerboard, the key colour shown as
    // the checkerboard, each with its name below: a sheet to judge the art by.
    struct SheetItem {
        QString label;
        QImage image; // RGB32, or ARGB32 with real transparency
        bool keyed = false; // pixels of Key are shown as the checkerboard
        QRgb key = 0;
    };
    static QImage ContactSheet(const std::vector<SheetItem>& items);

    // The #RRGGBB colours an SVG names; exact areas snap to these.
    static QList<QRgb> SvgPalette(const QByteArray& svg);

private:
    static QImage RenderArgb(const QByteArray& svg, int width, int height);
};
