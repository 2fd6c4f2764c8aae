// SPDX-License-Identifier: GPL-3.0-or-later
// Memory streams as the sound library sees them: references, ownership of
// the held bytes, behaviour without a device, and what an open sound reports.

#include "audio/TKVFmodStream.h"

#include "DeviceFixture.h"
#include "TestSounds.h"
#include "platform/TKVRefPtr.h"

#include <gtest/gtest.h>

namespace {

// A memory stream that tells when it is freed.
class WatchedStream : public TMemoryStream {
public:
    // The flag must outlive the stream, because the destructor writes through the pointer.
    WatchedStream(QByteArray bytes, bool* freed)
        : TMemoryStream(std::move(bytes))
        , m_freed(freed)
    {
    }
    ~WatchedStream() override { *m_freed = true; }

private:
    bool* m_freed;
};

TEST(FmodStreamTest, ReleaseFreesTheObjectWithItsBytesOnlyAtTheLastReference)
{
    bool freed = false;
    auto* stream = new TKVFmodStream;
    stream->SetMemoryStream(new WatchedStream("abc", &freed));
    // A new object has a count of 0. Releasing it there neither frees it nor takes the count below
    // zero, so the object can still be used.
    stream->Release();
    EXPECT_EQ(stream->RefCount(), 0);
    stream->AddRef();
    stream->AddRef();
    stream->Release();
    EXPECT_FALSE(freed);
    // The second Release takes the count from 1 to 0. The object goes and takes the memory stream
    // it owns with it, so the pointer is dead from here on.
    stream->Release();
    EXPECT_TRUE(freed);
}

TEST(FmodStreamTest, SetMemoryStreamReplacesAndFreesOnlyWhatItOwns)
{
    bool firstFreed = false;
    bool secondFreed = false;
    TKVRefPtr<TKVFmodStream> stream(new TKVFmodStream);
    auto* first = new WatchedStream("first", &firstFreed);
    stream->SetMemoryStream(first);
    // Setting the stream that is already held must not free it, or the object would be left
    // holding a dead pointer.
    stream->SetMemoryStream(first);
    EXPECT_FALSE(firstFreed);
    stream->SetMemoryStream(new WatchedStream("second", &secondFreed));
    EXPECT_TRUE(firstFreed);
    EXPECT_EQ(stream->Size(), 6);

    stream->SetMemoryStream(nullptr);
    EXPECT_TRUE(secondFreed);

    bool keptFreed = false;
    // Ownership is given up before the next stream is handed over: that one lives on the stack and
    // must never be deleted by the object.
    stream->SetOwnsStream(false);
    WatchedStream kept("kept", &keptFreed);
    stream->SetMemoryStream(&kept);
    stream->SetMemoryStream(nullptr);
    EXPECT_FALSE(keptFreed) << "a stream the object does not own is left alone";
}

TEST(FmodStreamTest, ReadsAndSeeksTheHeldBytesButNeverWrites)
{
    TKVRefPtr<TKVFmodStream> stream(TestSounds::StreamOf("0123456789"));
    char buffer[4] = {};
    EXPECT_EQ(stream->Seek(3, TSeekOrigin::soBeginning), 3);
    EXPECT_EQ(stream->Read(buffer, 4), 4);
    EXPECT_EQ(QByteArray(buffer, 4), "3456");
    // Nothing is written and the count returned is 0; the held bytes stay as they were.
    EXPECT_EQ(stream->Write("xx", 2), 0);
    EXPECT_EQ(stream->MemoryStream()->Bytes(), "0123456789");
    // Counted from the end of the ten bytes: 10 - 2 = 8.
    EXPECT_EQ(stream->Seek(-2, TSeekOrigin::soEnd), 8);
    // The mixer opens a stream by this text, so its fixed length and capitals matter beyond this
    // test.
    EXPECT_EQ(stream->IdentityText().size(), 8);
    EXPECT_EQ(stream->IdentityText(), stream->IdentityText().toUpper());
}

TEST(FmodStreamTest, WithoutDeviceNothingOpens)
{
    // This closes the library for the whole process. Tests built on DeviceTest call Startup again
    // in their own SetUp.
    TKVSoundLibrary::Instance().Shutdown();
    TKVRefPtr<TKVFmodStream> stream(TestSounds::StreamOf(TestSounds::SineWav(200)));
    stream->Open();
    EXPECT_FALSE(stream->IsOpen());
    EXPECT_EQ(stream->Handle(), 0);
    EXPECT_EQ(stream->GetLength(), -1);
    EXPECT_EQ(stream->GetLengthMs(), -1);
    EXPECT_EQ(stream->GetTime(), -1);
    EXPECT_FALSE(stream->SetTime(0));
    EXPECT_EQ(stream->Channels(), 0);
    EXPECT_FALSE(SoundAvailable());
    EXPECT_FALSE(MusicAvailable());
}

struct LayoutCase {
    int Rate;
    int Channels;
    int Format;
    int ExpectedChannels;
    // Describes the sound as decoded, not as stored: stereo float is expected as 2 * 16 = 32,
    // while mono 8-bit stays 8.
    int ExpectedBitsTimesChannels;
};

class FmodStreamLayoutTest : public DeviceTest, public ::testing::WithParamInterface<LayoutCase> { };

TEST_P(FmodStreamLayoutTest, OpenSoundReportsItsLayout)
{
    const LayoutCase& c = GetParam();
    // A quarter of a second, rounded down: a rate of 22050 gives 5512 frames.
    const int frames = c.Rate / 4;
    TKVRefPtr<TKVFmodStream> stream(TestSounds::StreamOf(
        TestSounds::Make(SF_FORMAT_WAV | c.Format, c.Rate, c.Channels, frames, [](int, int) { return int16_t(256); })));
    stream->Open();
    ASSERT_TRUE(stream->IsOpen());
    // The length counts two bytes for each sample whatever the file holds. The 8-bit case has 2000
    // frames and so reports 4000 bytes.
    EXPECT_EQ(stream->GetLength(), frames * c.Channels * 2);
    // Whole milliseconds, rounded down: 5512 * 1000 / 22050 gives 249.
    EXPECT_EQ(stream->GetLengthMs(), frames * 1000 / c.Rate);
    EXPECT_EQ(stream->GetTime(), 0);
    EXPECT_EQ(stream->Channels(), c.ExpectedChannels);
    EXPECT_EQ(stream->BitsTimesChannels(), c.ExpectedBitsTimesChannels);
    EXPECT_DOUBLE_EQ(stream->GetRateKHz(), c.Rate / 1000.0);
    // For 44100 Hz in 16-bit stereo this is 44.1 * 32 / 8 = 176.4.
    EXPECT_DOUBLE_EQ(stream->GetKBytesPerSecond(), c.Rate / 1000.0 * c.ExpectedBitsTimesChannels / 8);
    EXPECT_TRUE(stream->SetTime(100));
    EXPECT_EQ(stream->GetTime(), 100);
    stream->Close();
    EXPECT_FALSE(stream->IsOpen());
    EXPECT_EQ(stream->GetLength(), -1);
}

INSTANTIATE_TEST_SUITE_P(Layouts, FmodStreamLayoutTest,
    ::testing::Values(LayoutCase { 22050, 1, SF_FORMAT_PCM_16, 1, 16 },
        LayoutCase { 44100, 2, SF_FORMAT_PCM_16, 2, 32 }, LayoutCase { 8000, 1, SF_FORMAT_PCM_U8, 1, 8 },
        LayoutCase { 48000, 2, SF_FORMAT_FLOAT, 2, 32 }));

TEST_F(DeviceTest, StreamsThatAreNotSoundsStayClosed)
{
    const QByteArray wav = TestSounds::SineWav(100);
    // Nothing, zeros, a WAV that breaks off inside its header, and a RIFF start with no content
    // behind it.
    for (const QByteArray& bytes :
        { QByteArray(), QByteArray(5000, '\0'), wav.left(40), QByteArray("RIFF\xff\xff\xff\xffWAVE", 12) }) {
        TKVRefPtr<TKVFmodStream> stream(TestSounds::StreamOf(bytes));
        stream->Open();
        EXPECT_FALSE(stream->IsOpen()) << bytes.size();
        EXPECT_LE(stream->GetLength(), 0);
    }
    // An object that was never given a memory stream has to survive Open as well.
    TKVRefPtr<TKVFmodStream> empty(new TKVFmodStream);
    empty->Open();
    EXPECT_FALSE(empty->IsOpen());
}

} // namespace
