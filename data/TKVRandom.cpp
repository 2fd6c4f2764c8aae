// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TKVRandom.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>

namespace {

// Seeds the generator from system entropy mixed with the clock or, for a replay, from a sequence
// fixed by an environment variable. Text that is missing, empty or not wholly a decimal number,
// such as "12x", gives no replay seed.
std::optional<uint64_t> SeedFromEnvironment()
{
    const char* text = std::getenv("QUILO_RANDOM_SEED");
    if (!text || !*text)
        return std::nullopt;
    char* end = nullptr;
    const unsigned long long seed = std::strtoull(text, &end, 10);
    if (*end)
        return std::nullopt;
    return seed;
}

// SplitMix64 over a shared counter: well-spread seeds, the same sequence in
// every run that starts from the same seed.
uint32_t NextReplaySeed(std::atomic<uint64_t>& state)
{
    constexpr uint64_t Step = 0x9E3779B97F4A7C15ull;
    // fetch_add returns the old value, so Step is added again to get the counter value that
    // belongs to this call alone, even between threads.
    uint64_t z = state.fetch_add(Step) + Step;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t(z ^ (z >> 31));
}

}

void TKVRandom::Randomize()
{
    static const std::optional<uint64_t> replaySeed = SeedFromEnvironment();
    if (replaySeed) {
        // One counter serves every generator in the process, so objects reseeded in turn get
        // different seeds, and repeating the order of calls repeats the seeds.
        static std::atomic<uint64_t> state { *replaySeed };
        m_engine.seed(NextReplaySeed(state));
        return;
    }
    std::random_device device;
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    m_engine.seed(device() ^ uint32_t(ticks) ^ uint32_t(uint64_t(ticks) >> 32));
}

int TKVRandom::Below(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_engine); }
