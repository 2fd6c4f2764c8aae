// SPDX-License-Identifier: GPL-3.0-or-later
// Music clips from resource helpers through a temporary module file, their
// states and volumes, and the volume control with its sliders.

#include "audio/TKVMusicClip.h"

#include "DeviceFixture.h"
#include "TestSounds.h"
#include "audio/TKVMixer.h"
#include "audio/TKVVolumeControl.h"
#include "data/TKVProjectId.h"
#include "data/TKVResourceHelper.h"
#include "platform/Exception.h"

#include <QDir>
#include <QFileInfo>
#include <QSlider>
#include <QTemporaryDir>

namespace {

// Plays generated modules through the real sound library and checks that a clip's own state agrees
// with what the mixer reports. The fixture fills a temporary folder and makes it the start folder;
// Load then gives a clip the helper and a name, which extracts the resource to a temporary file
// and, unless auto play is off, starts it. Volumes and start folder are shared by the whole
// process, so the fixtures reset them after a test. The later tests drive the same volumes through
// a volume control and sliders.
TKVMixer& Library() { return *TKVSoundLibrary::Instance().Mixer(); }

class MusicClipTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        // A skip in the base SetUp only leaves that function, so it has to be checked again here.
        if (IsSkipped())
            return;
        ASSERT_TRUE(m_folder.isValid());
        m_oldStart = TKVProjectId::StartFolder();
        TKVProjectId::SetStartFolder(m_folder.path() + u'/');
        // Eight rows of 20 ms make one pass last about 160 ms; the waits in the tests rely on this
        // being short.
        Write("tune.mod", TestSounds::Module(8));
        Write("empty.mod", {});
        // Long enough to hold a module header, but without the "M.K." tag at offset 1080, so it
        // fails on content and not on size.
        Write("noise.mod", QByteArray(2000, '\x33'));
        m_helper.SetResourcePath("");
        SetMusicVolume(255);
    }
    // GoogleTest runs this after a skipped SetUp too. m_oldStart is then still empty, and the
    // check keeps the start folder from being overwritten with nothing.
    void TearDown() override
    {
        SetMusicVolume(255);
        if (!m_oldStart.isEmpty())
            TKVProjectId::SetStartFolder(m_oldStart);
    }
    // The file is closed, and so flushed, when the local QFile goes out of scope; a clip loaded
    // afterwards sees the full content.
    void Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(m_folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The helper goes in before the name so that the name can be resolved at once. Callers expect
    // extraction and auto play to be over when this returns, so handlers and switches must be set
    // on the clip beforehand.
    void Load(TKVMusicClip& clip, const QString& name)
    {
        clip.SetResourceHelper(&m_helper);
        clip.SetResourceName(name);
    }

    QTemporaryDir m_folder;
    QString m_oldStart;
    TKVResourceHelper m_helper;
};

TEST_F(MusicClipTest, ExtractsToAUniqueTemporaryFileAndAutoPlays)
{
    TKVMusicClip first;
    TKVMusicClip second;
    int plays = 0;
    first.OnPlay = [&](TComponent*) { ++plays; };
    Load(first, "tune.mod");
    // The folder part is dropped, so both clips name the same resource and only the temporary file
    // name can keep them apart.
    Load(second, "sub\\tune.mod");
    EXPECT_EQ(second.ResourceName(), "tune.mod");
    const QString firstFile = first.TemporaryFileName();
    const QString secondFile = second.TemporaryFileName();
    EXPECT_NE(firstFile, secondFile);
    EXPECT_EQ(QFileInfo(firstFile).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo::exists(firstFile));
    EXPECT_EQ(first.State(), TKVMusicClipState::mcsPlaying);
    EXPECT_EQ(plays, 1);
    EXPECT_TRUE(Library().IsSongPlaying(first.Module()));
    // Looping by default: long after one pass the module still plays. The
    // wait is fixed, as it checks that the module does not stop.
    RunLoopFor(600);
    EXPECT_TRUE(Library().IsSongPlaying(first.Module()));
    first.Close();
    EXPECT_EQ(first.State(), TKVMusicClipState::mcsClosed);
    EXPECT_FALSE(QFileInfo::exists(firstFile));
    EXPECT_FALSE(first.Extracted());
    EXPECT_FALSE(Library().IsSongPlaying(first.Module()));
    // Without a new extraction there is nothing to open.
    first.Play();
    EXPECT_EQ(first.State(), TKVMusicClipState::mcsClosed);
}

TEST_F(MusicClipTest, PauseStopAndPlayFollowTheLibrary)
{
    TKVMusicClip clip;
    std::vector<std::string> events;
    clip.OnPlay = [&](TComponent*) { events.push_back("Play"); };
    clip.OnPause = [&](TComponent*) { events.push_back("Pause"); };
    clip.OnStop = [&](TComponent*) { events.push_back("Stop"); };
    // Must come before Load, or the clip would already be playing and "Play" would be recorded
    // once too often.
    clip.SetAutoPlay(false);
    clip.SetLooping(false);
    Load(clip, "tune.mod");
    EXPECT_EQ(clip.State(), TKVMusicClipState::mcsClosed);
    clip.Open();
    EXPECT_EQ(clip.State(), TKVMusicClipState::mcsOpen);
    // Pausing a clip that is open but not playing does nothing: the expected events begin with
    // "Play", not "Pause".
    clip.Pause();
    clip.Play();
    clip.Pause();
    EXPECT_EQ(clip.State(), TKVMusicClipState::mcsPaused);
    EXPECT_FALSE(Library().IsSongPlaying(clip.Module()));
    clip.Play();
    EXPECT_EQ(clip.State(), TKVMusicClipState::mcsPlaying);
    // Stop goes back to open, not closed, so the last Play below needs no new extraction.
    clip.Stop();
    EXPECT_EQ(clip.State(), TKVMusicClipState::mcsOpen);
    EXPECT_EQ(events, (std::vector<std::string> { "Play", "Pause", "Play", "Stop" }));
    // A module that does not loop ends on its own after its single pass.
    clip.Play();
    ASSERT_TRUE(WaitUntil([&] { return !Library().IsSongPlaying(clip.Module()); }, 3000));
}

// Auto play is on here, so Load already tries to open the file and Play tries again; neither may
// leave a module handle behind.
TEST_F(MusicClipTest, ResourcesThatAreNotModulesNeverOpen)
{
    for (const char* name : { "empty.mod", "noise.mod", "missing.mod" }) {
        TKVMusicClip clip;
        Load(clip, name);
        clip.Play();
        EXPECT_EQ(clip.State(), TKVMusicClipState::mcsClosed) << name;
        EXPECT_EQ(clip.Module(), 0) << name;
    }
    TKVMusicClip empty;
    Load(empty, "empty.mod");
    EXPECT_FALSE(empty.Extracted());
    EXPECT_TRUE(empty.TemporaryFileName().isEmpty());
}

TEST_F(MusicClipTest, DisablingClosesAndBlocksPlay)
{
    TKVMusicClip clip;
    Load(clip, "tune.mod");
    // Read while the clip is enabled, since disabling deletes the file.
    const QString file = clip.TemporaryFileName();
    clip.SetEnabled(false);
    EXPECT_EQ(clip.State(), TKVMusicClipState::mcsClosed);
    EXPECT_FALSE(QFileInfo::exists(file));
    clip.Play();
    EXPECT_EQ(clip.State(), TKVMusicClipState::mcsClosed);
}

// One row: the music volume and relative volume as set, the relative volume after limiting to
// 0..1, and the product that the module gets. Music volumes above 255 count as 255.
struct VolumeCase {
    int Music;
    double Relative;
    double StoredRelative;
    int Effective;
};

class MusicVolumeTest : public MusicClipTest, public ::testing::WithParamInterface<VolumeCase> { };

TEST_P(MusicVolumeTest, EffectiveVolumeReachesTheModule)
{
    const VolumeCase& c = GetParam();
    TKVMusicClip clip;
    Load(clip, "tune.mod");
    // Both volumes change after Load has started the module, so they must reach a song that is
    // already playing.
    SetMusicVolume(c.Music);
    clip.SetRelativeVolume(c.Relative);
    EXPECT_DOUBLE_EQ(clip.RelativeVolume(), c.StoredRelative);
    EXPECT_EQ(clip.EffectiveVolume(), c.Effective);
    EXPECT_EQ(Library().SongMasterVolume(clip.Module()), c.Effective);
}

// For example, 255 * 0.4 gives 102 and 128 * 0.5 gives 64; 1.5 is stored as 1.0, -1.0 as 0.0, and
// 300 acts as 255.
INSTANTIATE_TEST_SUITE_P(Volumes, MusicVolumeTest,
    ::testing::Values(VolumeCase { 255, 0.4, 0.4, 102 }, VolumeCase { 255, 1.5, 1.0, 255 },
        VolumeCase { 255, -1.0, 0.0, 0 }, VolumeCase { 128, 0.5, 0.5, 64 }, VolumeCase { 0, 1.0, 1.0, 0 },
        VolumeCase { 300, 1.0, 1.0, 255 }));

TEST_F(MusicClipTest, MidiVolumeChangesEveryMusicClip)
{
    TKVMusicClip loud;
    TKVMusicClip soft;
    Load(loud, "tune.mod");
    Load(soft, "tune.mod");
    soft.SetRelativeVolume(0.5);
    TKVVolumeControl control;
    // Sets the shared music volume, which each clip scales by its own relative volume: 64 * 1.0 =
    // 64 and 64 * 0.5 = 32.
    control.SetMidiVolume(64);
    EXPECT_EQ(MusicVolume(), 64);
    EXPECT_EQ(control.MidiVolume(), 64);
    EXPECT_EQ(Library().SongMasterVolume(loud.Module()), 64);
    EXPECT_EQ(Library().SongMasterVolume(soft.Module()), 32);
}

// A stereo value holds the left side in the low 16 bits and the right side in the high 16 bits,
// with the level in the upper byte of each. Reading averages the sides: (65535 + 0) / 2 = 32767,
// whose upper byte is 127.
TEST(VolumeControlTest, StereoValuesAndLevels)
{
    struct {
        uint8_t Level;
        uint32_t Value;
    } const levels[] = { { 0, 0 }, { 1, 0x01000100u }, { 128, 0x80008000u }, { 255, 0xFF00FF00u } };
    for (const auto& c : levels) {
        EXPECT_EQ(TKVVolumeControl::StereoValueFromLevel(c.Level), c.Value) << int(c.Level);
        EXPECT_EQ(TKVVolumeControl::LevelFromStereoValue(c.Value), c.Level) << int(c.Level);
    }
    EXPECT_EQ(TKVVolumeControl::LevelFromStereoValue(0xFFFFFFFFu), 255);
    EXPECT_EQ(TKVVolumeControl::LevelFromStereoValue(0x0000FFFFu), 127) << "left full, right off";
}

class VolumeControlDeviceTest : public DeviceTest {
protected:
    // The volumes outlive the control that set them, so a fresh control can restore full volume
    // for the tests that follow.
    void TearDown() override
    {
        TKVVolumeControl control;
        control.SetWaveVolume(255);
        control.SetMidiVolume(255);
    }
};

TEST_F(VolumeControlDeviceTest, OutputsMapToTheProgramsOwnVolumes)
{
    TKVVolumeControl control;
    EXPECT_EQ(control.Device(TKVVolumeControl::CDOutput), -1);
    EXPECT_GE(control.Device(TKVVolumeControl::WaveOutput), 0);
    // A known output without a device ignores the change quietly, whereas an index outside the
    // outputs throws, as checked below.
    control.SetCDVolume(200);
    EXPECT_EQ(control.CDVolume(), 0) << "there is no CD output";
    control.SetWaveVolume(128);
    EXPECT_EQ(control.WaveVolume(), 128);
    EXPECT_EQ(Library().StreamMasterVolume(), 128);
    EXPECT_THROW(control.SetVolume(3, 10), ERangeError);
    EXPECT_THROW((void)control.Volume(-1), ERangeError);
}

TEST_F(VolumeControlDeviceTest, SlidersFollowAndSetTheOutputs)
{
    TKVVolumeControl control;
    control.SetWaveVolume(40);
    QSlider vertical(Qt::Vertical);
    QSlider horizontal(Qt::Horizontal);
    control.SetWaveTrackBar(&vertical);
    control.SetMidiTrackBar(&horizontal);
    EXPECT_EQ(vertical.maximum(), 255);
    // A vertical slider runs upside down: position = 255 - volume, so 40 shows as 215 and position
    // 55 sets 200. The horizontal one maps straight, 55 to 55.
    EXPECT_EQ(vertical.value(), 215);
    vertical.setValue(55);
    EXPECT_EQ(control.WaveVolume(), 200);
    horizontal.setValue(55);
    EXPECT_EQ(control.MidiVolume(), 55);
    EXPECT_EQ(MusicVolume(), 55);
    // Another control changing the volume shows on the slider at the next refresh.
    control.SetInterval(20);
    TKVVolumeControl other;
    other.SetWaveVolume(100);
    ASSERT_TRUE(WaitUntil([&] { return vertical.value() == 155; }, 2000));
    {
        // Destroyed at the end of the block while still attached; the control must drop its
        // pointer, or the refresh below would use a dead slider.
        QSlider gone;
        control.SetCDTrackBar(&gone);
    }
    EXPECT_EQ(control.CDTrackBar(), nullptr);
    control.RefreshTrackBars();
}

TEST_F(VolumeControlDeviceTest, SliderOutlivingItsControlIsHarmless)
{
    // Declared outside the block so that it outlives the control; moving it later would run any
    // handler still bound to the destroyed object.
    QSlider slider;
    {
        TKVVolumeControl control;
        control.SetWaveTrackBar(&slider);
    }
    slider.setValue(12);
    TKVVolumeControl reader;
    EXPECT_NE(reader.WaveVolume(), 12);
}

} // namespace
