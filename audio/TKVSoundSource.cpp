// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/TKVSoundSource.h"

#include "audio/TKVSoundModes.h"

#include <SDL.h>
#include <algorithm>
#include <climits>
#include <sndfile.h>

namespace {

// Decoding happens in blocks of this many source frames, so one mixing pass
// never reads far ahead of what it plays.
constexpr int DecodeBlockFrames = 1024;
// Open refuses rates outside these bounds, which also keeps the later divisions by the sample rate
// away from zero.
constexpr int MinSampleRate = 1000;
constexpr int MaxSampleRate = 384000;
// Offsets beyond this are certainly garbage from a damaged header; refusing
// them keeps the stream arithmetic far away from overflow.
constexpr sf_count_t MaxOffset = sf_count_t(1) << 40;

TKVSoundSource* SourceOf(void* userData) { return static_cast<TKVSoundSource*>(userData); }

// Measures by seeking to the end, then restores the position, because libsndfile does not expect a
// length query to move its read position.
sf_count_t VirtualLength(void* userData)
{
    const auto& cb = SourceOf(userData)->Callbacks();
    void* file = SourceOf(userData)->FileHandle();
    const int64_t current = cb.Tell(file);
    const int64_t end = cb.Seek(file, 0, 2);
    cb.Seek(file, current, 0);
    return end;
}

sf_count_t VirtualSeek(sf_count_t offset, int whence, void* userData)
{
    if (offset > MaxOffset || offset < -MaxOffset)
        return -1;
    // Translates the C library's seek constants into the origins the callbacks define.
    const int origin = whence == SEEK_CUR ? 1 : whence == SEEK_END ? 2 : 0;
    return SourceOf(userData)->Callbacks().Seek(SourceOf(userData)->FileHandle(), offset, origin);
}

sf_count_t VirtualRead(void* buffer, sf_count_t count, void* userData)
{
    if (count <= 0)
        return 0;
    return SourceOf(userData)->Callbacks().Read(buffer, std::min(count, MaxOffset), SourceOf(userData)->FileHandle());
}

// Sounds are opened for reading only; this merely fills the write slot of the I/O table.
sf_count_t VirtualWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t VirtualTell(void* userData)
{
    return SourceOf(userData)->Callbacks().Tell(SourceOf(userData)->FileHandle());
}

// Affects just the reported mode: samples are decoded to 16 bits whatever the file stores.
bool IsEightBit(int format)
{
    const int subtype = format & SF_FORMAT_SUBMASK;
    return subtype == SF_FORMAT_PCM_S8 || subtype == SF_FORMAT_PCM_U8;
}

} // namespace

TKVSoundSource::TKVSoundSource(const TKVSoundFileCallbacks& callbacks, void* file, int outputRate)
    : m_callbacks(callbacks)
    , m_file(file)
    , m_outputRate(outputRate)
{
}

// libsndfile is closed first, while the file handle its callbacks use is still open. The null
// checks matter because Open can drop a half-built source.
TKVSoundSource::~TKVSoundSource()
{
    if (m_sndfile)
        sf_close(m_sndfile);
    if (m_converter)
        SDL_FreeAudioStream(m_converter);
    if (m_file)
        m_callbacks.Close(m_file);
}

std::unique_ptr<TKVSoundSource> TKVSoundSource::Open(
    const std::string& name, const TKVSoundFileCallbacks& callbacks, int outputRate)
{
    if (!callbacks.IsComplete() || outputRate <= 0)
        return nullptr;
    void* file = callbacks.Open(name.c_str());
    if (!file)
        return nullptr;
    // A file handle may be reused; decoding always starts at the file's beginning.
    callbacks.Seek(file, 0, 0);
    // From here the source owns the handle, so each early return below closes it. Its address goes
    // to libsndfile as user data, so the object must stay where it is.
    std::unique_ptr<TKVSoundSource> source(new TKVSoundSource(callbacks, file, outputRate));

    SF_VIRTUAL_IO io { VirtualLength, VirtualSeek, VirtualRead, VirtualWrite, VirtualTell };
    SF_INFO info {};
    source->m_sndfile = sf_open_virtual(&io, SFM_READ, &info, source.get());
    if (!source->m_sndfile)
        return nullptr;
    if (info.channels < 1 || info.channels > 2 || info.samplerate < MinSampleRate || info.samplerate > MaxSampleRate
        || info.frames <= 0 || !info.seekable)
        return nullptr;
    // Lengths are handed out as 32-bit values in bytes and milliseconds; a
    // sound that does not fit is not one this program plays.
    if (info.frames > INT_MAX / 4 || info.frames / info.samplerate > INT_MAX / 1000)
        return nullptr;

    source->m_sampleRate = info.samplerate;
    source->m_channels = info.channels;
    source->m_frames = info.frames;
    source->m_mode = (info.channels == 2 ? TKVSoundMode::Stereo : TKVSoundMode::Mono)
        | (IsEightBit(info.format) ? TKVSoundMode::Bits8 : TKVSoundMode::Bits16);
    // The output is stereo float even for mono sounds, so MixInto can count on two samples per
    // frame.
    source->m_converter = SDL_NewAudioStream(
        AUDIO_S16SYS, static_cast<Uint8>(info.channels), info.samplerate, AUDIO_F32SYS, 2, outputRate);
    if (!source->m_converter)
        return nullptr;
    source->m_decodeBuffer.resize(static_cast<size_t>(DecodeBlockFrames) * info.channels);
    return source;
}

int TKVSoundSource::LengthMs() const { return static_cast<int>(m_frames * 1000 / m_sampleRate); }

// Scales the output frames mixed since the last seek back to source frames. With a 22050 Hz sound,
// 44100 Hz output and start frame 11025, 44100 mixed frames are 22050 source frames, giving
// position 33075.
int64_t TKVSoundSource::PositionFrames() const
{
    if (m_finished)
        return m_frames;
    const int64_t played = m_outputFramesMixed * m_sampleRate / m_outputRate;
    return std::min(m_frames, m_startFrame + played);
}

int TKVSoundSource::PositionMs() const { return static_cast<int>(PositionFrames() * 1000 / m_sampleRate); }

// At 44100 Hz, 1500 ms becomes frame 66150. The exact end is accepted too; the next mix then finds
// nothing due and finishes the sound.
bool TKVSoundSource::SetTimeMs(int ms)
{
    if (ms < 0)
        return false;
    const int64_t frame = int64_t(ms) * m_sampleRate / 1000;
    if (frame > m_frames)
        return false;
    return SetFrame(frame);
}

// Seeks first, so a failure leaves the playing state as it was. Afterwards the converter is
// emptied of samples from the old position, and all counters restart relative to the new start
// frame.
bool TKVSoundSource::SetFrame(int64_t frame)
{
    if (sf_seek(m_sndfile, frame, SEEK_SET) < 0)
        return false;
    SDL_AudioStreamClear(m_converter);
    m_startFrame = frame;
    m_outputFramesMixed = 0;
    m_framesDecoded = 0;
    m_outputFramesDue = -1;
    m_endOfData = false;
    m_finished = false;
    return true;
}

// Feeds the converter until it holds the wanted output, for example 4096 bytes for 512 frames, or
// the data ends. A read or conversion error counts as the end. True means that something is
// available, perhaps less than was wanted.
bool TKVSoundSource::Decode(int wantedFrames)
{
    constexpr int BytesPerOutputFrame = 2 * sizeof(float);
    while (!m_endOfData && SDL_AudioStreamAvailable(m_converter) < wantedFrames * BytesPerOutputFrame) {
        const sf_count_t read = sf_readf_short(m_sndfile, m_decodeBuffer.data(), DecodeBlockFrames);
        const int bytes = static_cast<int>(std::max<sf_count_t>(read, 0)) * m_channels * 2;
        if (read <= 0 || SDL_AudioStreamPut(m_converter, m_decodeBuffer.data(), bytes) != 0) {
            FinishDecoding();
            break;
        }
        m_framesDecoded += read;
    }
    return SDL_AudioStreamAvailable(m_converter) > 0;
}

void TKVSoundSource::FinishDecoding()
{
    m_endOfData = true;
    // The resampler holds back the last few milliseconds even when flushed;
    // silence pushed after the sound brings them out, and the output is cut
    // where the sound really ends.
    std::fill(m_decodeBuffer.begin(), m_decodeBuffer.end(), int16_t(0));
    // Pads at least 50 ms in whole blocks: at 44100 Hz that is 2205 frames, so three blocks of
    // 1024 are pushed. These are left out of m_framesDecoded, so they do not lengthen the sound.
    for (int padded = 0; padded < m_sampleRate / 20; padded += DecodeBlockFrames)
        SDL_AudioStreamPut(m_converter, m_decodeBuffer.data(), DecodeBlockFrames * m_channels * 2);
    SDL_AudioStreamFlush(m_converter);
    // Rounds up so a partial last frame is kept: 100 frames at 44100 Hz make 108.8 at 48000 Hz, so
    // 109 are due.
    m_outputFramesDue = (m_framesDecoded * m_outputRate + m_sampleRate - 1) / m_sampleRate;
}

// Adds to what the buffer already holds, so several sounds can share it. The call that reaches the
// end returns false even if it mixed some frames first, and leaves the rest of the buffer
// untouched.
bool TKVSoundSource::MixInto(float* mix, int frames, float leftGain, float rightGain)
{
    if (m_finished)
        return false;
    int done = 0;
    while (done < frames) {
        if (!Decode(frames - done)) {
            m_finished = true;
            return false;
        }
        int wanted = frames - done;
        // Checked after Decode, which may only just have reached the end and set this count. It
        // stops the padding silence from being played as part of the sound.
        if (m_outputFramesDue >= 0)
            wanted = static_cast<int>(std::min<int64_t>(wanted, m_outputFramesDue - m_outputFramesMixed));
        if (wanted <= 0) {
            m_finished = true;
            return false;
        }
        m_convertedBuffer.resize(static_cast<size_t>(wanted) * 2);
        const int got = SDL_AudioStreamGet(m_converter, m_convertedBuffer.data(), wanted * 2 * int(sizeof(float)));
        if (got <= 0) {
            m_finished = true;
            return false;
        }
        // The converter may deliver fewer frames than asked; the loop then goes round again for
        // the remainder.
        const int gotFrames = got / (2 * int(sizeof(float)));
        for (int i = 0; i < gotFrames; ++i) {
            mix[2 * (done + i)] += m_convertedBuffer[2 * i] * leftGain;
            mix[2 * (done + i) + 1] += m_convertedBuffer[2 * i + 1] * rightGain;
        }
        done += gotFrames;
        m_outputFramesMixed += gotFrames;
    }
    return true;
}
