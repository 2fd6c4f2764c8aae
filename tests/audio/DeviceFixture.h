#pragma once

// Tests that play through the real output device (SDL's dummy driver when
// headless, which still consumes sound in real time). They are skipped,
// visibly, when no device can be opened.

#include "audio/TKVSoundLibrary.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
            qputenv("SDL_AUDIODRIVER", "dummy");
        if (!TKVSoundLibrary::Instance().Startup())
            GTEST_SKIP() << "no audio output device";
    }

    // Runs the event loop until Done holds or TimeoutMs pass; true when it held.
    static bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 5000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > timeoutMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
        return true;
    }

    // Runs the event loop for Ms milliseconds.
    static void Spin(int ms)
    {
        WaitUntil([] { return false; }, ms);
    }
};
