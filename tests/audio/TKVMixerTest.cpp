// SPDX-License-Identifier: GPL-3.0-or-later
// The mixer rendered directly into buffers: exact samples, volumes, pan,
// positions, ends, pauses, resampling, music modules and damaged input.

#include "audio/TKVMixer.h"

#include "TestSounds.h"
#include "audio/TKVSoundModes.h"
#include "platform/TKVRefPtr.h"

#include <QTemporaryFile>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The output rate of the mixer in most tests here. One second of output is this many frames, so
// Rate / 10 stands for 100 ms.
constexpr int Rate = 44100;

struct Rendered {
    // Left and right samples take turns, so frame f sits at 2 * f and 2 * f + 1. The accessors
    // check no bounds.
    std::vector<int16_t> Samples;
    int16_t Left(int frame) const { return Samples[size_t(frame) * 2]; }
    int16_t Right(int frame) const { return Samples[size_t(frame) * 2 + 1]; }
    int Frames() const { return int(Samples.size() / 2); }
    // Loudness over both sides of the frames from "from" up to but not including "to". The max
    // keeps an empty range from dividing by zero, so it gives 0.
    double Rms(int from, int to) const
    {
        double sum = 0;
        for (int i = from * 2; i < to * 2; ++i)
            sum += double(Samples[size_t(i)]) * Samples[size_t(i)];
        return std::sqrt(sum / std::max(1, (to - from) * 2));
    }
    // A frame counts when either side is not zero. Use a constant level where an exact count
    // matters, as a sine also passes through zero while it sounds.
    int NonSilentFrames() const
    {
        int count = 0;
        for (int f = 0; f < Frames(); ++f)
            count += (Left(f) != 0 || Right(f) != 0) ? 1 : 0;
        return count;
    }
};

class MixerTest : public ::testing::Test {
protected:
    explicit MixerTest(int rate = Rate)
        : m_mixer(rate)
    {
        // The mixer reads its sounds through these callbacks, which find a TKVFmodStream by name.
        // They must be set before the first Open.
        m_mixer.SetFileCallbacks(TKVFmodStream::FileCallbacks());
    }

    // Opens Bytes in the mixer through a registered memory stream.
    int Open(const QByteArray& bytes)
    {
        // The kept reference holds the bytes alive for as long as the mixer may read from them.
        m_streams.emplace_back(TestSounds::StreamOf(bytes));
        // The identity text takes the place of a file name. The result is a handle, or 0 when the
        // bytes do not open as a sound.
        return m_mixer.StreamOpen(m_streams.back()->IdentityText().toStdString());
    }

    // Each call moves the playing sounds on by the given number of frames, so tests control time
    // exactly, without a device or waiting.
    Rendered Render(int frames)
    {
        Rendered out;
        out.Samples.resize(size_t(frames) * 2);
        m_mixer.Render(out.Samples.data(), frames);
        return out;
    }

    TKVMixer m_mixer;
    std::vector<TKVRefPtr<TKVFmodStream>> m_streams;
};

struct LevelCase {
    const char* Name;
    int Volume;
    int Master;
    int Pan;
    int Left;
    int Right;
};

class MixerLevelTest : public MixerTest, public ::testing::WithParamInterface<LevelCase> { };

TEST_P(MixerLevelTest, ConstantLevelComesOutScaled)
{
    const LevelCase& c = GetParam();
    // 100 ms fill 4410 frames of output, more than the 2048 rendered below, so the sound cannot
    // end during the check.
    const int stream = Open(TestSounds::ConstantWav(16000, 100));
    ASSERT_NE(stream, 0);
    m_mixer.SetStreamMasterVolume(c.Master);
    const int channel = m_mixer.StreamPlay(TKVMixer::AnyFreeChannel, stream);
    ASSERT_GE(channel, 0);
    ASSERT_TRUE(m_mixer.SetVolume(channel, c.Volume));
    ASSERT_TRUE(m_mixer.SetPan(channel, c.Pan));
    const Rendered out = Render(2048);
    // Looks at every 97th frame, which is enough for a level that should not change.
    for (int f = 0; f < out.Frames(); f += 97) {
        // One step of tolerance leaves room for rounding in the scaling.
        ASSERT_NEAR(out.Left(f), c.Left, 1) << "frame " << f;
        ASSERT_NEAR(out.Right(f), c.Right, 1) << "frame " << f;
    }
}

// Volumes scale by n / 255: 16000 * 128 / 255 gives 8031 for a channel and for the master alike.
// Pan 128 lies just right of the middle, so the left is 16000 * 254 / 255 = 15937 while the right
// stays full; centring does not halve the sides.
INSTANTIATE_TEST_SUITE_P(Levels, MixerLevelTest,
    ::testing::Values(LevelCase { "Full", 255, 255, TKVMixer::PanPassThrough, 16000, 16000 },
        LevelCase { "HalfChannel", 128, 255, TKVMixer::PanPassThrough, 8031, 8031 },
        LevelCase { "HalfMaster", 255, 128, TKVMixer::PanPassThrough, 8031, 8031 },
        LevelCase { "Silent", 0, 255, TKVMixer::PanPassThrough, 0, 0 }, LevelCase { "HardLeft", 255, 255, 0, 16000, 0 },
        LevelCase { "HardRight", 255, 255, 255, 0, 16000 }, LevelCase { "Middle", 255, 255, 128, 15937, 16000 }),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MixerTest, StereoSoundKeepsItsSides)
{
    // The sides differ in size and sign, so swapping or blending them would show.
    const QByteArray wav = TestSounds::Make(SF_FORMAT_WAV | SF_FORMAT_PCM_16, Rate, 2, 4410,
        [](int, int channel) { return int16_t(channel == 0 ? 10000 : -5000); });
    const int stream = Open(wav);
    ASSERT_NE(stream, 0);
    EXPECT_EQ(m_mixer.StreamGetMode(stream), TKVSoundMode::Stereo | TKVSoundMode::Bits16);
    m_mixer.StreamPlay(TKVMixer::AnyFreeChannel, stream);
    const Rendered out = Render(1000);
    // At full volume and without panning the samples must come through unchanged, hence no
    // tolerance.
    EXPECT_EQ(out.Left(500), 10000);
    EXPECT_EQ(out.Right(500), -5000);
}

TEST_F(MixerTest, ChannelsAddUpAndClip)
{
    const int loud[] = { Open(TestSounds::ConstantWav(20000, 100)), Open(TestSounds::ConstantWav(20000, 100)) };
    const int quiet[] = { Open(TestSounds::ConstantWav(3000, 100)), Open(TestSounds::ConstantWav(-1000, 100)) };
    for (int stream : quiet)
        m_mixer.StreamPlay(TKVMixer::AnyFreeChannel, stream);
    // Both quiet sounds add up: 3000 - 1000 = 2000.
    EXPECT_EQ(Render(100).Left(50), 2000);
    for (int stream : loud)
        m_mixer.StreamPlay(TKVMixer::AnyFreeChannel, stream);
    // The quiet sounds still play, so the sum is 2000 + 20000 + 20000 = 42000. That exceeds 16
    // bits and must stop at the largest value instead of wrapping to a negative one.
    EXPECT_EQ(Render(100).Left(50), 32767);
}

TEST_F(MixerTest, PositionFollowsTheMixedFramesAndTheSoundEnds)
{
    const int stream = Open(TestSounds::SineWav(1000));
    ASSERT_NE(stream, 0);
    EXPECT_EQ(m_mixer.StreamGetLengthMs(stream), 1000);
    // Length in bytes: one second of mono at two bytes a sample.
    EXPECT_EQ(m_mixer.StreamGetLength(stream), Rate * 2);
    const int channel = m_mixer.StreamPlay(TKVMixer::AnyFreeChannel, stream);
    EXPECT_EQ(m_mixer.StreamGetTime(stream), 0);
    Render(Rate / 2);
    EXPECT_EQ(m_mixer.StreamGetTime(stream), 500);
    // The position is in bytes too, so half a second is 22050 frames times 2.
    EXPECT_EQ(m_mixer.StreamGetPosition(stream), Rate / 2 * 2);
    EXPECT_TRUE(m_mixer.IsPlaying(channel));
    // Asks for a full second although only half a second is left, so that the end falls inside
    // this block.
    const Rendered rest = Render(Rate);
    EXPECT_FALSE(m_mixer.IsPlaying(channel));
    // After its end the stream keeps reporting its full length as the time; it goes back to 0 when
    // played again.
    EXPECT_EQ(m_mixer.StreamGetTime(stream), 1000);
    // The sine crosses zero now and then; the played-out remainder still sounds
    // for half a second, and not a frame longer.
    EXPECT_GT(rest.NonSilentFrames(), Rate / 2 - 200);
    EXPECT_EQ(rest.Rms(Rate / 2, Rate), 0.0);
    // Playing a played-out stream starts it from the beginning again.
    m_mixer.StreamPlay(TKVMixer::AnyFreeChannel, stream);
    EXPECT_EQ(m_mixer.StreamGetTime(stream), 0);
}

TEST_F(MixerTest, PauseHoldsThePositionAndStopSilences)
{
    const int stream = Open(TestSounds::ConstantWav(8000, 1000));
    const int channel = m_mixer.StreamPlay(TKVMixer::AnyFreeChannel, stream);
    Render(Rate / 10);
    ASSERT_TRUE(m_mixer.SetPaused(channel, true));
    // While paused the output is silent and the position must not advance: it still reads 100 ms
    // afterwards.
    EXPECT_EQ(Render(Rate / 10).NonSilentFrames(), 0);
    EXPECT_EQ(m_mixer.StreamGetTime(stream), 100);
    ASSERT_TRUE(m_mixer.SetPaused(channel, false));
    // The level is constant and never zero, so each rendered frame must count.
    EXPECT_EQ(Render(Rate / 10).NonSilentFrames(), Rate / 10);
    EXPECT_EQ(m_mixer.StreamGetTime(stream), 200);
    ASSERT_TRUE(m_mixer.StopSound(channel));
    EXPECT_EQ(Render(Rate / 10).NonSilentFrames(), 0);
    // The channel has nothing left to stop, which a second call reports as false.
    EXPECT_FALSE(m_mixer.StopSound(channel));
}

TEST_F(MixerTest, SilenceAndStartsAreReported)
{
    int starts = 0;
    m_mixer.SetOnSoundStarted([&] { ++starts; });
    EXPECT_TRUE(m_mixer.Silent());
    const int stream = Open(TestSounds::ConstantWav(8000, 100));
    const int channel = m_mixer.StreamPlay(TKVMixer::AnyFreeChannel, stream);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(m_mixer.Silent());
    ASSERT_TRUE(m_mixer.SetPaused(channel, true));
    EXPECT_EQ(starts, 1) << "pausing starts nothing";
    EXPECT_TRUE(m_mixer.Silent()) << "a paused channel adds nothing";
    ASSERT_TRUE(m_mixer.SetPaused(channel, false));
    EXPECT_EQ(starts, 2) << "resuming is a start";
    EXPECT_FALSE(m_mixer.Silent());
    // Played out, the channel is free and the mixer silent again.
    Render(Rate / 5);
    EXPECT_TRUE(m_mixer.Silent());
    // A failed play is no start.
    EXPECT_EQ(m_mixer.StreamPlay(TKVMixer::AnyFreeChannel, 424242), -1);
    // The channel was freed when its sound played out, so there is nothing to resume and no start
    // to report.
    EXPECT_FALSE(m_mixer.SetPaused(channel, false));
    EXPECT_EQ(starts, 2);
}

TEST_F(MixerTest, PlayStartsAtTheAskedPosition)
{
    // A ramp: every frame holds its own index, so the first mixed sample tells where playing began.
    const QByteArray ramp = TestSounds::Make(
        SF_FORMAT_WAV | SF_FORMAT_PCM_16, Rate, 1, 30000, [](int frame, int) { return int16_t(frame); });
    const int stream = Open(ramp);
    m_mixer.StreamPlay(TKVMixer::AnyFreeChannel, stream, 500);
    // 500 ms at 44100 Hz is frame 22050, and in the ramp that frame holds the value 22050.
    EXPECT_EQ(Render(1).Left(0), Rate / 2);
    // The 30000 frames last 680.27 ms, so 680 is the last whole millisecond inside the sound and
    // 681 lies beyond its end.
    struct {
        int Ms;
        bool Accepted;
    } const cases[] = { { 0, true }, { 300, true }, { 680, true }, { 681, false }, { -1, false } };
    for (const auto& c : cases) {
        EXPECT_EQ(m_mixer.StreamSetTime(stream, c.Ms), c.Accepted) << c.Ms;
        if (c.Accepted) {
            // An accepted time must read back as the same millisecond, without drift from the
            // conversion to frames and back.
            EXPECT_EQ(m_mixer.StreamGetTime(stream), c.Ms) << c.Ms;
        }
    }
}

class MixerRateTest : public MixerTest {
protected:
    // The output rate here differs from both sound rates in the test, so neither can pass through
    // unconverted.
    MixerRateTest()
        : MixerTest(48000)
    {
    }
};

TEST_F(MixerRateTest, SoundsAreConvertedToTheOutputRate)
{
    for (int soundRate : { 22050, 44100 }) {
        const int stream = Open(TestSounds::ConstantWav(9000, 500, soundRate));
        ASSERT_NE(stream, 0);
        EXPECT_EQ(m_mixer.StreamGetDefaultFrequency(stream), soundRate);
        m_mixer.StreamPlay(TKVMixer::AnyFreeChannel, stream);
        const Rendered out = Render(48000);
        // Half a second of sound takes half a second of output, whatever its own rate.
        EXPECT_NEAR(out.NonSilentFrames(), 24000, 100) << soundRate;
        // Measured in the middle of the sound, away from its start and end, with a little room for
        // the conversion.
        EXPECT_NEAR(out.Left(12000), 9000, 30) << soundRate;
        EXPECT_EQ(m_mixer.StreamGetTime(stream), 500) << soundRate;
    }
}

TEST_F(MixerTest, OggVorbisDecodes)
{
    // Vorbis does not give back the exact samples, so the test compares loudness instead of single
    // values.
    const QByteArray ogg = TestSounds::Make(SF_FORMAT_OGG | SF_FORMAT_VORBIS, Rate, 1, Rate / 2,
        [](int f, int) { return int16_t(std::lround(10000 * std::sin(f * 0.05))); });
    ASSERT_FALSE(ogg.isEmpty());
    const int stream = Open(ogg);
    ASSERT_NE(stream, 0);
    EXPECT_EQ(m_mixer.StreamGetLengthMs(stream), 500);
    m_mixer.StreamPlay(TKVMixer::AnyFreeChannel, stream);
    // A sine of height 10000 has a loudness of 10000 / sqrt(2), about 7071. The first 1000 frames
    // are left out of the measurement.
    EXPECT_NEAR(Render(Rate / 4).Rms(1000, Rate / 4), 10000 / std::sqrt(2.0), 300);
}

TEST_F(MixerTest, DamagedOrForeignBytesDoNotOpen)
{
    const QByteArray wav = TestSounds::SineWav(200);
    // A well-formed file with one channel too many: the mixer takes mono and stereo.
    const QByteArray threeChannels
        = TestSounds::Make(SF_FORMAT_WAV | SF_FORMAT_PCM_16, Rate, 3, 1000, [](int, int) { return int16_t(1); });
    QByteArray hugeClaim = TestSounds::ConstantWav(1, 10);
    // Overwrites the four bytes after the "data" tag, which hold the size of the sample data, with
    // a size far beyond the real 10 ms.
    hugeClaim.replace(hugeClaim.indexOf("data") + 4, 4, QByteArray("\xff\xff\xff\x7f", 4));
    struct {
        const char* Name;
        QByteArray Bytes;
    } const cases[] = {
        { "empty", {} },
        { "text", "This is not a sound at all, just a sentence." },
        { "garbage", QByteArray(4096, '\xA5') },
        { "header cut", wav.left(30) },
        { "no frames", wav.left(44) },
        { "three channels", threeChannels },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Open(c.Bytes), 0) << c.Name;
    // A header that claims more data than there is plays what there is.
    const int stream = Open(hugeClaim);
    // Refusing such a file is accepted as well. If it opens, it must come to an end within the
    // second rendered here.
    if (stream != 0) {
        m_mixer.StreamPlay(TKVMixer::AnyFreeChannel, stream);
        Render(Rate);
        EXPECT_FALSE(m_mixer.IsPlaying(0));
    }
    // Half of a 200 ms file still has its whole header, so it opens and plays a little under 100
    // ms. That is where the limit of Rate / 10 frames comes from.
    const int cut = Open(wav.left(wav.size() / 2));
    ASSERT_NE(cut, 0);
    const int channel = m_mixer.StreamPlay(TKVMixer::AnyFreeChannel, cut);
    EXPECT_LE(Render(Rate).NonSilentFrames(), Rate / 10 + 1);
    EXPECT_FALSE(m_mixer.IsPlaying(channel));
}

TEST_F(MixerTest, UnknownHandlesAndNamesAreHarmless)
{
    EXPECT_EQ(m_mixer.StreamGetLength(424242), -1);
    EXPECT_EQ(m_mixer.StreamGetTime(424242), -1);
    EXPECT_EQ(m_mixer.StreamPlay(TKVMixer::AnyFreeChannel, 424242), -1);
    EXPECT_FALSE(m_mixer.StreamClose(424242));
    EXPECT_FALSE(m_mixer.SetVolume(3, 100));
    EXPECT_FALSE(m_mixer.SetPaused(-7, true));
    EXPECT_FALSE(m_mixer.PlaySong(424242));
    EXPECT_EQ(m_mixer.SongMasterVolume(424242), -1);

    auto* gone = new TKVFmodStream;
    // The name is copied while the object lives. After the delete it must no longer lead to the
    // freed object.
    const std::string goneName = gone->IdentityText().toStdString();
    delete gone;
    TKVRefPtr<TKVFmodStream> live(TestSounds::StreamOf(TestSounds::SineWav(100)));
    const std::string liveName = live->IdentityText().toStdString();
    std::string lower = liveName;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    EXPECT_EQ(liveName.size(), 8u);
    // A name has to match in full: one character less or more is refused, while lower-case letters
    // are accepted.
    struct {
        std::string Name;
        bool Opens;
    } const cases[] = { { liveName, true }, { lower, true }, { "", false }, { liveName.substr(1), false },
        { liveName + "0", false }, { "zzzzzzzz", false }, { goneName, false }, { "../etc/passwd", false } };
    for (const auto& c : cases) {
        const int stream = m_mixer.StreamOpen(c.Name);
        EXPECT_EQ(stream != 0, c.Opens) << c.Name;
        // For the names that did not open this closes handle 0, which must do no harm.
        m_mixer.StreamClose(stream);
    }
    // A stream that plays is gone from its channel once closed.
    const int stream = m_mixer.StreamOpen(liveName);
    // Asks for channel 5 itself instead of any free one, and must get exactly that.
    const int channel = m_mixer.StreamPlay(5, stream);
    EXPECT_EQ(channel, 5);
    EXPECT_TRUE(m_mixer.StreamClose(stream));
    EXPECT_FALSE(m_mixer.IsPlaying(channel));
}

class MixerMusicTest : public MixerTest {
protected:
    // Writes a module to a real file, because songs are loaded by path and not through the stream
    // callbacks.
    int LoadModule(int rows, bool looping)
    {
        auto file = std::make_unique<QTemporaryFile>();
        EXPECT_TRUE(file->open());
        file->write(TestSounds::Module(rows));
        // Closing writes out the buffered bytes, so the mixer finds the whole module on disk.
        file->close();
        const int module = m_mixer.LoadSong(file->fileName());
        // A QTemporaryFile removes its file when destroyed, so it is kept until the fixture goes.
        m_files.push_back(std::move(file));
        m_mixer.SetLooping(module, looping);
        return module;
    }
    std::vector<std::unique_ptr<QTemporaryFile>> m_files;
};

TEST_F(MixerMusicTest, ModulesLoopOrEndAndStop)
{
    const int looping = LoadModule(4, true);
    ASSERT_NE(looping, 0);
    ASSERT_TRUE(m_mixer.PlaySong(looping));
    // One pass lasts four ticks of 20 ms; two seconds later the looping module still sounds.
    const Rendered looped = Render(2 * Rate);
    EXPECT_TRUE(m_mixer.IsSongPlaying(looping));
    // Listens to the last 100 ms, long after a single pass would have ended.
    EXPECT_GT(looped.Rms(2 * Rate - 4410, 2 * Rate), 500.0);
    ASSERT_TRUE(m_mixer.StopSong(looping));
    EXPECT_EQ(Render(4410).NonSilentFrames(), 0);
    // Once stopped, the module is no longer active and cannot be paused; it would have to be
    // played again first.
    EXPECT_FALSE(m_mixer.SetSongPaused(looping, true));

    const int once = LoadModule(4, false);
    ASSERT_TRUE(m_mixer.PlaySong(once));
    const Rendered single = Render(Rate);
    // Shows that the module did sound at its start, so the silence checked below means it ended
    // and not that it never played.
    EXPECT_GT(single.Rms(0, 2000), 500.0);
    EXPECT_FALSE(m_mixer.IsSongPlaying(once));
    EXPECT_EQ(single.Rms(Rate / 2, Rate), 0.0);
}

TEST_F(MixerMusicTest, MasterVolumeAndPauseScaleTheMusic)
{
    int starts = 0;
    m_mixer.SetOnSoundStarted([&] { ++starts; });
    const int module = LoadModule(16, true);
    ASSERT_TRUE(m_mixer.PlaySong(module));
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(m_mixer.Silent());
    // Lets the first 100 ms go by, so that the beginning of the module does not affect the
    // reference loudness.
    Render(4410);
    const double full = Render(4410).Rms(0, 4410);
    ASSERT_GT(full, 500.0);
    ASSERT_TRUE(m_mixer.SetSongMasterVolume(module, 102));
    EXPECT_EQ(m_mixer.SongMasterVolume(module), 102);
    // 102 / 255 = 0.4 of the full volume. The comparison is a ratio because the module's own
    // loudness is not fixed by the test.
    EXPECT_NEAR(Render(4410).Rms(0, 4410) / full, 0.4, 0.05);
    ASSERT_TRUE(m_mixer.SetSongPaused(module, true));
    // A paused module counts as not playing, though it keeps its place and can be resumed.
    EXPECT_FALSE(m_mixer.IsSongPlaying(module));
    EXPECT_TRUE(m_mixer.Silent());
    EXPECT_EQ(Render(4410).NonSilentFrames(), 0);
    ASSERT_TRUE(m_mixer.SetSongPaused(module, false));
    EXPECT_EQ(starts, 2) << "a resumed module is a start";
    EXPECT_GT(Render(4410).NonSilentFrames(), 0);
    EXPECT_TRUE(m_mixer.FreeSong(module));
    // The handle is void after FreeSong, and playing it must fail instead of reaching the freed
    // module.
    EXPECT_FALSE(m_mixer.PlaySong(module));
}

TEST_F(MixerMusicTest, FilesThatAreNotModulesDoNotLoad)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write(QByteArray(3000, '\x11'));
    file.close();
    EXPECT_EQ(m_mixer.LoadSong(file.fileName()), 0);
    EXPECT_EQ(m_mixer.LoadSong(QStringLiteral("/nonexistent/quilo/tune.mod")), 0);
    // Begins like a real module but breaks off after 600 bytes, so a check of the beginning alone
    // would not be enough to refuse it.
    QByteArray cut = TestSounds::Module().left(600);
    QTemporaryFile truncated;
    ASSERT_TRUE(truncated.open());
    truncated.write(cut);
    truncated.close();
    EXPECT_EQ(m_mixer.LoadSong(truncated.fileName()), 0);
}

} // namespace
