// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A small seedable random source, so that draws can be replayed in tests and
// reseeded from the clock in the program.

#include <cstdint>
#include <random>

class TKVRandom {
public:
    TKVRandom() { Randomize(); }
    explicit TKVRandom(uint32_t seed)
        : m_engine(seed)
    {
    }

    void Seed(uint32_t seed) { m_engine.seed(seed); }
    // Seeds from the clock and the system's entropy source. When the
    // environment names a seed in QUILO_RANDOM_SEED, the seeds come from a
    // sequence that starts there instead, so that a run can be replayed with
    // the same draws (the tests and the monkey's replays use this).
    void Randomize();
    // A number from 0 to Count - 1 with equal chances; Count must be above 0.
    int Below(int count);

private:
    std::mt19937 m_engine;
};
