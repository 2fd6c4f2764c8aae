// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the colour-file reader of a picture and checks the
// points it accepts against a 300 x 280 bitmap: it must raise a clear error or
// load, never crash.

#include "data/PersistentClasses.h"
#include "data/TQuiloFiles.h"
#include "platform/TStream.h"

#include <QByteArray>
#include <cstdint>

namespace {

QByteArray BitmapHeader()
{
    QByteArray bmp(54, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    bmp[14] = 40;
    bmp[18] = char(300 & 0xFF);
    bmp[19] = char(300 >> 8);
    bmp[22] = char(280 & 0xFF);
    bmp[23] = char(280 >> 8);
    return bmp;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > size_t(TQuiloFile::MaxColourFileSize))
        return 0;
    RegisterPersistentClasses();
    static const QByteArray bitmap = BitmapHeader();
    auto file = TKVPersistent::Create<TQuiloFile>(QStringLiteral("fuzz"), 1);
    TMemoryStream stream(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    try {
        file->LoadFromStream(stream);
        file->CheckPoints(bitmap);
        int count = 0;
        TQuiloFile::TPoints points {};
        file->CopyPoints(count, points);
    } catch (const Exception&) {
    }
    return 0;
}
