#pragma once

// The process-wide sound library: it opens the output device through SDL and
// feeds it from one mixer, which serves both the sound clips and the music.
// When no output device can be opened nothing is started, Mixer() gives
// nullptr and every sound and music operation quietly does nothing.

#include <cstdint>
#include <memory>

class TKVMixer;

class TKVSoundLibrary {
public:
    static TKVSoundLibrary& Instance();

    // Opens the default output device and starts mixing; true when sound is
    // available afterwards. Calling it again while started does nothing.
    bool Startup();
    // Stops the device and forgets every open stream and module.
    void Shutdown();

    bool Started() const { return m_mixer != nullptr; }
    // The mixer behind the device, or nullptr when no device was opened.
    TKVMixer* Mixer() const { return m_mixer.get(); }
    // The rate the device asked for; 0 when not started.
    int DeviceRate() const { return m_deviceRate; }
    int DeviceBufferFrames() const { return m_bufferFrames; }
    // Whether the last Startup found an output device at all.
    bool WaveOutputFound() const { return m_waveOutputFound; }

    ~TKVSoundLibrary();

private:
    TKVSoundLibrary() = default;
    static void AudioCallback(void* userData, uint8_t* stream, int length);

    std::unique_ptr<TKVMixer> m_mixer;
    uint32_t m_device = 0;
    int m_deviceRate = 0;
    int m_bufferFrames = 0;
    bool m_waveOutputFound = false;
};

// True when the sound-clip and music instances of the library were started.
bool SoundAvailable();
bool MusicAvailable();
