// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the sprite bitmap reader: every input must either
// load a bitmap within the size limits or raise the platform's reading error,
// never crash or allocate without bound.

#include "platform/Exception.h"
#include "platform/TStream.h"
#include "sprites/TKVSpriteBitmap.h"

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
    TMemoryStream stream(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    TKVSpriteBitmap bitmap;
    try {
        bitmap.LoadFromStream(stream, size % 2 == 0);
    } catch (const Exception&) {
        return 0;
    }
    if (bitmap.Width() > TKVSpriteBitmap::MaxSide || bitmap.Height() > TKVSpriteBitmap::MaxSide)
        std::abort();
    // Touch the pixels the way the compositor does.
    TKVSpriteBitmap target;
    target.SetSize(64, 64, clWhite);
    bitmap.DrawTo(target, -3, -5, 200);
    bitmap.MirrorX();
    return 0;
}
