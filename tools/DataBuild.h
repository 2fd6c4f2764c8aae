// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The data build: makes every data file the program needs, from the sources
// under assets/, into the program folder. The archives are written whole and
// deterministically, so the same sources always give the same bytes.

#include "data/TKVDictionary.h"
#include "tools/BuiltEntry.h"

#include <QByteArray>
#include <QString>
#include <vector>

class DataBuild {
public:
    // The translations come from PoDir (quilo/ and rizeve/, one PO file per
    // language); by default the po folder beside AssetsDir.
    DataBuild(QString assetsDir, QString outDir, QString poDir = {});

    // Builds everything; raises an Exception naming what failed.
    void Run();

    // The steps, each usable on its own.
    void BuildResourceArchives() const;
    void BuildSoundArchive() const;
    void BuildPictureArchive() const;
    void BuildDictionaries() const;
    void BuildDefaultOptions() const;

    // Writes Entries grouped by archive, one ZIP file per archive under OutDir.
    static void WriteArchives(
        const std::vector<BuiltEntry>& entries, const QString& outDir, const QByteArray& password = {});
    // Makes one dictionary from a folder of PO files (its LINGUAS, in order).
    static TKVDictionary::Table ReadDictionarySources(const QString& folder);

private:
    QString m_assetsDir;
    QString m_outDir;
    QString m_poDir;
};
