// SPDX-License-Identifier: GPL-3.0-or-later
// Audio clips on the real event loop and the output device: the events of a
// play, repetitions, end and signal positions, stop, pause, disabling, sounds
// from resource helpers and enciphered archive entries.

#include "audio/TKVAudioClip.h"

#include "DeviceFixture.h"
#include "TestSounds.h"
#include "audio/TKVMixer.h"
#include "data/TKVCipher.h"
#include "data/TKVProjectId.h"
#include "data/TKVResourceHelper.h"
#include "data/TKVZipWriter.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <string>
#include <vector>

namespace {

// Records the events of a clip, with the clip's position when each fired.
struct EventLog {
    // Names and Positions grow together: the same index in both belongs to the same event.
    std::vector<std::string> Names;
    std::vector<int> Positions;

    // Replaces seven handlers of the clip. They hold pointers to this log and to the clip, so
    // neither may be moved or copied elsewhere once attached.
    void Attach(TKVAudioClip& clip)
    {
        // Builds a handler for one event. The name is captured as a pointer, which works because
        // the callers pass string literals.
        auto record = [this, &clip](const char* name) {
            return [this, &clip, name](TComponent* sender) {
                EXPECT_EQ(sender, &clip);
                Names.emplace_back(name);
                Positions.push_back(clip.Position());
            };
        };
        clip.OnPlay = record("Play");
        clip.OnPause = record("Pause");
        clip.OnStop = record("Stop");
        clip.OnStartPlaying = record("StartPlaying");
        clip.OnStopPlaying = record("StopPlaying");
        clip.OnEndOfStream = record("EndOfStream");
        clip.OnSignalEnd = record("SignalEnd");
    }
    int Count(const std::string& name) const { return int(std::count(Names.begin(), Names.end(), name)); }
    // Gives the position at the first firing. An event that never fired gives -1, which lies below
    // the positions the tests ask for, so a missing event fails their checks too.
    int PositionOf(const std::string& name) const
    {
        auto it = std::find(Names.begin(), Names.end(), name);
        return it == Names.end() ? -1 : Positions[size_t(it - Names.begin())];
    }
};

class AudioClipTest : public DeviceTest {
protected:
    // The new stream starts without references, so the clip's reference is its only one and
    // decides how long the sound lives.
    void Give(TKVAudioClip& clip, const QByteArray& bytes) { clip.SetStream(TestSounds::StreamOf(bytes)); }
    // Any state other than playing ends the wait. A clip that is paused, closed or never started
    // therefore counts as stopped at once.
    bool WaitForStopped(TKVAudioClip& clip, int timeoutMs = 6000)
    {
        return WaitUntil([&] { return clip.State() != TKVAudioClipState::acsPlaying; }, timeoutMs);
    }
};

TEST_F(AudioClipTest, PlayRunsInRealTimeAndFiresEachEventOnce)
{
    TKVAudioClip clip;
    EventLog log;
    log.Attach(clip);
    std::vector<int> progress;
    // Progress is kept out of the log: how many reports arrive depends on timing and would spoil
    // the exact list of events compared below.
    clip.OnPlayProgress = [&](TComponent*, int32_t position) { progress.push_back(position); };
    Give(clip, TestSounds::SineWav(400));
    QElapsedTimer timer;
    timer.start();
    clip.Play();
    EXPECT_EQ(clip.State(), TKVAudioClipState::acsPlaying);
    EXPECT_EQ(clip.Length(), 400);
    ASSERT_TRUE(WaitForStopped(clip));
    // The dummy device consumes sound in real time, so the play cannot end early.
    EXPECT_GE(timer.elapsed(), 350);
    // With no delta the signal comes at the end itself, just before the end event.
    EXPECT_EQ(
        log.Names, (std::vector<std::string> { "Play", "StartPlaying", "SignalEnd", "EndOfStream", "StopPlaying" }));
    EXPECT_EQ(log.PositionOf("EndOfStream"), 400);
    // A sound that has played out stays open and can be played again, but its mixer channel is
    // given back.
    EXPECT_EQ(clip.State(), TKVAudioClipState::acsOpen);
    EXPECT_EQ(clip.Channel(), -1);
    // The number of reports varies with the load of the machine, so the test asks for a few, in
    // rising order, with the last one exactly at the end.
    ASSERT_GE(progress.size(), 3u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 400);
    // Stay a while: nothing fires after the end. Waiting for something not to
    // happen needs a fixed time.
    RunLoopFor(100);
    EXPECT_EQ(log.Names.size(), 5u);
}

TEST_F(AudioClipTest, SecondPlayWhilePlayingOnlyFiresOnPlay)
{
    TKVAudioClip clip;
    EventLog log;
    log.Attach(clip);
    Give(clip, TestSounds::SineWav(1000));
    clip.Play();
    const int channel = clip.Channel();
    // Lets the sound get past 50 ms first. Had the second Play started it afresh, the time read
    // below would have fallen back towards 0.
    ASSERT_TRUE(WaitUntil([&] { return clip.Stream()->GetTime() > 50; }));
    clip.Play();
    EXPECT_EQ(log.Count("Play"), 2);
    EXPECT_EQ(clip.Channel(), channel);
    EXPECT_EQ(clip.PlayCount(), 0) << "Play resets the count and the second start does nothing";
    EXPECT_GT(clip.Stream()->GetTime(), 50);
    clip.Stop();
}

TEST_F(AudioClipTest, AutoRepeatPlaysTheGivenNumberOfTimes)
{
    TKVAudioClip clip;
    int stops = 0;
    clip.OnStopPlaying = [&](TComponent*) { ++stops; };
    clip.SetAutoRepeat(2);
    Give(clip, TestSounds::SineWav(200));
    QElapsedTimer timer;
    timer.start();
    clip.Play();
    // Counts the ends instead of watching the state, because the first of the two ends is not the
    // end of the whole play.
    ASSERT_TRUE(WaitUntil([&] { return stops == 2; }));
    // Two plays of 200 ms last 400 ms; the bound leaves 50 ms of slack. A single play would stay
    // well below it.
    EXPECT_GE(timer.elapsed(), 350);
    EXPECT_EQ(clip.State(), TKVAudioClipState::acsOpen);
    EXPECT_EQ(clip.PlayCount(), 0);
    // No third play follows: a fixed wait, as it checks that nothing happens.
    RunLoopFor(300);
    EXPECT_EQ(stops, 2);
}

TEST_F(AudioClipTest, EndPositionAndSignalDeltaCutThePlayShort)
{
    TKVAudioClip clip;
    EventLog log;
    log.Attach(clip);
    // The end is set at 500 ms and the signal 300 ms before it, so the signal is due at 500 - 300
    // = 200 ms of a sound that is 2000 ms long.
    clip.SetEndPosition(500);
    clip.SetSignalEndDelta(300);
    Give(clip, TestSounds::SineWav(2000));
    QElapsedTimer timer;
    timer.start();
    clip.Play();
    ASSERT_TRUE(WaitForStopped(clip));
    // Played in full the sound would need about 2000 ms, so staying below 1500 shows that the end
    // position cut it.
    EXPECT_LT(timer.elapsed(), 1500);
    EXPECT_EQ(log.Count("SignalEnd"), 1);
    EXPECT_EQ(log.Count("EndOfStream"), 1);
    // Positions are as fine as the timer; allow a loaded machine its delays.
    EXPECT_GE(log.PositionOf("SignalEnd"), 200);
    EXPECT_LT(log.PositionOf("SignalEnd"), 500);
    EXPECT_GE(clip.Position(), 500);
    EXPECT_LT(clip.Position(), 1000);
}

TEST_F(AudioClipTest, StopAndPauseHoldTheSound)
{
    TKVAudioClip clip;
    EventLog log;
    log.Attach(clip);
    Give(clip, TestSounds::SineWav(3000));
    clip.Play();
    ASSERT_TRUE(WaitUntil([&] { return clip.Stream()->GetTime() > 100; }));
    clip.Pause();
    EXPECT_EQ(clip.State(), TKVAudioClipState::acsPaused);
    const int pausedAt = clip.Stream()->GetTime();
    // The paused sound must not move: a fixed wait, as nothing is to happen.
    RunLoopFor(200);
    EXPECT_NEAR(clip.Stream()->GetTime(), pausedAt, 30);
    clip.Play();
    EXPECT_EQ(clip.State(), TKVAudioClipState::acsPlaying);
    // After resuming, the time must move on beyond the point where the pause held it.
    ASSERT_TRUE(WaitUntil([&] { return clip.Stream()->GetTime() > pausedAt + 100; }));
    clip.Stop();
    EXPECT_EQ(clip.State(), TKVAudioClipState::acsOpen);
    // Unlike playing, a stopped clip holds no channel, though its stream stays open and can still
    // tell its time.
    EXPECT_EQ(clip.Channel(), -1);
    const int stoppedAt = clip.Stream()->GetTime();
    // Nor may a stopped one: again a fixed wait for something not to happen.
    RunLoopFor(150);
    EXPECT_NEAR(clip.Stream()->GetTime(), stoppedAt, 30);
    // Pause and Stop are both followed by StopPlaying, and resuming fires the same pair as a first
    // start. EndOfStream is absent because the sound never reached its end.
    EXPECT_EQ(log.Names,
        (std::vector<std::string> {
            "Play", "StartPlaying", "Pause", "StopPlaying", "Play", "StartPlaying", "Stop", "StopPlaying" }));
}

TEST_F(AudioClipTest, StopEndsEndlessRepetition)
{
    TKVAudioClip clip;
    // A repeat count of -1 repeats until Stop is called.
    clip.SetAutoRepeat(-1);
    int ends = 0;
    clip.OnEndOfStream = [&](TComponent*) { ++ends; };
    Give(clip, TestSounds::SineWav(100));
    clip.Play();
    // Three ends of a 100 ms sound prove that it was started again at least twice.
    ASSERT_TRUE(WaitUntil([&] { return ends >= 3; }));
    EXPECT_EQ(clip.State(), TKVAudioClipState::acsPlaying);
    clip.Stop();
    EXPECT_EQ(clip.State(), TKVAudioClipState::acsOpen);
    // No further repetition starts: a fixed wait, as nothing is to happen.
    RunLoopFor(150);
    EXPECT_EQ(clip.State(), TKVAudioClipState::acsOpen);
}

TEST_F(AudioClipTest, DisablingWhilePlayingClosesWithoutOnStop)
{
    TKVAudioClip clip;
    EventLog log;
    log.Attach(clip);
    Give(clip, TestSounds::SineWav(2000));
    clip.Play();
    ASSERT_TRUE(WaitUntil([&] { return clip.Stream()->GetTime() > 20; }));
    clip.SetEnabled(false);
    EXPECT_EQ(clip.State(), TKVAudioClipState::acsClosed);
    // Disabling closes the stream itself, whereas Stop leaves it open and the clip in the open
    // state.
    EXPECT_FALSE(clip.Stream()->IsOpen());
    EXPECT_EQ(log.Count("Stop"), 0);
    clip.Play();
    EXPECT_EQ(clip.State(), TKVAudioClipState::acsClosed);
    EXPECT_EQ(log.Count("Play"), 1) << "a disabled clip ignores Play altogether";
}

TEST_F(AudioClipTest, UndecodableSoundOnlyFiresOnPlay)
{
    // Three ways to be no sound: no bytes at all, bytes without any header, and a WAV cut off
    // inside its header.
    for (const QByteArray& bytes : { QByteArray(), QByteArray(777, '\x42'), TestSounds::SineWav(100).left(20) }) {
        TKVAudioClip clip;
        EventLog log;
        log.Attach(clip);
        Give(clip, bytes);
        clip.Play();
        // Nothing is to start playing: a fixed wait for something not to happen.
        RunLoopFor(20);
        EXPECT_EQ(clip.State(), TKVAudioClipState::acsClosed);
        // Both 0 and a negative value are accepted as the length of a sound that did not open.
        EXPECT_LE(clip.Length(), 0);
        // OnPlay reports the request, not its success, so it fires even though the sound cannot be
        // opened; the other events need a sound that really starts.
        EXPECT_EQ(log.Names, std::vector<std::string> { "Play" });
    }
}

TEST_F(AudioClipTest, SharedStreamLivesWhileAnyClipHoldsIt)
{
    // The raw pointer is enough here because the two clips hold the references: the count goes
    // from 0 to 2.
    auto* stream = TestSounds::StreamOf(TestSounds::SineWav(300));
    auto first = std::make_unique<TKVAudioClip>();
    TKVAudioClip second;
    first->SetStream(stream);
    second.SetStream(stream);
    EXPECT_EQ(stream->RefCount(), 2);
    // The first clip may drop its own reference but must not free the stream, or the second would
    // go on to play freed memory.
    first.reset();
    EXPECT_EQ(stream->RefCount(), 1);
    second.Play();
    ASSERT_TRUE(WaitForStopped(second));
    EXPECT_EQ(second.Position(), 300);
    // This gives up the last reference and frees the stream, so the raw pointer must not be used
    // from here on.
    second.SetStream(nullptr);
    EXPECT_EQ(second.Stream(), nullptr);
}

TEST_F(AudioClipTest, LoadProgressReachesTheUserInterfaceThread)
{
    TKVAudioClip clip;
    std::vector<int32_t> loads;
    // The vector is filled without a lock, so the handler has to run on the thread that runs the
    // event loop, which is the test's own.
    clip.OnLoadProgress = [&](TComponent*, int32_t position) { loads.push_back(position); };
    Give(clip, TestSounds::SineWav(600));
    clip.Play();
    ASSERT_TRUE(WaitForStopped(clip));
    ASSERT_FALSE(loads.empty());
    EXPECT_TRUE(std::is_sorted(loads.begin(), loads.end()));
    EXPECT_LE(loads.back(), 600);
}

class AudioClipResourceTest : public AudioClipTest {
protected:
    void SetUp() override
    {
        AudioClipTest::SetUp();
        // GTEST_SKIP returns from the base SetUp alone, so the skip must be checked here or the
        // set-up would carry on without a device.
        if (IsSkipped())
            return;
        ASSERT_TRUE(m_folder.isValid());
        // The start folder is shared by the whole process. It is saved before being changed so
        // that TearDown can put it back for later tests.
        m_oldStart = TKVProjectId::StartFolder();
        TKVProjectId::SetStartFolder(m_folder.path() + u'/');
        m_cipher.DeriveKey("a sound passphrase");
        TMemoryStream plain(m_wav);
        TMemoryStream enciphered;
        m_cipher.EncryptStream(plain, enciphered);
        TKVZipWriter zip(m_folder.filePath("Sounds.krf"));
        // The archive holds the same sound twice, once enciphered and once plain, so that both
        // ways of loading can be tested.
        zip.AddEntry("SoundOn.kof", enciphered.Bytes());
        zip.AddEntry("ding.wav", m_wav);
        zip.Commit();
    }
    void TearDown() override
    {
        // The saved folder is still empty when SetUp left early, and then there is nothing to
        // restore.
        if (!m_oldStart.isEmpty())
            TKVProjectId::SetStartFolder(m_oldStart);
    }

    QTemporaryDir m_folder;
    QString m_oldStart;
    TKVCipher m_cipher;
    QByteArray m_wav = TestSounds::SineWav(250);
};

TEST_F(AudioClipResourceTest, EncipheredEntryPlaysAfterDeciphering)
{
    TKVResourceHelper helper;
    // Spelt with other capitals than the file on disk, so the helper must find the archive
    // regardless of case.
    helper.SetFileName("sounds.KRF");
    ASSERT_TRUE(helper.Valid());
    struct {
        const char* Passphrase;
        bool Plays;
    } const cases[] = { { "a sound passphrase", true }, { "the wrong passphrase", false } };
    for (const auto& c : cases) {
        TMemoryStream entry;
        helper.ResourceLib()->ExtractToStream("SoundOn.kof", entry);
        // Rewinds the entry so that deciphering begins at its first byte, wherever the extraction
        // left the position.
        entry.SetPosition(0);
        TKVCipher cipher;
        cipher.DeriveKey(c.Passphrase);
        auto* memory = new TMemoryStream;
        cipher.DecryptStream(entry, *memory);
        auto* stream = new TKVFmodStream;
        // The stream object takes over the memory stream and the clip later holds the stream, so
        // neither is deleted here.
        stream->SetMemoryStream(memory);
        TKVAudioClip clip;
        int ends = 0;
        clip.OnEndOfStream = [&](TComponent*) { ++ends; };
        clip.SetStream(stream);
        clip.Play();
        EXPECT_EQ(clip.Length() > 0, c.Plays) << c.Passphrase;
        // With the wrong passphrase the clip never starts playing, so this returns at once and no
        // end may have been counted.
        ASSERT_TRUE(WaitForStopped(clip)) << c.Passphrase;
        EXPECT_EQ(ends, c.Plays ? 1 : 0) << c.Passphrase;
    }
}

TEST_F(AudioClipResourceTest, NamedResourceLoadsFromTheHelper)
{
    TKVResourceHelper helper;
    helper.SetFileName("Sounds.krf");
    TKVAudioClip clip;
    clip.SetResourceHelper(&helper);
    // The name mixes both kinds of slash and capitals. Only the part after the last separator is
    // kept, and it must still match the entry "ding.wav".
    clip.SetResourceName("C:\\Program Files\\Quilo\\sounds/DING.WAV");
    EXPECT_EQ(clip.ResourceName(), "DING.WAV");
    ASSERT_NE(clip.Stream(), nullptr);
    // Setting the name is enough to open the sound; its length is known before the first Play.
    EXPECT_TRUE(clip.Stream()->IsOpen());
    EXPECT_EQ(clip.Length(), 250);
    clip.Play();
    ASSERT_TRUE(WaitForStopped(clip));
    EXPECT_EQ(clip.Position(), 250);

    // A name that is not in the archive must also close the sound loaded before, so that Play
    // cannot repeat the old one.
    clip.SetResourceName("missing.wav");
    EXPECT_EQ(clip.State(), TKVAudioClipState::acsClosed);
    EXPECT_LE(clip.Length(), 0);
    clip.Play();
    EXPECT_EQ(clip.State(), TKVAudioClipState::acsClosed);
}

} // namespace
