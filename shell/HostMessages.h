// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the host and its children agree on: the logical size of every content
// form and the two messages a child posts to ask the host to switch forms.

#include <cstdint>

// The logical client size of every content form.
inline constexpr int LogicalWidth = 640;
inline constexpr int LogicalHeight = 480;

// Host window messages, always posted: open an activity, close it (or, from
// the main menu, ask the exit question). LParam of the first:
inline constexpr uint32_t WM_KIESSCENARIO = 2024;
inline constexpr uint32_t WM_SLUITSCENARIO = 2025;
inline constexpr intptr_t ksNextActivity = 0;
inline constexpr intptr_t ksStartSession = 1;
inline constexpr intptr_t ksColouringEditor = 9;
