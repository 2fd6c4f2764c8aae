// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Makes the program's eight pointer cursors from SVG sources listed in
// assets/cursors/cursors.tsv. Each becomes a 32 x 32 PNG with real
// transparency whose hot spot travels inside the file as the text keys
// "HotSpotX" and "HotSpotY", so the cursor table needs nothing else.

#include "tools/BuiltEntry.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QString>
#include <vector>

struct CursorSpec {
    int number = 0; // the cursor number the program uses (1-3, 100-104)
    QString resource; // the cursor's resource name, such as "hand"
    QString svgName;
    QPoint hotSpot;
};

class CursorBuilder {
public:
    static constexpr int Size = 32;
    static inline const QString Archive = QStringLiteral("P1Scenall.KRF");

    // Raises EFOpenError or EInvalidFormat (naming the line) on a bad table.
    static std::vector<CursorSpec> LoadTable(const QString& fileName);
    static std::vector<CursorSpec> ParseTable(const QByteArray& text);

    static QImage Render(const QByteArray& svg);
    // The entry name of a cursor: its resource name with ".png".
    static QString EntryName(const CursorSpec& desc);
    static QByteArray EncodePng(const QImage& image, QPoint hotSpot);
    // Reads the hot spot back from an encoded cursor; (0,0) when absent.
    static QPoint HotSpot(const QImage& decoded);

    static std::vector<BuiltEntry> BuildCursors(const QString& assetsDir);
};
