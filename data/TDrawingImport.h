// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Turns a teacher's own drawing (PNG, JPEG, BMP or SVG) into a picture of the
// program's kind: black lines on white, fitted into the picture size, with one
// colour point deep inside every region a child can colour. The regions and
// points are found by the same code that analyses the program's own pictures.

#include "data/TQuiloFiles.h"

#include <QByteArray>
#include <QString>
#include <vector>

class TDrawingImport {
public:
    // Why a drawing could not be turned into a picture.
    enum class TError {
        None,
        NotAnImage, // unreadable, not a supported image, or the file is missing
        TooLarge, // more than MaxSourcePixels, refused before decoding
        NoRegion, // no closed region large enough to colour: lines with gaps, or blank paper
        LooksLikePhoto, // no paper to colour on: a photo or a painting, not a line drawing
        TooManyRegions, // more than TQuiloFile::MaxPoints regions after merging
    };

    struct TResult {
        TError Error = TError::None;
        // The picture's bitmap file, in the same format as the pictures of
        // the program's archive (what TQuiloFiles::GetPictureStream gives).
        QByteArray Bitmap;
        // One point per region, each with a default colour code such that
        // regions that share a line get different colours.
        std::vector<TQuiloPoint> Points;
    };

    static constexpr qint64 MaxSourcePixels = 40'000'000;

    // Reads the drawing at Path (its format from its contents; SVG also by
    // its ".svg" extension).
    static TResult FromFile(const QString& path);
    // The same for a drawing already in memory.
    static TResult FromBytes(const QByteArray& bytes);

private:
    static TResult Import(const QByteArray& bytes, bool svg);
};
