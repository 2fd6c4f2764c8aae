// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One music module (MOD, XM, S3M, IT and the other tracker formats) loaded
// with libxmp and rendered at the output rate. It knows whether it plays,
// loops or pauses and at which master volume. Not thread-safe: the mixer
// serialises access.

#include <QString>
#include <memory>
#include <vector>

struct _SDL_AudioStream;

class TKVMusicModule {
public:
    // Loads the module file at Path; nullptr when libxmp cannot read it.
    static std::unique_ptr<TKVMusicModule> Load(const QString& path, int outputRate);
    ~TKVMusicModule();
    TKVMusicModule(const TKVMusicModule&) = delete;
    TKVMusicModule& operator=(const TKVMusicModule&) = delete;

    // Starts from the beginning when stopped, or does nothing when already playing.
    bool Play();
    bool Stop();
    bool SetPaused(bool paused);
    void SetLooping(bool looping) { m_looping = looping; }
    // 0..255, 255 is full volume.
    void SetMasterVolume(int volume);
    int MasterVolume() const { return m_masterVolume; }
    bool IsPlaying() const { return m_playing; }
    bool IsPaused() const { return m_paused; }
    bool Looping() const { return m_looping; }
    // True once a module that does not loop has played to its end.
    bool Finished() const { return m_finished; }

    // Adds Frames stereo frames at the output rate to Mix while playing.
    void MixInto(float* mix, int frames);

private:
    explicit TKVMusicModule(int outputRate);
    bool RenderBlock();

    void* m_context = nullptr;
    _SDL_AudioStream* m_converter = nullptr;
    int m_outputRate = 0;
    int m_playerRate = 0;
    int m_masterVolume = 255;
    bool m_started = false;
    bool m_playing = false;
    bool m_paused = false;
    bool m_looping = true;
    bool m_finished = false;
    std::vector<int16_t> m_renderBuffer;
    std::vector<float> m_convertedBuffer;
};
