#include "audio/TKVSoundLibrary.h"

#include "audio/TKVFmodStream.h"
#include "audio/TKVMixer.h"

#include <SDL.h>

namespace {

// The rate we ask for; the device may choose another, and the mixer then
// converts every sound to whatever the device plays.
constexpr int PreferredRate = 44100;
// About 12 ms at 44.1 kHz: short enough that a sound starts promptly after
// Play, long enough that a busy machine does not starve the device.
constexpr int PreferredBufferFrames = 512;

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
    SDL_AudioSpec wanted {};
    wanted.freq = PreferredRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = PreferredBufferFrames;
    wanted.callback = &TKVSoundLibrary::AudioCallback;
    wanted.userdata = this;
    SDL_AudioSpec obtained {};
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (m_device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    m_waveOutputFound = true;
    m_deviceRate = obtained.freq;
    m_bufferFrames = obtained.samples;
    auto mixer = std::make_unique<TKVMixer>(m_deviceRate);
    mixer->SetFileCallbacks(TKVFmodStream::FileCallbacks());
    // The callback reads m_mixer, so the mixer is in place before the device runs.
    SDL_LockAudioDevice(m_device);
    m_mixer = std::move(mixer);
    SDL_UnlockAudioDevice(m_device);
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void TKVSoundLibrary::Shutdown()
{
    if (m_device != 0) {
        // Closing waits for a running callback, so the mixer can go afterwards.
        SDL_CloseAudioDevice(m_device);
        m_device = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    m_mixer.reset();
    m_deviceRate = 0;
    m_bufferFrames = 0;
}

void TKVSoundLibrary::AudioCallback(void* userData, uint8_t* stream, int length)
{
    auto* library = static_cast<TKVSoundLibrary*>(userData);
    const int frames = length / int(2 * sizeof(int16_t));
    if (library->m_mixer)
        library->m_mixer->Render(reinterpret_cast<int16_t*>(stream), frames);
    else
        SDL_memset(stream, 0, static_cast<size_t>(length));
}

bool SoundAvailable() { return TKVSoundLibrary::Instance().Started(); }

bool MusicAvailable() { return TKVSoundLibrary::Instance().Started(); }
