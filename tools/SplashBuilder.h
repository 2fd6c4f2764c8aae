// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Builds the splash animation archive: the program's title drawn letter by
// letter for the 438 x 328 splash form, as plain frame bitmaps, and the
// sequence entry that lists them, enciphered with the splash password.

#include "tools/BuiltEntry.h"

#include <QByteArray>
#include <QImage>
#include <vector>

class SplashBuilder {
public:
    static constexpr int FrameWidth = 438;
    static constexpr int FrameHeight = 328;
    static constexpr int FrameCount = 24;
    static constexpr int FrameTime = 100;
    static inline const QString Archive = QStringLiteral("Splash.KAF");
    static inline const QString SequenceEntry = QStringLiteral("Splash.kas");

    // Frame Index (0-based) of the animation.
    static QImage Frame(int index);
    // The sequence document (root "Data") in plain ISO-8859-1 XML.
    static QByteArray SequenceXml();
    // Every entry of the archive; the sequence enciphered with Password.
    static std::vector<BuiltEntry> BuildEntries(const QByteArray& password);
};
