// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TPngCheck.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

QByteArray WholePng()
{
    QImage image(40, 30, QImage::Format_ARGB32);
    // The factors keep the colours within a byte: 39 * 6 is 234 and 29 * 8 is 232.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 6, y * 8, 90, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes straight into bytes, which is declared before it and so outlives it.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

// The header chunk's stated length, raised.
QByteArray WithHeaderLength(quint32 length)
{
    QByteArray bytes = WholePng();
    // The first chunk follows the 8-byte signature and opens with its length, four bytes in
    // big-endian order. Only these change, so the data and checksum stay as they were.
    qToBigEndian(length, bytes.data() + 8);
    return bytes;
}

// A cursor found by fuzzing: a damaged chunk leaves the next length field at
// 1.8 GB, which the PNG library allocated before reading.
QByteArray FoundByFuzzing()
{
    return QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAgAAAAICAMAAADz0U65AAAABlBMVEUAAAD///+l2Z/"
        "dAAAAAXRSTlNkZWZhdWx0AAt0RVh0SG90U3BvdFgAMDC"
        "WDbPcAAAAC3RFWHRIb3RTcG90WQAtNH6uf1EAAAAQS0RBVHjaY2BgRIMMZIkAAATIACFPRxnlAAAAAElFTkSuQmCC");
}

struct TCase {
    const char* Name;
    QByteArray Bytes;
    bool RunsPast;
};

TEST(TPngCheckTest, FindsChunksLongerThanTheFile)
{
    const QByteArray whole = WholePng();
    // A chunk takes 12 bytes besides its data: length, type and checksum. With the 8-byte
    // signature, a first chunk of size - 20 data bytes would just fill the file, and one more runs
    // past it. The header chunk has 13 data bytes and ends at 8 + 25 = 33, so a cut at 35 leaves
    // two bytes of the next length, too few to state anything. Cutting 20 bytes removes the
    // 12-byte end chunk and 8 bytes of the chunk before it.
    const TCase cases[] = {
        { "a whole PNG", whole, false },
        { "a whole PNG with bytes after its end", whole + QByteArray(5, 'x'), false },
        { "not a PNG", QByteArray("BM\x36\0\0\0", 6), false },
        { "nothing", QByteArray(), false },
        { "only the signature", whole.left(8), false },
        { "cut inside the image data", whole.left(whole.size() - 20), true },
        { "cut inside a length, which then states nothing", whole.left(35), false },
        { "a length of 2 GB", WithHeaderLength(0x7FFFFFFFu), true },
        { "a length one byte too long", WithHeaderLength(quint32(whole.size() - 8 - 12 + 1)), true },
        { "found by fuzzing", FoundByFuzzing(), true },
    };
    for (const TCase& test : cases)
        EXPECT_EQ(TPngCheck::ChunkRunsPastTheEnd(test.Bytes), test.RunsPast) << test.Name;
}

}
