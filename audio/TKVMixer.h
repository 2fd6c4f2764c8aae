// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The sound library proper: streams opened through the file callbacks, the
// channels that play them, the music modules, and the mixing of all of them
// into 16-bit stereo at the output rate. It knows nothing of the output
// device, so it can be driven by the device's callback or rendered directly.
//
// Every operation is safe to call from any thread and with any handle: an
// unknown stream, channel or module handle does nothing and reports failure.
// One recursive lock guards the state; the audio thread holds it while
// mixing, and the stream reads it triggers may call back into queries.

#include "audio/TKVSoundFileCallbacks.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TKVMusicModule;
class TKVSoundSource;

class TKVMixer {
public:
    static constexpr int DefaultChannelCount = 32;
    static constexpr int AnyFreeChannel = -1;
    static constexpr int PanPassThrough = -1;

    explicit TKVMixer(int outputRate, int channelCount = DefaultChannelCount);
    ~TKVMixer();
    TKVMixer(const TKVMixer&) = delete;
    TKVMixer& operator=(const TKVMixer&) = delete;

    int OutputRate() const { return m_outputRate; }
    void SetFileCallbacks(const TKVSoundFileCallbacks& callbacks);

    // Streams. Handles are positive; 0 means the open failed.
    int StreamOpen(const std::string& name);
    bool StreamClose(int stream);
    int StreamGetMode(int stream) const;
    // Byte length of the decoded data; -1 for an unknown stream.
    int64_t StreamGetLength(int stream) const;
    int StreamGetLengthMs(int stream) const;
    int StreamGetTime(int stream) const;
    bool StreamSetTime(int stream, int ms);
    int64_t StreamGetPosition(int stream) const;
    // The sound's own sample rate in Hz; 0 for an unknown stream.
    int StreamGetDefaultFrequency(int stream) const;
    // Plays the stream on Channel (AnyFreeChannel: the first free one), from
    // StartMs when that is 0 or more, else from where it stands (from the
    // start when it has been played out). Returns the channel, -1 on failure.
    int StreamPlay(int channel, int stream, int startMs = -1);

    // Channels.
    bool SetPan(int channel, int pan);
    bool SetVolume(int channel, int volume);
    bool SetPaused(int channel, bool paused);
    bool StopSound(int channel);
    bool IsPlaying(int channel) const;
    // Loudness of all stream channels together, 0..255 (the wave output).
    void SetStreamMasterVolume(int volume);
    int StreamMasterVolume() const;

    // Music modules. Handles are positive; 0 means the load failed.
    int LoadSong(const QString& path);
    bool FreeSong(int module);
    bool SetLooping(int module, bool looping);
    bool PlaySong(int module);
    bool StopSong(int module);
    bool SetSongPaused(int module, bool paused);
    bool SetSongMasterVolume(int module, int volume);
    bool IsSongPlaying(int module) const;
    // The module's master volume, -1 for an unknown module.
    int SongMasterVolume(int module) const;

    // Mixes Frames frames of interleaved 16-bit stereo into Out.
    void Render(int16_t* out, int frames);
    // True when no channel and no module would add anything to the output.
    bool Silent() const;
    // Called, outside the lock, each time a sound or a module starts or
    // resumes, so that an output that stopped while all was silent can start
    // again before the first samples are due.
    void SetOnSoundStarted(std::function<void()> handler);

private:
    struct Channel {
        int Stream = 0;
        int Volume = 255;
        int Pan = PanPassThrough;
        bool Paused = false;
    };

    TKVSoundSource* FindStream(int stream) const;
    TKVMusicModule* FindModule(int module) const;
    Channel* FindChannel(int channel);
    void StopChannelsOf(int stream);
    void MixBlock(float* mix, int frames);
    void SoundStarted() const;

    const int m_outputRate;
    mutable std::recursive_mutex m_lock;
    TKVSoundFileCallbacks m_callbacks;
    std::map<int, std::unique_ptr<TKVSoundSource>> m_streams;
    std::map<int, std::unique_ptr<TKVMusicModule>> m_modules;
    std::vector<Channel> m_channels;
    int m_streamMasterVolume = 255;
    std::vector<float> m_mixBuffer;
    std::function<void()> m_onSoundStarted;
};
