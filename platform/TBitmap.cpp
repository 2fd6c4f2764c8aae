// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TBitmap.h"

#include "platform/Exception.h"
#include "platform/TPngCheck.h"
#include "platform/TStream.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace {

// Holds one image and checks the size of what is decoded into it. Loading goes from file to stream
// to byte array to a local image, which replaces m_image as the last step, so an exception on the
// way leaves the old picture in place. Saving encodes the whole picture in memory before anything
// is written to the stream.
QImage ToPixelFormat(QImage image)
{
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32)
        return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

void CheckSize(int width, int height)
{
    // Both limits count: 8192 x 2048 takes exactly 67108864 bytes and passes, while 8192 x 2049
    // has legal sides but too many bytes.
    if (width <= 0 || height <= 0 || width > TBitmap::MaxSide || height > TBitmap::MaxSide
        || int64_t(width) * height * 4 > TBitmap::MaxBytes)
        throw EInvalidFormat(QStringLiteral("Bitmap size %1 x %2 is not supported").arg(width).arg(height));
}

}

TBitmap::TBitmap(int width, int height) { SetSize(width, height); }

TBitmap::TBitmap(QImage image)
    : m_image(ToPixelFormat(std::move(image)))
{
}

void TBitmap::SetSize(int width, int height)
{
    if (width <= 0 || height <= 0) {
        m_image = QImage();
        return;
    }
    CheckSize(width, height);
    QImage resized(width, height, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so they are set to white here.
    resized.fill(0xFFFFFFFFu);
    m_image = std::move(resized);
}

void TBitmap::LoadFromStream(TStream& stream)
{
    QByteArray bytes = stream.ReadAll();
    if (TPngCheck::ChunkRunsPastTheEnd(bytes))
        throw EInvalidFormat(QStringLiteral("Bitmap image is not valid: a part is longer than the file"));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Qt takes this limit in megabytes: 64 + 1 = 65.
    reader.setAllocationLimit(int(MaxBytes / (1024 * 1024)) + 1);
    const QSize size = reader.size();
    // Some formats cannot tell their size before decoding; those rely on the allocation limit and
    // on the check after read().
    if (size.isValid())
        CheckSize(size.width(), size.height());
    QImage image = reader.read();
    if (image.isNull())
        throw EInvalidFormat(QStringLiteral("Bitmap image is not valid: %1").arg(reader.errorString()));
    CheckSize(image.width(), image.height());
    m_image = ToPixelFormat(std::move(image));
}

void TBitmap::LoadFromFile(const QString& fileName)
{
    TFileStream file(fileName, TFileMode::fmOpenRead);
    LoadFromStream(file);
}

void TBitmap::SaveToStream(TStream& stream) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(m_image.convertToFormat(QImage::Format_RGB32)))
        throw EWriteError(QStringLiteral("Cannot write bitmap: %1").arg(writer.errorString()));
    stream.WriteBuffer(bytes.constData(), bytes.size());
}

void TBitmap::SaveToFile(const QString& fileName) const
{
    TFileStream file(fileName, TFileMode::fmCreate);
    SaveToStream(file);
}
