// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Plays the entries of a sound archive through one audio clip: enciphered
// entries, deciphered with the archive's passphrase, and plain ones. The
// archive is opened on the first sound and stays open, since a form may play a
// sound on every click. Before each sound it asks whether sounds are on and
// at what volume, so a switch the user flips takes effect at once.

#include "data/TKVCipher.h"
#include "data/TKVZipArchive.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

class TKVAudioClip;
class TKVVolumeControl;

class TKVSoundArchivePlayer {
public:
    struct TSoundSwitch {
        bool On = false;
        uint8_t Volume = 255;
    };
    using TSoundSwitchQuery = std::function<TSoundSwitch()>;

    // Clip plays the sounds; Volume, when given, gets the switch's volume on
    // its wave output before each sound. Without a switch query no sound plays.
    explicit TKVSoundArchivePlayer(TKVAudioClip& clip, TKVVolumeControl* volume = nullptr);
    TKVSoundArchivePlayer(const TKVSoundArchivePlayer&) = delete;
    TKVSoundArchivePlayer& operator=(const TKVSoundArchivePlayer&) = delete;

    // The archive's path; its file name is matched without regard to letter
    // case. A new name closes the archive opened before.
    void SetArchiveFileName(const QString& fileName);
    const QString& ArchiveFileName() const { return m_archiveFileName; }
    // The passphrase of the enciphered entries (its bytes, no terminator).
    void SetPassphrase(const QByteArray& passphrase);
    void SetSoundSwitch(TSoundSwitchQuery query) { m_soundSwitch = std::move(query); }

    // Whether sounds are switched on and the archive can be read.
    bool CanPlay();
    // Plays an enciphered entry; true when a sound of non-zero length plays.
    // A missing, damaged or wrongly enciphered entry plays nothing.
    bool PlayEnciphered(const QString& entry);
    // Plays a plain entry; true when a sound of non-zero length plays.
    bool PlayPlain(const QString& entry);

private:
    bool OpenArchive();
    bool Play(const QString& entry, bool enciphered);

    TKVAudioClip& m_clip;
    TKVVolumeControl* m_volume = nullptr;
    QString m_archiveFileName;
    TKVZipArchive m_archive;
    TKVCipher m_cipher;
    TSoundSwitchQuery m_soundSwitch;
};
