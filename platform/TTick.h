// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A monotonic millisecond tick that never wraps, for deadlines and elapsed
// times (waits, exercise timing).

#include <cstdint>

uint64_t GetTickCount64();
