// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the drawing import: every input must give either a
// refusal with its reason or a picture the program can use, never crash or
// allocate without bound.

#include "data/TDrawingImport.h"
#include "data/TPictureBitmap.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TDrawingImport::TResult result
        = TDrawingImport::FromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (result.Error != TDrawingImport::TError::None)
        return 0;
    if (result.Bitmap.isEmpty() || result.Points.empty() || int(result.Points.size()) > TQuiloFile::MaxPoints)
        std::abort();
    for (const TQuiloPoint& p : result.Points)
        if (p.X < 0 || p.Y < 0 || p.X >= TPictureBitmap::Width || p.Y >= TPictureBitmap::Height)
            std::abort();
    return 0;
}
