// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TTick.h"

#include <chrono>

uint64_t GetTickCount64()
{
    using namespace std::chrono;
    // The steady clock ignores wall-clock changes; only differences between ticks mean anything.
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
