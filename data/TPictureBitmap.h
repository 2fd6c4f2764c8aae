// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The line bitmap of a picture as the program ships and reads it: 300 x 280
// pixels, black lines on white, stored as an 8-bit Windows bitmap with a
// two-colour palette. The data tool's pictures and the teacher's imported
// drawings are written by the same code, so the activities read both alike.

#include <QByteArray>
#include <QImage>

class TPictureBitmap {
public:
    static constexpr int Width = 300;
    static constexpr int Height = 280;

    // The bitmap bytes of Outline, where a pixel whose RGB is 0x000000 is
    // line and every other pixel paper. The bytes depend only on the pixels,
    // so encoding the same picture again gives the same CRC-32.
    static QByteArray Encode(const QImage& outline);
};
