// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Builds the shipped form of every picture: its line bitmap (Windows bitmap
// bytes and CRC-32) and its colour points, and writes them out for the data
// build.

#include "tools/PictureAnalyzer.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

class PictureSource;

struct BuiltPicture {
    QString Name;
    QString Kind; // "simple" or "rich" (PictureRules)
    QByteArray Bitmap; // the "<name>.bmp" entry, byte for byte
    uint32_t Crc32 = 0; // of Bitmap
    QImage Outline; // the same pixels, ready to draw
    std::vector<PicturePoint> Points;
};

// Renders and checks one picture against the analyzer and the house rules
// (PictureRules); raises EInvalidFormat naming every fault.
BuiltPicture BuildPicture(const PictureSource& source);

// Every "*.svg" of SourceDir, sorted by name. One bad picture stops the build,
// since shipping a picture a child cannot colour is worse than shipping none;
// the message lists every bad picture, one per line, so all can be mended at once.
std::vector<BuiltPicture> BuildPictures(const QString& sourceDir);

// Writes "<name>.bmp" and "<name>.points" (first line "crc32 <signed value>",
// then one "x y code" line per point) for each picture into OutDir.
void WritePictureFolder(const std::vector<BuiltPicture>& pictures, const QString& outDir);
