#include "tools/PictureArchive.h"

#include "data/PersistentClasses.h"
#include "data/TKVZipWriter.h"
#include "data/TQuiloFiles.h"
#include "platform/Exception.h"

QByteArray PictureColourFile(const BuiltPicture& picture)
{
    if (int(picture.Points.size()) > TQuiloFile::MaxPoints)
        throw EInvalidFormat(
            QStringLiteral("Picture %1 has more than %2 colour points").arg(picture.Name).arg(TQuiloFile::MaxPoints));
    RegisterPersistentClasses();
    auto file = TKVPersistent::Create<TQuiloFile>(picture.Name, 1);
    // The colour file keeps the checksum as a signed 32-bit number.
    file->BmpCrc32 = int32_t(picture.Crc32);
    for (const PicturePoint& point : picture.Points) {
        auto element = TKVPersistent::Create<TQuiloXmlElement>();
        element->X = int16_t(point.X);
        element->Y = int16_t(point.Y);
        element->Color = int16_t(point.Code);
        file->AddItem(QString(), std::move(element));
    }
    QByteArray bytes = file->SaveToBytes(QString(), QStringLiteral("QuiloPCI"));
    if (bytes.size() > TQuiloFile::MaxColourFileSize)
        throw EInvalidFormat(QStringLiteral("The colour file of picture %1 is longer than %2 bytes")
                                 .arg(picture.Name)
                                 .arg(TQuiloFile::MaxColourFileSize));
    return bytes;
}

void WritePictureArchive(const std::vector<BuiltPicture>& pictures, const QString& fileName, const QByteArray& password)
{
    TKVZipWriter writer(fileName);
    for (const BuiltPicture& picture : pictures) {
        writer.AddEntry(TQuiloFile::BitmapName(picture.Name), picture.Bitmap, password);
        writer.AddEntry(TQuiloFile::ColourFileName(picture.Name), PictureColourFile(picture), password);
    }
    writer.Commit();
}
