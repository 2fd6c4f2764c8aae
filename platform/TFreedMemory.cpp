#include "platform/TFreedMemory.h"

#include <QCoreApplication>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr int DelayMs = 1000;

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
#if defined(__GLIBC__)
    malloc_trim(0);
    return true;
#else
    return false;
#endif
}
