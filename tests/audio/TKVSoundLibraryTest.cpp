// SPDX-License-Identifier: GPL-3.0-or-later
// The output device follows the sound: it closes once everything has been
// silent a while, so an idle program does not keep a device thread busy, and
// the next sound opens it again and is heard.

#include "audio/TKVSoundLibrary.h"

#include "DeviceFixture.h"
#include "TestSounds.h"
#include "audio/TKVMixer.h"
#include "platform/TKVRefPtr.h"

namespace {

class SoundLibraryTest : public DeviceTest {
protected:
    static TKVSoundLibrary& Library() { return TKVSoundLibrary::Instance(); }
    static TKVMixer& Mixer() { return *Library().Mixer(); }

    int Open(const QByteArray& bytes)
    {
        m_stream = TKVRefPtr<TKVFmodStream>(TestSounds::StreamOf(bytes));
        m_stream->Open();
        return m_stream->Handle();
    }
    // The device closes a short while after the last sound.
    static bool WaitForClosedDevice()
    {
        return WaitUntil([] { return !Library().DeviceRunning(); }, 5000);
    }

    TKVRefPtr<TKVFmodStream> m_stream;
};

TEST_F(SoundLibraryTest, DeviceClosesWhenSilentAndOpensForTheNextSound)
{
    const int stream = Open(TestSounds::SineWav(100));
    ASSERT_GT(stream, 0);
    ASSERT_TRUE(WaitForClosedDevice()) << "nothing plays, so the device must close";

    for (int round = 0; round < 2; ++round) {
        const int channel = Mixer().StreamPlay(TKVMixer::AnyFreeChannel, stream, 0);
        ASSERT_GE(channel, 0);
        EXPECT_TRUE(Library().DeviceRunning()) << "a sound opens the device at once";
        ASSERT_TRUE(WaitUntil([&] { return Mixer().StreamGetTime(stream) >= 100; }))
            << "the sound is mixed to its end, round " << round;
        ASSERT_TRUE(WaitForClosedDevice()) << "silent again, round " << round;
    }
}

TEST_F(SoundLibraryTest, PausedSoundLetsTheDeviceCloseAndResumesWhereItStood)
{
    const int stream = Open(TestSounds::SineWav(2000));
    const int channel = Mixer().StreamPlay(TKVMixer::AnyFreeChannel, stream, 0);
    ASSERT_TRUE(WaitUntil([&] { return Mixer().StreamGetTime(stream) > 50; }));
    ASSERT_TRUE(Mixer().SetPaused(channel, true));
    const int pausedAt = Mixer().StreamGetTime(stream);
    ASSERT_TRUE(WaitForClosedDevice());
    EXPECT_EQ(Mixer().StreamGetTime(stream), pausedAt);
    ASSERT_TRUE(Mixer().SetPaused(channel, false));
    EXPECT_TRUE(Library().DeviceRunning());
    ASSERT_TRUE(WaitUntil([&] { return Mixer().StreamGetTime(stream) > pausedAt + 50; }));
    Mixer().StopSound(channel);
}

TEST_F(SoundLibraryTest, PlayingKeepsTheDeviceOpen)
{
    const int stream = Open(TestSounds::SineWav(1500));
    const int channel = Mixer().StreamPlay(TKVMixer::AnyFreeChannel, stream, 0);
    // Longer than the silence the device waits for, while the sound plays on.
    ASSERT_TRUE(WaitUntil([&] { return Mixer().StreamGetTime(stream) > 1000; }));
    EXPECT_TRUE(Library().DeviceRunning());
    EXPECT_TRUE(Mixer().IsPlaying(channel));
    Mixer().StopSound(channel);
}

}
