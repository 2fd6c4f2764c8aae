// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Plays one music module taken from a resource helper, looping by default,
// at a volume relative to the process-wide music volume. The module is
// copied to a uniquely named file in the user's temporary folder, which
// disappears again when the clip closes.

#include "audio/TKVAudioEvents.h"
#include "platform/TComponent.h"

#include <QString>
#include <memory>

class QTemporaryFile;
class TKVResourceHelper;

enum class TKVMusicClipState { mcsClosed, mcsOpen, mcsPlaying, mcsPaused };

class TKVMusicClip : public TComponent {
public:
    explicit TKVMusicClip(TComponent* owner = nullptr);
    ~TKVMusicClip() override;

    virtual void Open();
    virtual void Close();
    virtual void Play();
    virtual void Stop();
    virtual void Pause();

    const QString& ResourceName() const { return m_resourceName; }
    // Keeps only the file-name part of Name and extracts the resource.
    void SetResourceName(const QString& name);
    TKVResourceHelper* ResourceHelper() const { return m_resourceHelper; }
    void SetResourceHelper(TKVResourceHelper* helper);

    TKVMusicClipState State() const { return m_state; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool AutoPlay() const { return m_autoPlay; }
    void SetAutoPlay(bool autoPlay) { m_autoPlay = autoPlay; }
    bool Looping() const { return m_looping; }
    void SetLooping(bool looping) { m_looping = looping; }
    double RelativeVolume() const { return m_relativeVolume; }
    // Kept within 0..1; a loaded module takes the new volume at once.
    void SetRelativeVolume(double volume);
    // The music volume times the relative volume, 0..255.
    int EffectiveVolume() const;

    bool Extracted() const { return m_extracted; }
    // The library's module handle, 0 when none has been loaded.
    int Module() const { return m_module; }
    // Where the extracted module lies while the clip holds one; empty otherwise.
    QString TemporaryFileName() const;

    TKVNotifyEvent OnPlay;
    TKVNotifyEvent OnPause;
    TKVNotifyEvent OnStop;

private:
    void LoadResource();
    void ApplyVolume();
    void Fire(const TKVNotifyEvent& event);
    void FreeModule();

    friend void SetMusicVolume(int value);

    QString m_resourceName;
    TKVResourceHelper* m_resourceHelper = nullptr;
    TKVMusicClipState m_state = TKVMusicClipState::mcsClosed;
    bool m_enabled = true;
    bool m_autoPlay = true;
    bool m_looping = true;
    bool m_extracted = false;
    bool m_destroying = false;
    double m_relativeVolume = 1.0;
    int m_module = 0;
    std::unique_ptr<QTemporaryFile> m_file;
};

// The process-wide music volume, 0..255; 255 at start. Setting it gives every
// music clip that holds a module its new effective volume.
int MusicVolume();
void SetMusicVolume(int value);
