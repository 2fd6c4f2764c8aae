// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/TKVMixer.h"

#include "audio/TKVMusicModule.h"
#include "audio/TKVSoundSource.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// Keeps open streams, channels and loaded modules behind integer handles and sums whatever is
// audible into a float block that becomes clamped 16-bit stereo. Public calls take the lock, look
// the handle up with a Find helper and act on what it returns; the Find helpers, StopChannelsOf
// and MixBlock take no lock themselves and rely on the caller holding it. Opening a stream and
// loading a song do their slow work before locking. Calls that start sound first leave their
// locked block, then run the started handler.
constexpr int MixBlockFrames = 1024;

// Handles are unique for the life of the process, so a handle kept from a
// mixer that has since been replaced can never address a newer sound.
std::atomic<int> NextHandle { 1 };

// One counter serves streams and modules alike, so a stream handle cannot be mistaken for a module
// handle. It starts at 1 because 0 stands for failure and for an empty channel.
int NewHandle() { return NextHandle.fetch_add(1); }

// A balance control: the nearer side stays at full gain while the other fades. Pan 64 gives left 1
// and right 64 / 127.5 = 0.50; pan 255 gives left 0 and right 1. A negative pan leaves both sides
// at 1.
float LeftGain(int pan) { return pan < 0 ? 1.0f : std::min(1.0f, (255 - pan) / 127.5f); }

float RightGain(int pan) { return pan < 0 ? 1.0f : std::min(1.0f, pan / 127.5f); }

int16_t ToSample(float value)
{
    // 1.0 scales to 32768, one more than a 16-bit sample can hold, so the clamp must come before
    // the narrowing cast. Without it, several loud sounds added together would wrap round instead
    // of flattening at the limit.
    const long scaled = std::lrint(value * 32768.0f);
    return static_cast<int16_t>(std::clamp<long>(scaled, -32768, 32767));
}

} // namespace

// A channel count of zero or less still gives one channel. The mix buffer holds two floats per
// frame, 2048 in all.
TKVMixer::TKVMixer(int outputRate, int channelCount)
    : m_outputRate(outputRate)
    , m_channels(static_cast<size_t>(std::max(1, channelCount)))
    , m_mixBuffer(static_cast<size_t>(MixBlockFrames) * 2)
{
}

// Defined here, where the source and module types are complete; the header only declares them, and
// the owning pointers need the full types to delete them.
TKVMixer::~TKVMixer() = default;

void TKVMixer::SetFileCallbacks(const TKVSoundFileCallbacks& callbacks)
{
    std::lock_guard guard(m_lock);
    m_callbacks = callbacks;
}

int TKVMixer::StreamOpen(const std::string& name)
{
    TKVSoundFileCallbacks callbacks;
    {
        std::lock_guard guard(m_lock);
        // A private copy, so that SetFileCallbacks on another thread cannot change the callbacks
        // while the open is using them.
        callbacks = m_callbacks;
    }
    // Decoding the header reads through the callbacks and may take a moment;
    // it runs outside the lock so that mixing never waits for it.
    auto source = TKVSoundSource::Open(name, callbacks, m_outputRate);
    if (!source)
        return 0;
    std::lock_guard guard(m_lock);
    const int handle = NewHandle();
    m_streams.emplace(handle, std::move(source));
    return handle;
}

bool TKVMixer::StreamClose(int stream)
{
    std::lock_guard guard(m_lock);
    auto it = m_streams.find(stream);
    if (it == m_streams.end())
        return false;
    // The channels go before the source does, so that IsPlaying stops reporting them at once. Both
    // steps share one lock, so no mix can be reading the source as it is destroyed.
    StopChannelsOf(stream);
    m_streams.erase(it);
    return true;
}

// The pointer is good only while the lock is held, since StreamClose may destroy the source
// afterwards.
TKVSoundSource* TKVMixer::FindStream(int stream) const
{
    auto it = m_streams.find(stream);
    return it == m_streams.end() ? nullptr : it->second.get();
}

TKVMusicModule* TKVMixer::FindModule(int module) const
{
    auto it = m_modules.find(module);
    return it == m_modules.end() ? nullptr : it->second.get();
}

TKVMixer::Channel* TKVMixer::FindChannel(int channel)
{
    // An idle channel counts as unknown, so volume, pan and pause can be set only after StreamPlay
    // has filled the channel. The range test comes first to keep the index valid.
    if (channel < 0 || channel >= static_cast<int>(m_channels.size()) || m_channels[channel].Stream == 0)
        return nullptr;
    return &m_channels[channel];
}

void TKVMixer::StopChannelsOf(int stream)
{
    for (Channel& channel : m_channels) {
        if (channel.Stream == stream)
            channel = Channel {};
    }
}

int TKVMixer::StreamGetMode(int stream) const
{
    std::lock_guard guard(m_lock);
    const TKVSoundSource* source = FindStream(stream);
    return source ? source->Mode() : 0;
}

int64_t TKVMixer::StreamGetLength(int stream) const
{
    std::lock_guard guard(m_lock);
    const TKVSoundSource* source = FindStream(stream);
    return source ? source->LengthBytes() : -1;
}

int TKVMixer::StreamGetLengthMs(int stream) const
{
    std::lock_guard guard(m_lock);
    const TKVSoundSource* source = FindStream(stream);
    return source ? source->LengthMs() : -1;
}

int TKVMixer::StreamGetTime(int stream) const
{
    std::lock_guard guard(m_lock);
    const TKVSoundSource* source = FindStream(stream);
    return source ? source->PositionMs() : -1;
}

bool TKVMixer::StreamSetTime(int stream, int ms)
{
    std::lock_guard guard(m_lock);
    TKVSoundSource* source = FindStream(stream);
    return source && source->SetTimeMs(ms);
}

int64_t TKVMixer::StreamGetPosition(int stream) const
{
    std::lock_guard guard(m_lock);
    const TKVSoundSource* source = FindStream(stream);
    return source ? source->PositionBytes() : -1;
}

int TKVMixer::StreamGetDefaultFrequency(int stream) const
{
    std::lock_guard guard(m_lock);
    const TKVSoundSource* source = FindStream(stream);
    return source ? source->SampleRate() : 0;
}

int TKVMixer::StreamPlay(int channel, int stream, int startMs)
{
    {
        std::lock_guard guard(m_lock);
        TKVSoundSource* source = FindStream(stream);
        // Checked before anything is stopped, so a call with a bad channel leaves the stream
        // playing where it was.
        if (!source || channel < AnyFreeChannel || channel >= static_cast<int>(m_channels.size()))
            return -1;
        // A stream has a single read position, so it may occupy only one channel. Stopping it
        // first also frees its old channel for the search below.
        StopChannelsOf(stream);
        if (channel == AnyFreeChannel) {
            auto it
                = std::find_if(m_channels.begin(), m_channels.end(), [](const Channel& c) { return c.Stream == 0; });
            if (it == m_channels.end())
                return -1;
            channel = static_cast<int>(it - m_channels.begin());
        }
        if (startMs >= 0)
            source->SetTimeMs(startMs);
        // Follows the seek, so that it judges the position from which play will really start.
        if (source->Finished())
            source->Rewind();
        // Replaces the whole entry: a sound already on a chosen channel is displaced, though its
        // stream stays open, and volume, pan and pause return to their defaults. Set them after
        // this call, not before.
        m_channels[channel] = Channel { stream, 255, PanPassThrough, false };
    }
    SoundStarted();
    return channel;
}

bool TKVMixer::SetPan(int channel, int pan)
{
    std::lock_guard guard(m_lock);
    Channel* found = FindChannel(channel);
    if (!found)
        return false;
    found->Pan = pan < 0 ? PanPassThrough : std::min(pan, 255);
    return true;
}

bool TKVMixer::SetVolume(int channel, int volume)
{
    std::lock_guard guard(m_lock);
    Channel* found = FindChannel(channel);
    if (!found)
        return false;
    found->Volume = std::clamp(volume, 0, 255);
    return true;
}

bool TKVMixer::SetPaused(int channel, bool paused)
{
    {
        std::lock_guard guard(m_lock);
        Channel* found = FindChannel(channel);
        if (!found)
            return false;
        found->Paused = paused;
    }
    // The handler runs even when the channel was not paused, so it must tolerate being called for
    // a sound that is already running.
    if (!paused)
        SoundStarted();
    return true;
}

// Empties the channel but leaves the stream open at its position, so StreamPlay with a negative
// start time carries on from there.
bool TKVMixer::StopSound(int channel)
{
    std::lock_guard guard(m_lock);
    Channel* found = FindChannel(channel);
    if (!found)
        return false;
    *found = Channel {};
    return true;
}

bool TKVMixer::IsPlaying(int channel) const
{
    std::lock_guard guard(m_lock);
    return channel >= 0 && channel < static_cast<int>(m_channels.size()) && m_channels[channel].Stream != 0
        && !m_channels[channel].Paused;
}

void TKVMixer::SetStreamMasterVolume(int volume)
{
    std::lock_guard guard(m_lock);
    m_streamMasterVolume = std::clamp(volume, 0, 255);
}

int TKVMixer::StreamMasterVolume() const
{
    std::lock_guard guard(m_lock);
    return m_streamMasterVolume;
}

int TKVMixer::LoadSong(const QString& path)
{
    // Loading parses the whole file, so it too stays outside the lock.
    auto module = TKVMusicModule::Load(path, m_outputRate);
    if (!module)
        return 0;
    std::lock_guard guard(m_lock);
    const int handle = NewHandle();
    m_modules.emplace(handle, std::move(module));
    return handle;
}

bool TKVMixer::FreeSong(int module)
{
    // Declared outside the locked block, so that the module is destroyed after the lock is
    // released and mixing does not wait for it.
    std::unique_ptr<TKVMusicModule> released;
    {
        std::lock_guard guard(m_lock);
        auto it = m_modules.find(module);
        if (it == m_modules.end())
            return false;
        released = std::move(it->second);
        m_modules.erase(it);
    }
    return true;
}

bool TKVMixer::SetLooping(int module, bool looping)
{
    std::lock_guard guard(m_lock);
    TKVMusicModule* found = FindModule(module);
    if (!found)
        return false;
    found->SetLooping(looping);
    return true;
}

bool TKVMixer::PlaySong(int module)
{
    {
        std::lock_guard guard(m_lock);
        TKVMusicModule* found = FindModule(module);
        // Play also succeeds for a module that is already playing, so the handler below runs then
        // too.
        if (!found || !found->Play())
            return false;
    }
    SoundStarted();
    return true;
}

bool TKVMixer::StopSong(int module)
{
    std::lock_guard guard(m_lock);
    TKVMusicModule* found = FindModule(module);
    // The module's Stop reports success even when it was not playing; false here means an unknown
    // handle.
    return found && found->Stop();
}

bool TKVMixer::SetSongPaused(int module, bool paused)
{
    {
        std::lock_guard guard(m_lock);
        TKVMusicModule* found = FindModule(module);
        if (!found || !found->SetPaused(paused))
            return false;
    }
    if (!paused)
        SoundStarted();
    return true;
}

bool TKVMixer::SetSongMasterVolume(int module, int volume)
{
    std::lock_guard guard(m_lock);
    TKVMusicModule* found = FindModule(module);
    if (!found)
        return false;
    found->SetMasterVolume(volume);
    return true;
}

bool TKVMixer::IsSongPlaying(int module) const
{
    std::lock_guard guard(m_lock);
    const TKVMusicModule* found = FindModule(module);
    return found && found->IsPlaying() && !found->IsPaused();
}

int TKVMixer::SongMasterVolume(int module) const
{
    std::lock_guard guard(m_lock);
    const TKVMusicModule* found = FindModule(module);
    return found ? found->MasterVolume() : -1;
}

void TKVMixer::SetOnSoundStarted(std::function<void()> handler)
{
    std::lock_guard guard(m_lock);
    m_onSoundStarted = std::move(handler);
}

void TKVMixer::SoundStarted() const
{
    // Working on a copy lets the handler be replaced, even by itself, while it is running.
    std::function<void()> handler;
    {
        std::lock_guard guard(m_lock);
        handler = m_onSoundStarted;
    }
    // Outside the lock: the handler may start the output device, whose thread
    // takes the lock to mix.
    if (handler)
        handler();
}

// Volume is not considered: an unpaused channel at volume 0 still counts as sounding.
bool TKVMixer::Silent() const
{
    std::lock_guard guard(m_lock);
    const bool channelSounds = std::any_of(
        m_channels.begin(), m_channels.end(), [](const Channel& c) { return c.Stream != 0 && !c.Paused; });
    const bool moduleSounds = std::any_of(m_modules.begin(), m_modules.end(),
        [](const auto& entry) { return entry.second->IsPlaying() && !entry.second->IsPaused(); });
    return !channelSounds && !moduleSounds;
}

void TKVMixer::MixBlock(float* mix, int frames)
{
    std::fill(mix, mix + static_cast<ptrdiff_t>(frames) * 2, 0.0f);
    // Scales the stream channels only; modules apply their own master volume.
    const float master = m_streamMasterVolume / 255.0f;
    for (Channel& channel : m_channels) {
        if (channel.Stream == 0 || channel.Paused)
            continue;
        TKVSoundSource* source = FindStream(channel.Stream);
        // With master and channel volume both 128 the gain is 0.502 * 0.502, about 0.25, before
        // pan is applied.
        const float gain = master * channel.Volume / 255.0f;
        // A source that reports false gives up its channel, which becomes free for the next
        // StreamPlay; the stream itself stays open until StreamClose.
        if (!source || !source->MixInto(mix, frames, gain * LeftGain(channel.Pan), gain * RightGain(channel.Pan)))
            channel = Channel {};
    }
    for (auto& [handle, module] : m_modules)
        module->MixInto(mix, frames);
}

void TKVMixer::Render(int16_t* out, int frames)
{
    // Held for the whole request, so a change from another thread takes effect between Render
    // calls and not between the blocks of one.
    std::lock_guard guard(m_lock);
    while (frames > 0) {
        // The mix buffer holds no more than this, so longer requests are split: 2500 frames become
        // 1024, 1024 and 452.
        const int block = std::min(frames, MixBlockFrames);
        MixBlock(m_mixBuffer.data(), block);
        for (int i = 0; i < block * 2; ++i)
            out[i] = ToSample(m_mixBuffer[i]);
        out += static_cast<ptrdiff_t>(block) * 2;
        frames -= block;
    }
}
