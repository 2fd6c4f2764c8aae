// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The process-wide sound library: it opens the output device through SDL and
// feeds it from one mixer, which serves both the sound clips and the music.
// When no output device can be opened nothing is started, Mixer() gives
// nullptr and every sound and music operation quietly does nothing.
//
// The device runs only while there is something to hear. Once the mixer has
// been silent for a short while the device is closed, so that an idle program
// lets the machine sleep; the next sound or module that starts opens it again.
// The closing happens on the user-interface thread, which is asked to do it
// from the device's thread; without a Qt application the device stays open.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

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
    // Whether the output device is open and playing right now; it is closed
    // while everything is silent.
    bool DeviceRunning() const;

    ~TKVSoundLibrary();

private:
    TKVSoundLibrary() = default;
    static void AudioCallback(void* userData, uint8_t* stream, int length);
    // Opens the device at Rate; when RateMayChange the device may choose its
    // own rate. The device lock is held by the caller.
    bool OpenDevice(int rate, bool rateMayChange);
    void CloseDevice();
    // Opens the device again when a sound starts while it is closed.
    void WakeDevice();
    // Run on the user-interface thread: closes the device if all is still silent.
    void CloseDeviceWhenSilent();
    // Run on the device's thread after each buffer.
    void NoteBufferMixed();

    std::unique_ptr<TKVMixer> m_mixer;
    // Guards opening and closing the device; never taken by its thread.
    mutable std::mutex m_deviceLock;
    uint32_t m_device = 0;
    int m_deviceRate = 0;
    int m_bufferFrames = 0;
    bool m_waveOutputFound = false;
    // Counted on the device's thread: buffers mixed in silence in a row.
    int m_silentBuffers = 0;
    int m_silentBuffersBeforeClose = 1;
    std::atomic<bool> m_closeAsked { false };
};

// True when the sound-clip and music instances of the library were started.
bool SoundAvailable();
bool MusicAvailable();
