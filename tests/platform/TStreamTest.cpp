// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TStream.h"

#include "platform/Exception.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(TMemoryStreamTest, WritesGrowAndReadsStopAtTheEnd)
{
    TMemoryStream stream;
    stream.WriteBuffer("abcdef", 6);
    EXPECT_EQ(stream.Size(), 6);
    stream.SetPosition(4);
    char buffer[8] = {};
    // Read returns how many bytes it got, here the two left after position 4, and does not throw
    // when that is fewer than asked.
    EXPECT_EQ(stream.Read(buffer, 8), 2);
    EXPECT_EQ(QByteArray(buffer, 2), QByteArray("ef"));
    stream.SetPosition(2);
    // Writing inside the stream overwrites rather than inserts: "cdef" is replaced and the size
    // stays 6.
    stream.WriteBuffer("XYZW", 4);
    EXPECT_EQ(stream.Bytes(), QByteArray("abXYZW"));
    stream.SetPosition(5);
    // ReadBuffer demands the full count. One byte is left at position 5, so asking for two throws
    // where Read would return 1.
    EXPECT_THROW(stream.ReadBuffer(buffer, 2), EReadError);
}

TEST(TFileStreamTest, MissingFileRaisesFileOpenError)
{
    // Opening for reading does not create the file, so the constructor itself throws.
    EXPECT_THROW(TFileStream("/nonexistent/folder/file.bin", TFileMode::fmOpenRead), EFOpenError);
}

TEST(TMemoryStreamTest, SeekFromEachOriginClampsAtTheStart)
{
    TMemoryStream stream(QByteArray("0123456789"));
    stream.SetPosition(4);
    const struct {
        int64_t offset;
        TSeekOrigin origin;
        int64_t expected;
    } cases[] = {
        { 3, TSeekOrigin::soBeginning, 3 },
        { 2, TSeekOrigin::soCurrent, 5 },
        { -2, TSeekOrigin::soEnd, 8 },
        { -20, TSeekOrigin::soCurrent, 0 },
        { 5, TSeekOrigin::soEnd, 15 },
    };
    // The seeks run one after another from position 4: 3, then 3 + 2 = 5, then 10 - 2 = 8, then 8
    // - 20 clamped to 0. The last goes to 10 + 5 = 15, past the end, where the read and write
    // below begin.
    for (const auto& c : cases)
        EXPECT_EQ(stream.Seek(c.offset, c.origin), c.expected) << c.offset;
    // Reading past the end yields nothing; writing there fills the gap with zeros.
    char byte = 0;
    EXPECT_EQ(stream.Read(&byte, 1), 0);
    stream.WriteBuffer("x", 1);
    EXPECT_EQ(stream.Bytes(), QByteArray("0123456789", 10) + QByteArray(5, '\0') + "x");
}

TEST(TMemoryStreamTest, CopyFromTakesACountOrTheWholeSource)
{
    TMemoryStream source(QByteArray("abcdefgh"));
    source.SetPosition(2);
    TMemoryStream target;
    // A count above zero copies from the source's current position, so it starts at "c" and not at
    // "a".
    EXPECT_EQ(target.CopyFrom(source, 3), 3);
    EXPECT_EQ(target.Bytes(), QByteArray("cde"));
    // A count of zero copies all of the source from its start.
    EXPECT_EQ(target.CopyFrom(source, 0), 8);
    EXPECT_EQ(target.Bytes(), QByteArray("cdeabcdefgh"));
    source.SetPosition(6);
    // Only two bytes remain after position 6, and a short copy is an error, not a smaller result.
    EXPECT_THROW(target.CopyFrom(source, 3), EReadError);
}

TEST(TFileStreamTest, WritesReadsAndResizesAFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stream.bin"));
    {
        // The block closes the file before it is opened again by path to be read.
        TFileStream file(path, TFileMode::fmCreate);
        file.WriteBuffer("hello world", 11);
        EXPECT_EQ(file.Size(), 11);
    }
    TMemoryStream copy;
    copy.LoadFromFile(path);
    EXPECT_EQ(copy.Bytes(), QByteArray("hello world"));
    {
        TFileStream file(path, TFileMode::fmOpenReadWrite);
        // Five back from the end of 11 bytes is position 6, and ReadAll returns what lies from
        // there to the end.
        file.Seek(-5, TSeekOrigin::soEnd);
        EXPECT_EQ(file.ReadAll(), QByteArray("world"));
        // Cuts the file to its first five bytes, which the next opening reads back as "hello".
        file.SetSize(5);
    }
    TFileStream file(path, TFileMode::fmOpenRead);
    EXPECT_EQ(file.ReadAll(), QByteArray("hello"));
    // The file was opened for reading only, so the write fails with an exception.
    EXPECT_THROW(file.WriteBuffer("x", 1), EWriteError);
}
