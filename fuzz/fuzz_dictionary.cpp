// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary text to the dictionary reader: it must load or refuse with
// a reason, never crash; a refused text leaves the dictionary empty, and a
// loaded one translates any of its own source texts without failing.

#include "data/TKVDictionary.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    TKVDictionary dictionary;
    if (!dictionary.LoadFromText(text)) {
        if (dictionary.LanguageCount() != 0 || dictionary.ErrorText().isEmpty())
            std::abort();
        return 0;
    }
    QString error;
    const auto table = TKVDictionary::Parse(text, &error);
    if (!table)
        std::abort();
    for (int language = 1; language < dictionary.LanguageCount(); ++language) {
        dictionary.SetLanguageIndex(language);
        for (const QStringList& row : table->rows)
            if (!row.isEmpty())
                (void)dictionary.Translate(row.front());
    }
    return 0;
}
