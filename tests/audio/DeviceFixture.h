// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Tests that play through the real output device (SDL's dummy driver when
// headless, which still consumes sound in real time). They are skipped,
// visibly, when no device can be opened.

#include "audio/TKVSoundLibrary.h"
#include "tests/common/EventLoopWait.h"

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
};
