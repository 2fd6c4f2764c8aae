// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How long the splash and the logo keep the user, as a percentage of their
// full length. The program runs them in full; its tests and benchmarks
// shorten them through the environment, so that a test that starts the
// program still shows both without waiting seconds for them.

class TStartScreenTimes {
public:
    // The environment variable that holds the percentage (1 to 100).
    static constexpr const char* Variable = "QUILO_START_SCREEN_PERCENT";

    // Full length unless the environment asks for less.
    static TStartScreenTimes FromEnvironment();

    int Percent = 100;

    // Milliseconds at the percentage, never below 1 so that a timer still runs.
    int Scaled(int milliseconds) const;
};
