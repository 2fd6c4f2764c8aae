// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Sounds made on the spot for the audio tests: WAV and Ogg files written by
// libsndfile into memory, and a minimal four-channel "M.K." music module
// written byte by byte.

#include "audio/TKVFmodStream.h"
#include "platform/TStream.h"

#include <QByteArray>
#include <cmath>
#include <cstring>
#include <functional>
#include <sndfile.h>
#include <vector>

namespace TestSounds {

struct MemoryFile {
    QByteArray Bytes;
    sf_count_t Position = 0;
};

inline sf_count_t Length(void* data) { return static_cast<MemoryFile*>(data)->Bytes.size(); }
inline sf_count_t Tell(void* data) { return static_cast<MemoryFile*>(data)->Position; }
inline sf_count_t Seek(sf_count_t offset, int whence, void* data)
{
    auto* file = static_cast<MemoryFile*>(data);
    const sf_count_t base = whence == SEEK_CUR ? file->Position : whence == SEEK_END ? file->Bytes.size() : 0;
    file->Position = std::max<sf_count_t>(0, base + offset);
    return file->Position;
}
inline sf_count_t Read(void* buffer, sf_count_t count, void* data)
{
    auto* file = static_cast<MemoryFile*>(data);
    const sf_count_t n = std::clamp<sf_count_t>(file->Bytes.size() - file->Position, 0, count);
    std::memcpy(buffer, file->Bytes.constData() + file->Position, size_t(n));
    file->Position += n;
    return n;
}
inline sf_count_t Write(const void* buffer, sf_count_t count, void* data)
{
    auto* file = static_cast<MemoryFile*>(data);
    if (file->Position + count > file->Bytes.size())
        file->Bytes.resize(qsizetype(file->Position + count));
    std::memcpy(file->Bytes.data() + file->Position, buffer, size_t(count));
    file->Position += count;
    return count;
}

// A sound file of Frames frames whose sample for (frame, channel) comes from Sample.
inline QByteArray Make(int format, int rate, int channels, int frames, const std::function<int16_t(int, int)>& sample)
{
    MemoryFile file;
    SF_VIRTUAL_IO io { Length, Seek, Read, Write, Tell };
    SF_INFO info {};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (!sf)
        return {};
    std::vector<int16_t> data(size_t(frames) * channels);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            data[size_t(f) * channels + c] = sample(f, c);
    sf_writef_short(sf, data.data(), frames);
    sf_close(sf);
    return file.Bytes;
}

inline QByteArray ConstantWav(int level, int ms, int rate = 44100, int channels = 1)
{
    return Make(SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, channels, rate * ms / 1000,
        [level](int, int) { return int16_t(level); });
}

inline QByteArray SineWav(int ms, int rate = 44100, double hz = 440.0)
{
    return Make(SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, 1, rate * ms / 1000,
        [rate, hz](int f, int) { return int16_t(std::lround(12000.0 * std::sin(2.0 * M_PI * hz * f / rate))); });
}

// A stream holding Bytes, with one reference held by the caller's TKVRefPtr.
inline TKVFmodStream* StreamOf(const QByteArray& bytes)
{
    auto* stream = new TKVFmodStream;
    stream->SetMemoryStream(new TMemoryStream(bytes));
    return stream;
}

// A minimal ProTracker module: one looped square-wave sample played on the
// first channel, at speed 1, for RowCount rows before a pattern break, so one
// pass takes RowCount ticks of 20 ms.
inline QByteArray Module(int rowCount = 4)
{
    QByteArray mod(1084 + 1024, '\0');
    auto put = [&mod](int at, const char* text) { std::memcpy(mod.data() + at, text, std::strlen(text)); };
    put(0, "quilo test");
    const int sampleWords = 64;
    // First sample header at 20: name, length, finetune, volume, loop start, loop length (words, big endian).
    put(20, "square");
    mod[42] = char(sampleWords >> 8);
    mod[43] = char(sampleWords & 0xFF);
    mod[44] = 0;
    mod[45] = 64;
    mod[46] = 0;
    mod[47] = 0;
    mod[48] = char(sampleWords >> 8);
    mod[49] = char(sampleWords & 0xFF);
    for (int s = 1; s < 31; ++s)
        mod[20 + s * 30 + 29] = 1; // unused samples: loop length 1 word
    mod[950] = 1; // song length: one position
    mod[951] = 127;
    mod[952] = 0; // the order table plays pattern 0
    put(1080, "M.K.");
    auto cell = [&mod](int row, int channel) { return 1084 + row * 16 + channel * 4; };
    const int period = 428;
    int at = cell(0, 0);
    mod[at] = char(0x00 | (period >> 8));
    mod[at + 1] = char(period & 0xFF);
    mod[at + 2] = char(0x10); // sample 1, no effect
    at = cell(0, 1);
    mod[at + 2] = 0x0F; // set speed
    mod[at + 3] = 1;
    at = cell(rowCount - 1, 1);
    mod[at + 2] = 0x0D; // pattern break
    QByteArray sample(sampleWords * 2, '\0');
    for (int i = 0; i < sample.size(); ++i)
        sample[i] = char(i < sample.size() / 2 ? 100 : -100);
    return mod + sample;
}

} // namespace TestSounds
