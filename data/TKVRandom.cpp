#include "data/TKVRandom.h"

#include <chrono>

void TKVRandom::Randomize()
{
    std::random_device device;
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    m_engine.seed(device() ^ uint32_t(ticks) ^ uint32_t(uint64_t(ticks) >> 32));
}

int TKVRandom::Below(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_engine); }
