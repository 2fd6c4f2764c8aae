#include "platform/Exception.h"
#include "platform/TStream.h"

#include <gtest/gtest.h>

TEST(TMemoryStreamTest, WritesGrowAndReadsStopAtTheEnd)
{
    TMemoryStream stream;
    stream.WriteBuffer("abcdef", 6);
    EXPECT_EQ(stream.Size(), 6);
    stream.SetPosition(4);
    char buffer[8] = {};
    EXPECT_EQ(stream.Read(buffer, 8), 2);
    EXPECT_EQ(QByteArray(buffer, 2), QByteArray("ef"));
    stream.SetPosition(2);
    stream.WriteBuffer("XYZW", 4);
    EXPECT_EQ(stream.Bytes(), QByteArray("abXYZW"));
    stream.SetPosition(5);
    EXPECT_THROW(stream.ReadBuffer(buffer, 2), EReadError);
}

TEST(TFileStreamTest, MissingFileRaisesFileOpenError)
{
    EXPECT_THROW(TFileStream("/nonexistent/folder/file.bin", TFileMode::fmOpenRead), EFOpenError);
}
