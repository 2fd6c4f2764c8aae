// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/TKVSoundArchivePlayer.h"

#include "audio/TKVAudioClip.h"
#include "audio/TKVFmodStream.h"
#include "audio/TKVVolumeControl.h"
#include "data/KVUtils.h"
#include "platform/TKVRefPtr.h"
#include "platform/TStream.h"

#include <QFileInfo>

// Turns an archive entry into sound by extracting it whole, deciphering it if asked, and handing
// the bytes to the clip as a memory stream. Both public play calls lead to Play, which asks
// CanPlay first, and that opens the archive on demand. The key must be derived before an
// enciphered entry is played. A failed open, lookup, extraction or decipherment comes back as
// false.
TKVSoundArchivePlayer::TKVSoundArchivePlayer(TKVAudioClip& clip, TKVVolumeControl* volume)
    : m_clip(clip)
    , m_volume(volume)
{
}

void TKVSoundArchivePlayer::SetArchiveFileName(const QString& fileName)
{
    if (fileName == m_archiveFileName)
        return;
    // OpenArchive returns early while an archive is open, so without this close the old one would
    // go on serving entries under the new name.
    m_archive.Close();
    m_archiveFileName = fileName;
}

void TKVSoundArchivePlayer::SetPassphrase(const QByteArray& passphrase)
{
    // The key is all the cipher keeps; deriving it once spares every sound the digest.
    m_cipher.DeriveKey(passphrase);
}

bool TKVSoundArchivePlayer::OpenArchive()
{
    if (m_archive.IsOpen())
        return true;
    if (m_archiveFileName.isEmpty())
        return false;
    const QString found = FindFileIgnoringCase(m_archiveFileName);
    if (!QFileInfo::exists(found))
        return false;
    try {
        m_archive.Open(found);
    } catch (const Exception&) {
        // A damaged sound archive only means the program runs silently.
        return false;
    }
    return true;
}

// The order matters: an empty query would throw when called, and with sounds off the archive is
// not touched.
bool TKVSoundArchivePlayer::CanPlay() { return m_soundSwitch && m_soundSwitch().On && OpenArchive(); }

bool TKVSoundArchivePlayer::PlayEnciphered(const QString& entry) { return Play(entry, true); }

bool TKVSoundArchivePlayer::PlayPlain(const QString& entry) { return Play(entry, false); }

bool TKVSoundArchivePlayer::Play(const QString& entry, bool enciphered)
{
    if (entry.isEmpty() || !CanPlay())
        return false;
    const int found = m_archive.FindEntry(entry);
    if (found < 0)
        return false;
    QByteArray bytes;
    try {
        bytes = m_archive.ExtractToBytes(found);
        if (enciphered)
            bytes = m_cipher.DecryptBytes(bytes);
    } catch (const Exception&) {
        // A damaged entry is as good as a missing one: silence.
        return false;
    }
    TKVRefPtr<TKVFmodStream> stream(new TKVFmodStream());
    stream->SetMemoryStream(new TMemoryStream(bytes));
    m_clip.SetStream(stream.Get());
    // The switch is asked again here, so the level is current when the clip starts.
    if (m_volume)
        m_volume->SetVolume(TKVVolumeControl::WaveOutput, m_soundSwitch().Volume);
    m_clip.Play();
    return m_clip.Length() > 0;
}
