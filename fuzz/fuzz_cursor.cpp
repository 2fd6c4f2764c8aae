// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the cursor decoder as if they came out of the
// cursor archive: a damaged picture gives no cursor (the program then uses a
// stand-in shape), never a crash, and a decoded one keeps its hot spot inside.

#include "desktop/TKVCursors.h"

#include <QByteArray>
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
    const auto cursor = TKVCursors::DecodeCursor(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (cursor) {
        const QPixmap pixmap = cursor->pixmap();
        const QPoint hot = cursor->hotSpot();
        if (hot.x() < 0 || hot.y() < 0 || hot.x() >= pixmap.width() || hot.y() >= pixmap.height())
            std::abort();
    }
    return 0;
}
