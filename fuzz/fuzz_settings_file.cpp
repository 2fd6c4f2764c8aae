// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the settings-file parser: it must never crash, and
// what it keeps must write out and read back to the same text, so that a
// repaired file is stable from one start to the next.

#include "settings/TKVSettingsFile.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TKVSettingsFile first;
    first.Parse(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QString written = first.Serialize();
    TKVSettingsFile second;
    second.Parse(written);
    if (second.Serialize() != written)
        std::abort();
    return 0;
}
