// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The last inputs the monkey gave, kept in a fixed ring of plain text lines so
// that they can still be printed from a crash handler, where nothing may be
// allocated.

#include <array>
#include <atomic>
#include <cstddef>

class TInputLog {
public:
    static constexpr size_t Lines = 40;
    static constexpr size_t LineLength = 120;

    static TInputLog& Instance();

    void SetSeed(unsigned seed) { m_seed = seed; }
    // Records one input; longer texts are cut.
    void Add(const char* text);
    // Writes the seed and the last inputs, oldest first, to standard error
    // with write(2) only.
    void Dump(const char* reason) const;

private:
    std::array<std::array<char, LineLength>, Lines> m_lines {};
    std::atomic<size_t> m_count { 0 };
    unsigned m_seed = 0;
};
