// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Contact sheets for looking over the pictures: each picture as the child
// first sees it (bare lines) and as the model shows it (coloured from its
// colour points), so that an ugly or unclear drawing is caught before it ships.

#include "tools/PictureBuilder.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <vector>

// Fills the 4-connected area of non-black pixels around Start with Colour, as
// the program's border fill does; returns the number of pixels changed
// (0 when Start is on a line, outside, or already has Colour).
int FloodFillRegion(QImage& image, QPoint start, QRgb colour);

// The line bitmap coloured from its points with the fixed colours; "any
// colour" points show the grey of code 11, white codes stay white.
QImage ColourPicture(const QImage& outline, const std::vector<PicturePoint>& points);

// Writes "sheet.png" (all pictures, small) and "<name>.png" (one picture at
// full size, lines beside colours) into OutDir.
void WriteContactSheets(const std::vector<BuiltPicture>& pictures, const QString& outDir);
