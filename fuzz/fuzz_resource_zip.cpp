// SPDX-License-Identifier: GPL-3.0-or-later
// Opens arbitrary bytes as a resource archive: through the resource helper as
// the program does, and through the archive reader directly, listing and
// extracting every entry. Damaged archives must end in a closed archive or an
// exception of ours, never in a crash or an unbounded allocation.
#include "data/TKVProjectId.h"
#include "data/TKVResourceHelper.h"
#include "data/TKVZipArchive.h"
#include "platform/TBitmap.h"
#include "platform/TStream.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstdint>
#include <unistd.h>

namespace {

QString TempFolder()
{
    static const QString folder = [] {
        const QString path = QDir::tempPath() + QStringLiteral("/quilo-fuzz-%1").arg(getpid());
        QDir().mkpath(path);
        return path;
    }();
    return folder;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString folder = TempFolder();
    {
        QFile file(folder + QStringLiteral("/P1Fuzz.krf"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    TKVProjectId::SetStartFolder(folder);

    TKVZipArchive archive;
    try {
        archive.Open(folder + QStringLiteral("/P1Fuzz.krf"));
    } catch (const Exception&) {
        return 0;
    }
    archive.SetPassword("fuzz");
    for (int i = 0; i < archive.Count(); ++i) {
        TMemoryStream stream;
        try {
            archive.ExtractToStream(i, stream);
        } catch (const Exception&) {
        }
    }

    TKVResourceHelper helper;
    helper.SetFileName(QStringLiteral("p1fuzz.KRF"));
    for (const TKVZipEntry& entry : archive.Entries()) {
        TMemoryStream stream;
        try {
            helper.ExtractToStream(entry.Name, stream);
            helper.CreateResourceObject(entry.Name);
        } catch (const Exception&) {
        }
    }
    return 0;
}
