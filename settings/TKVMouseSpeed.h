// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The system's pointer speed, which the program may set for the child and
// must give back at exit. Qt offers no way to read or change it, so on this
// platform the service is not available: Get returns the usual default and
// Set changes nothing. Callers check Available before they save or restore.

class TKVMouseSpeed {
public:
    // The speed the program assumes when the system tells it nothing (1..20).
    static constexpr int DefaultSpeed = 10;

    static bool Available();
    // The system's current speed, DefaultSpeed when not available.
    static int Get();
    // Sets the system's speed (telling other programs); false when not available.
    static bool Set(int speed);
};
