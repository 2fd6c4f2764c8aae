// SPDX-License-Identifier: GPL-3.0-or-later
#include "TInputLog.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

void WriteText(const char* text) { [[maybe_unused]] auto written = ::write(STDERR_FILENO, text, std::strlen(text)); }

}

TInputLog& TInputLog::Instance()
{
    static TInputLog log;
    return log;
}

void TInputLog::Add(const char* text)
{
    // Plain load then store suffices for one writer. Index 40, the 41st input, reuses slot 0 but
    // is printed as number 41.
    const size_t index = m_count.load(std::memory_order_relaxed);
    auto& line = m_lines[index % Lines];
    std::snprintf(line.data(), line.size(), "%6zu %s", index + 1, text);
    // Published only after the text is in place; the acquire load in Dump pairs with this, so
    // another thread sees finished lines.
    m_count.store(index + 1, std::memory_order_release);
}

void TInputLog::Dump(const char* reason) const
{
    char header[160];
    std::snprintf(
        header, sizeof header, "\nmonkey: %s\nmonkey: replay with --seed %u; the last inputs were:\n", reason, m_seed);
    WriteText(header);
    const size_t count = m_count.load(std::memory_order_acquire);
    // With 41 inputs the loop starts at index 1, the oldest line left.
    for (size_t i = count > Lines ? count - Lines : 0; i < count; ++i) {
        WriteText("  ");
        WriteText(m_lines[i % Lines].data());
        WriteText("\n");
    }
}
