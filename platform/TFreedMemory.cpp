// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TFreedMemory.h"

#include <QCoreApplication>
#include <QPixmapCache>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr int DelayMs = 1000;
// The C library's own starting limit: a picture of 300 x 280 pixels
// (336 KB) is well above it, a sprite's small bookkeeping well below.
constexpr int LargeBlockBytes = 128 * 1024;

}

void TFreedMemory::GiveBackSoon()
{
    static QTimer* timer = nullptr;
    if (!QCoreApplication::instance())
        return;
    if (!timer) {
        // Owned by the application, so it goes with it.
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setInterval(DelayMs);
        QObject::connect(timer, &QTimer::timeout, [] { GiveBack(); });
        QObject::connect(timer, &QObject::destroyed, [] { timer = nullptr; });
    }
    timer->start();
}

bool TFreedMemory::GiveBack()
{
    // Qt keeps the pixmaps its style and icons drew, up to 10 MB; over a
    // morning of activities and dialogs that cache fills up with drawings
    // rarely asked for again.
    QPixmapCache::clear();
#if defined(__GLIBC__)
    malloc_trim(0);
    return true;
#else
    return false;
#endif
}

bool TFreedMemory::KeepLargeBlocksApart()
{
#if defined(__GLIBC__)
    return mallopt(M_MMAP_THRESHOLD, LargeBlockBytes) == 1;
#else
    return false;
#endif
}
