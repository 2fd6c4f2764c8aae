// SPDX-License-Identifier: GPL-3.0-or-later
// The sound archive player: enciphered and plain entries of one archive,
// played only while the sound switch is on, at the switch's volume; the
// archive opened once; damaged, missing and wrongly enciphered entries silent.

#include "audio/TKVSoundArchivePlayer.h"

#include "DeviceFixture.h"
#include "TestSounds.h"
#include "audio/TKVAudioClip.h"
#include "audio/TKVVolumeControl.h"
#include "data/TKVCipher.h"
#include "data/TKVZipWriter.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Builds a small archive with an enciphered sound, a plain one and a damaged one, then asks the
// player for them by name. The player reads the entry, deciphers it if asked, and passes the sound
// to the fixture's clip, whose state and length show the result. It consults the sound switch
// through a callback, so a test changes the outcome by editing the fixture's soundSwitch between
// calls.
const QByteArray Passphrase = QByteArrayLiteral("sound passphrase");

class SoundArchivePlayerTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        if (IsSkipped())
            return;
        m_wav = TestSounds::SineWav(300);
        TKVCipher cipher;
        cipher.DeriveKey(Passphrase);
        // The archive has to be complete, Commit included, before a play call opens it.
        TKVZipWriter zip(ArchivePath());
        zip.AddEntry(QStringLiteral("Ding.kof"), cipher.EncryptBytes(m_wav));
        zip.AddEntry(QStringLiteral("keyclik.wav"), m_wav);
        zip.AddEntry(QStringLiteral("broken.kof"), QByteArrayLiteral("short"));
        zip.Commit();

        // Spelt in another case than the file on disk, so opening also depends on a file lookup
        // that ignores case.
        player.SetArchiveFileName(m_folder.filePath(QStringLiteral("sounds.KRF")));
        player.SetPassphrase(Passphrase);
        // Returns the current field by value at each call, so later changes to soundSwitch count
        // without registering it again.
        player.SetSoundSwitch([this] { return soundSwitch; });
        soundSwitch = { true, 180 };
    }
    void TearDown() override { clip.Close(); }

    QString ArchivePath() const { return m_folder.filePath(QStringLiteral("Sounds.krf")); }

    QTemporaryDir m_folder;
    QByteArray m_wav;
    TKVAudioClip clip;
    TKVVolumeControl volume;
    // Declared after the clip and the volume control it refers to, so it is built after them and
    // destroyed before them.
    TKVSoundArchivePlayer player { clip, &volume };
    TKVSoundArchivePlayer::TSoundSwitch soundSwitch;
};

TEST_F(SoundArchivePlayerTest, EncipheredAndPlainEntriesPlayFromOneArchive)
{
    // Starts away from 180, so that the value read below can only come from the player.
    volume.SetVolume(TKVVolumeControl::WaveOutput, 20);
    EXPECT_TRUE(player.PlayEnciphered(QStringLiteral("ding.KOF"))) << "names match without regard to case";
    EXPECT_EQ(clip.State(), TKVAudioClipState::acsPlaying);
    // The sound lasts 300 ms; the bound leaves some slack but rules out an empty or cut-off one.
    EXPECT_GT(clip.Length(), 250);
    if (volume.Device(TKVVolumeControl::WaveOutput) >= 0) {
        EXPECT_EQ(volume.WaveVolume(), 180) << "the sound plays at the switch's volume";
    }
    EXPECT_TRUE(player.PlayPlain(QStringLiteral("keyclik.wav")));
    EXPECT_GT(clip.Length(), 250);

    // Only the directory was read at opening: the archive stays open and in
    // use even when its file goes away.
    ASSERT_TRUE(QFile::remove(ArchivePath()));
    EXPECT_TRUE(player.PlayEnciphered(QStringLiteral("Ding.kof")));
}

TEST_F(SoundArchivePlayerTest, NothingPlaysWhenSwitchedOffOrTheEntryIsUnusable)
{
    soundSwitch.On = false;
    EXPECT_FALSE(player.CanPlay());
    EXPECT_FALSE(player.PlayEnciphered(QStringLiteral("Ding.kof")));
    EXPECT_FALSE(player.PlayPlain(QStringLiteral("keyclik.wav")));
    // Holds only while nothing has been played in this test, so the switched-off checks come
    // first.
    EXPECT_EQ(clip.Stream(), nullptr) << "a switched-off player leaves the clip alone";

    soundSwitch.On = true;
    EXPECT_TRUE(player.CanPlay());
    EXPECT_FALSE(player.PlayEnciphered(QStringLiteral("missing.kof")));
    EXPECT_FALSE(player.PlayEnciphered(QString()));
    EXPECT_FALSE(player.PlayEnciphered(QStringLiteral("broken.kof"))) << "shorter than one block";
    EXPECT_FALSE(player.PlayEnciphered(QStringLiteral("keyclik.wav"))) << "plain bytes deciphered are noise";

    // The entry name and archive stay the same, so only the new key can make this fail.
    player.SetPassphrase(QByteArrayLiteral("another passphrase"));
    EXPECT_FALSE(player.PlayEnciphered(QStringLiteral("Ding.kof"))) << "a wrong key gives garbage, not a sound";

    // A new file name replaces the archive already in use; entries of the old one can no longer be
    // played.
    player.SetArchiveFileName(m_folder.filePath(QStringLiteral("absent.krf")));
    EXPECT_FALSE(player.CanPlay());
    EXPECT_FALSE(player.PlayPlain(QStringLiteral("keyclik.wav")));
    player.SetArchiveFileName(QString());
    EXPECT_FALSE(player.CanPlay());
}

TEST(TKVSoundArchivePlayerSwitchTest, WithoutASwitchNothingPlays)
{
    TKVAudioClip clip;
    TKVSoundArchivePlayer player(clip);
    player.SetArchiveFileName(QStringLiteral("/nonexistent/P1Sound.krf"));
    EXPECT_FALSE(player.CanPlay());
    EXPECT_FALSE(player.PlayPlain(QStringLiteral("keyclik.wav")));
}

}
