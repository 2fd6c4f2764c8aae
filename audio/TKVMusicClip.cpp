// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/TKVMusicClip.h"

#include "audio/TKVMixer.h"
#include "audio/TKVSoundLibrary.h"
#include "data/TKVResourceHelper.h"
#include "platform/Exception.h"
#include "platform/TStream.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Every music clip, so that a change of the music volume reaches them all.
// Clips live on the user-interface thread only.
std::vector<TKVMusicClip*>& MusicClips()
{
    // Built on first use, so the list is ready even for a clip constructed before other globals.
    static std::vector<TKVMusicClip*> clips;
    return clips;
}

int& MusicVolumeValue()
{
    static int volume = 255;
    return volume;
}

// Can be null when there is no sound; callers test for that each time.
TKVMixer* Library() { return TKVSoundLibrary::Instance().Mixer(); }

} // namespace

int MusicVolume() { return MusicVolumeValue(); }

void SetMusicVolume(int value)
{
    MusicVolumeValue() = std::clamp(value, 0, 255);
    for (TKVMusicClip* clip : MusicClips()) {
        // The handle decides, not the state: Close leaves the module loaded, so a closed clip can
        // still hold one.
        if (clip->m_module != 0)
            clip->ApplyVolume();
    }
}

TKVMusicClip::TKVMusicClip(TComponent* owner)
    : TComponent(owner)
{
    MusicClips().push_back(this);
}

TKVMusicClip::~TKVMusicClip()
{
    // Set before Close, so that Stop does not fire OnStop with a clip that is being destroyed.
    m_destroying = true;
    Close();
    // Close deletes only the temporary file; the library's module has to be freed separately.
    FreeModule();
    auto& clips = MusicClips();
    // Otherwise SetMusicVolume would later reach a destroyed clip.
    clips.erase(std::remove(clips.begin(), clips.end(), this), clips.end());
}

void TKVMusicClip::Fire(const TKVNotifyEvent& event)
{
    if (event)
        event(this);
}

void TKVMusicClip::SetResourceName(const QString& name)
{
    // Backslashes become slashes first, because outside Windows QFileInfo takes a backslash as
    // part of the name. A path of Music\Theme.xm gives Theme.xm.
    const QString fileName = QFileInfo(QString(name).replace(u'\\', u'/')).fileName();
    if (fileName == m_resourceName)
        return;
    m_resourceName = fileName;
    LoadResource();
}

void TKVMusicClip::SetResourceHelper(TKVResourceHelper* helper)
{
    if (helper == m_resourceHelper)
        return;
    // The clip does not own the helper, which must stay alive while LoadResource may use it.
    // Setting null keeps the current extraction.
    m_resourceHelper = helper;
    if (helper)
        LoadResource();
}

QString TKVMusicClip::TemporaryFileName() const { return m_file ? m_file->fileName() : QString(); }

void TKVMusicClip::LoadResource()
{
    if (m_resourceName.isEmpty() || !m_resourceHelper)
        return;
    Close();
    // Close returns early when there is no library, so the old file is dropped here as well.
    m_file.reset();
    m_extracted = false;
    TMemoryStream memory;
    try {
        m_resourceHelper->ResourceLib()->ExtractToStream(m_resourceName, memory);
    } catch (const Exception&) {
        // A missing module leaves the clip silent, like any missing sound.
        memory.Clear();
    }
    if (memory.Size() == 0)
        return;
    // A unique name in the user's own temporary folder: a fixed name there
    // could be taken over by another program, or by a second clip.
    const QString suffix = QFileInfo(m_resourceName).suffix();
    auto file = std::make_unique<QTemporaryFile>(
        QDir::tempPath() + QStringLiteral("/quilo-music-XXXXXX") + (suffix.isEmpty() ? QString() : u'.' + suffix));
    // Flushing brings a late write error to light. On any failure the local pointer deletes the
    // partial file and the clip stays without an extraction.
    if (!file->open() || file->write(memory.Bytes()) != memory.Size() || !file->flush())
        return;
    // Closing releases the file handle but leaves the file on disk, where the library opens it by
    // name; it goes when the object is destroyed.
    file->close();
    m_file = std::move(file);
    m_extracted = true;
    if (m_autoPlay)
        Play();
}

void TKVMusicClip::FreeModule()
{
    if (m_module == 0)
        return;
    if (TKVMixer* library = Library())
        library->FreeSong(m_module);
    m_module = 0;
}

void TKVMusicClip::Open()
{
    TKVMixer* library = Library();
    if (!library || !m_enabled || m_state != TKVMusicClipState::mcsClosed || !m_extracted || !m_file)
        return;
    // A module kept from an earlier opening is replaced by the new extraction.
    FreeModule();
    const int module = library->LoadSong(m_file->fileName());
    if (module == 0)
        return;
    m_module = module;
    // The only place where the looping choice is handed over, so changing it on an open clip
    // counts from the next Open.
    library->SetLooping(module, m_looping);
    m_state = TKVMusicClipState::mcsOpen;
}

void TKVMusicClip::Play()
{
    TKVMixer* library = Library();
    if (!library || !m_enabled)
        return;
    // Open can fail without notice; the state then stays closed and neither branch below runs.
    if (m_state == TKVMusicClipState::mcsClosed)
        Open();
    if (m_state == TKVMusicClipState::mcsOpen) {
        if (library->PlaySong(m_module)) {
            // Changed before the event, so that the handler already sees the clip as playing.
            m_state = TKVMusicClipState::mcsPlaying;
            Fire(OnPlay);
            ApplyVolume();
        }
    } else if (m_state == TKVMusicClipState::mcsPaused) {
        // No volume is applied here, since volume changes reach a paused module too.
        if (library->SetSongPaused(m_module, false)) {
            m_state = TKVMusicClipState::mcsPlaying;
            Fire(OnPlay);
        }
    }
}

void TKVMusicClip::Stop()
{
    TKVMixer* library = Library();
    if (!library || (m_state != TKVMusicClipState::mcsPlaying && m_state != TKVMusicClipState::mcsPaused))
        return;
    if (!library->StopSong(m_module))
        return;
    // The module stays loaded, so Play can start it again without Open.
    m_state = TKVMusicClipState::mcsOpen;
    if (!m_destroying)
        Fire(OnStop);
}

void TKVMusicClip::Pause()
{
    TKVMixer* library = Library();
    if (!library || !m_enabled || m_state != TKVMusicClipState::mcsPlaying)
        return;
    if (!library->SetSongPaused(m_module, true))
        return;
    m_state = TKVMusicClipState::mcsPaused;
    Fire(OnPause);
}

void TKVMusicClip::Close()
{
    if (!Library())
        return;
    if (m_state == TKVMusicClipState::mcsPlaying || m_state == TKVMusicClipState::mcsPaused)
        Stop();
    // Deletes the file but keeps the loaded module until the next Open or the destructor. Open
    // refuses from here until LoadResource has extracted again.
    if (m_extracted) {
        m_file.reset();
        m_extracted = false;
    }
    m_state = TKVMusicClipState::mcsClosed;
}

int TKVMusicClip::EffectiveVolume() const
{
    // Music volume 255 at relative volume 0.5 gives 127.5, which rounds to 128.
    return std::clamp(static_cast<int>(std::lround(MusicVolume() * m_relativeVolume)), 0, 255);
}

void TKVMusicClip::ApplyVolume()
{
    if (TKVMixer* library = Library())
        library->SetSongMasterVolume(m_module, EffectiveVolume());
}

void TKVMusicClip::SetRelativeVolume(double volume)
{
    // NaN is caught first because clamp would let it through and the rounding could not handle it.
    const double limited = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
    if (limited == m_relativeVolume)
        return;
    m_relativeVolume = limited;
    if (m_module != 0)
        ApplyVolume();
}

void TKVMusicClip::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    // Being enabled here means the clip is being switched off. Switching it on again starts
    // nothing by itself.
    if (m_enabled)
        Close();
    m_enabled = enabled;
}
