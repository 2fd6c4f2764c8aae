// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/TKVMusicModule.h"

#include <QFile>
#include <SDL.h>
#include <algorithm>
#include <xmp.h>

namespace {

// Plays a music module through libxmp and adds it to a float stereo mix. Load prepares the context
// and the converter, and Play starts the player. MixInto then pulls: while the converter holds too
// little, RenderBlock feeds it 16-bit blocks at the player's rate, and they come out as floats at
// the output rate. No lock is taken here, so the caller must keep calls from overlapping.
constexpr int RenderBlockFrames = 1024;

xmp_context Context(void* context) { return static_cast<xmp_context>(context); }

} // namespace

TKVMusicModule::TKVMusicModule(int outputRate)
    : m_outputRate(outputRate)
    // libxmp renders at rates up to about 48 kHz; anything above is converted.
    , m_playerRate(std::clamp(outputRate, XMP_MIN_SRATE, 48000))
{
}

TKVMusicModule::~TKVMusicModule()
{
    if (m_context) {
        if (m_started)
            xmp_end_player(Context(m_context));
        xmp_release_module(Context(m_context));
        xmp_free_context(Context(m_context));
    }
    if (m_converter)
        SDL_FreeAudioStream(m_converter);
}

std::unique_ptr<TKVMusicModule> TKVMusicModule::Load(const QString& path, int outputRate)
{
    if (outputRate <= 0)
        return nullptr;
    std::unique_ptr<TKVMusicModule> module(new TKVMusicModule(outputRate));
    xmp_context context = xmp_create_context();
    if (!context)
        return nullptr;
    if (xmp_load_module(context, QFile::encodeName(path).constData()) != 0) {
        xmp_free_context(context);
        return nullptr;
    }
    // From here the destructor owns the context. It is handed over only after a successful load,
    // because the destructor also releases the module.
    module->m_context = context;
    // For an output rate of 96000 the player runs at 48000 and the converter doubles the frame
    // count.
    module->m_converter = SDL_NewAudioStream(AUDIO_S16SYS, 2, module->m_playerRate, AUDIO_F32SYS, 2, outputRate);
    if (!module->m_converter)
        return nullptr;
    module->m_renderBuffer.resize(RenderBlockFrames * 2);
    return module;
}

bool TKVMusicModule::Play()
{
    // A paused module also returns here and stays paused; SetPaused resumes it.
    if (m_playing)
        return true;
    if (!m_started) {
        if (xmp_start_player(Context(m_context), m_playerRate, 0) != 0)
            return false;
        m_started = true;
    }
    // Drops samples left from an earlier run, which would otherwise be heard first.
    SDL_AudioStreamClear(m_converter);
    m_playing = true;
    m_paused = false;
    m_finished = false;
    return true;
}

bool TKVMusicModule::Stop()
{
    // Ending the player makes the next Play begin from the start.
    if (m_started) {
        xmp_end_player(Context(m_context));
        m_started = false;
    }
    m_playing = false;
    m_paused = false;
    return true;
}

bool TKVMusicModule::SetPaused(bool paused)
{
    if (!m_playing)
        return false;
    m_paused = paused;
    return true;
}

void TKVMusicModule::SetMasterVolume(int volume) { m_masterVolume = std::clamp(volume, 0, 255); }

bool TKVMusicModule::RenderBlock()
{
    // 1024 frames of two 16-bit samples make 4096 bytes.
    const int bytes = static_cast<int>(m_renderBuffer.size() * sizeof(int16_t));
    // A loop count of 0 lets libxmp play on for ever; 1 stops after one pass.
    const int result = xmp_play_buffer(Context(m_context), m_renderBuffer.data(), bytes, m_looping ? 0 : 1);
    if (result != 0)
        return false;
    return SDL_AudioStreamPut(m_converter, m_renderBuffer.data(), bytes) == 0;
}

void TKVMusicModule::MixInto(float* mix, int frames)
{
    if (!m_playing || m_paused)
        return;
    constexpr int BytesPerFrame = 2 * sizeof(float);
    // Available bytes are counted after conversion, 8 per frame. Any surplus stays in the
    // converter for the next call.
    while (SDL_AudioStreamAvailable(m_converter) < frames * BytesPerFrame) {
        if (!RenderBlock()) {
            // The module has played its single pass; it stays stopped at its end.
            m_finished = true;
            // Leaves m_finished set; the next Play clears it.
            Stop();
            return;
        }
    }
    m_convertedBuffer.resize(static_cast<size_t>(frames) * 2);
    const int got = SDL_AudioStreamGet(m_converter, m_convertedBuffer.data(), frames * BytesPerFrame);
    const float gain = m_masterVolume / 255.0f;
    // The cast keeps the division signed, so a result of -1 on failure gives 0 and nothing is
    // mixed.
    for (int i = 0; i < got / int(sizeof(float)); ++i)
        mix[i] += m_convertedBuffer[i] * gain;
}
