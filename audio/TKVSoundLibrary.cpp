// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/TKVSoundLibrary.h"

#include "audio/TKVFmodStream.h"
#include "audio/TKVMixer.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <SDL.h>
#include <algorithm>

namespace {

// The rate we ask for; the device may choose another, and the mixer then
// converts every sound to whatever the device plays.
constexpr int PreferredRate = 44100;
// About 12 ms at 44.1 kHz: short enough that a sound starts promptly after
// Play, long enough that a busy machine does not starve the device.
constexpr int PreferredBufferFrames = 512;
// How long the mixer stays silent before the device is closed: long enough
// that the sounds of one action, played one after another, keep it running.
constexpr int SilenceBeforeCloseMs = 500;

} // namespace

TKVSoundLibrary& TKVSoundLibrary::Instance()
{
    static TKVSoundLibrary library;
    return library;
}

TKVSoundLibrary::~TKVSoundLibrary() { Shutdown(); }

bool TKVSoundLibrary::Startup()
{
    if (m_mixer)
        return true;
    m_waveOutputFound = false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    std::lock_guard guard(m_deviceLock);
    // The mixer is made for the rate the device chooses, so the device is
    // opened first, silent until the mixer is in place.
    if (!OpenDevice(PreferredRate, true)) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    m_waveOutputFound = true;
    auto mixer = std::make_unique<TKVMixer>(m_deviceRate);
    mixer->SetFileCallbacks(TKVFmodStream::FileCallbacks());
    mixer->SetOnSoundStarted([this] { WakeDevice(); });
    m_mixer = std::move(mixer);
    m_silentBuffersBeforeClose = std::max(1, m_deviceRate / 1000 * SilenceBeforeCloseMs / std::max(1, m_bufferFrames));
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

bool TKVSoundLibrary::OpenDevice(int rate, bool rateMayChange)
{
    SDL_AudioSpec wanted {};
    wanted.freq = rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = PreferredBufferFrames;
    wanted.callback = &TKVSoundLibrary::AudioCallback;
    wanted.userdata = this;
    SDL_AudioSpec obtained {};
    // Reopened, the device must play at the mixer's rate; SDL converts if needed.
    m_device
        = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, rateMayChange ? SDL_AUDIO_ALLOW_FREQUENCY_CHANGE : 0);
    if (m_device == 0)
        return false;
    m_deviceRate = obtained.freq;
    m_bufferFrames = obtained.samples;
    // The device's thread is not mixing yet: an opened device starts paused.
    m_silentBuffers = 0;
    m_closeAsked = false;
    return true;
}

void TKVSoundLibrary::CloseDevice()
{
    // Closing waits for a running callback, so the mixer is free afterwards.
    SDL_CloseAudioDevice(m_device);
    m_device = 0;
}

void TKVSoundLibrary::Shutdown()
{
    {
        std::lock_guard guard(m_deviceLock);
        if (m_device != 0)
            CloseDevice();
        if (m_mixer)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    m_mixer.reset();
    m_deviceRate = 0;
    m_bufferFrames = 0;
}

bool TKVSoundLibrary::DeviceRunning() const
{
    std::lock_guard guard(m_deviceLock);
    return m_device != 0;
}

void TKVSoundLibrary::WakeDevice()
{
    std::lock_guard guard(m_deviceLock);
    if (m_device != 0 || !m_mixer)
        return;
    if (OpenDevice(m_mixer->OutputRate(), false))
        SDL_PauseAudioDevice(m_device, 0);
}

void TKVSoundLibrary::CloseDeviceWhenSilent()
{
    std::lock_guard guard(m_deviceLock);
    m_closeAsked = false;
    // A sound may have started since the request was sent.
    if (m_device != 0 && m_mixer && m_mixer->Silent())
        CloseDevice();
}

void TKVSoundLibrary::NoteBufferMixed()
{
    if (!m_mixer->Silent()) {
        m_silentBuffers = 0;
        return;
    }
    if (++m_silentBuffers < m_silentBuffersBeforeClose || m_closeAsked.exchange(true))
        return;
    // The device cannot close itself from its own thread: closing waits for
    // that thread to end. The user-interface thread does it.
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            application, [this] { CloseDeviceWhenSilent(); }, Qt::QueuedConnection);
}

void TKVSoundLibrary::AudioCallback(void* userData, uint8_t* stream, int length)
{
    auto* library = static_cast<TKVSoundLibrary*>(userData);
    const int frames = length / int(2 * sizeof(int16_t));
    if (!library->m_mixer) {
        SDL_memset(stream, 0, static_cast<size_t>(length));
        return;
    }
    library->m_mixer->Render(reinterpret_cast<int16_t*>(stream), frames);
    library->NoteBufferMixed();
}

bool SoundAvailable() { return TKVSoundLibrary::Instance().Started(); }

bool MusicAvailable() { return TKVSoundLibrary::Instance().Started(); }
