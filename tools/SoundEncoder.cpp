// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/SoundEncoder.h"

#include "platform/Exception.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <sndfile.h>

namespace {

// A growable byte buffer that libsndfile reads and writes as if it were a file.
struct MemoryFile {
    // Its size is the file length libsndfile sees, and it grows only in MemoryWrite.
    QByteArray Bytes;
    // Offset of the next read or write. A seek may leave it past the end, where a read yields
    // nothing and a write first grows the buffer.
    sf_count_t Position = 0;
};

sf_count_t MemoryLength(void* user) { return static_cast<MemoryFile*>(user)->Bytes.size(); }

// Returns the new absolute offset. Any whence other than SEEK_CUR and SEEK_END counts from the
// start of the buffer.
sf_count_t MemorySeek(sf_count_t offset, int whence, void* user)
{
    auto* file = static_cast<MemoryFile*>(user);
    sf_count_t target = offset;
    if (whence == SEEK_CUR)
        target += file->Position;
    else if (whence == SEEK_END)
        target += file->Bytes.size();
    // Refused before Position is stored, so a failed seek leaves the position where it was.
    if (target < 0)
        return -1;
    file->Position = target;
    return target;
}

sf_count_t MemoryRead(void* buffer, sf_count_t count, void* user)
{
    auto* file = static_cast<MemoryFile*>(user);
    // Past the end the difference is negative. Raising it to 0 makes that read as end of file and
    // keeps the upper bound of the clamp below from falling under its lower one.
    const sf_count_t available = std::max<sf_count_t>(0, file->Bytes.size() - file->Position);
    const sf_count_t taken = std::clamp<sf_count_t>(count, 0, available);
    if (taken > 0)
        std::memcpy(buffer, file->Bytes.constData() + file->Position, size_t(taken));
    file->Position += taken;
    return taken;
}

sf_count_t MemoryWrite(const void* buffer, sf_count_t count, void* user)
{
    auto* file = static_cast<MemoryFile*>(user);
    if (count <= 0)
        return 0;
    // Grows the buffer but never shrinks it, because a header may be rewritten after the samples:
    // 4 bytes written at offset 4 of a 1000-byte buffer end at 8 and leave the size at 1000.
    const sf_count_t end = file->Position + count;
    if (end > file->Bytes.size())
        file->Bytes.resize(qsizetype(end));
    std::memcpy(file->Bytes.data() + file->Position, buffer, size_t(count));
    file->Position = end;
    return count;
}

sf_count_t MemoryTell(void* user) { return static_cast<MemoryFile*>(user)->Position; }

// The callbacks are matched by position, so they must stay in the order length, seek, read, write,
// tell.
SF_VIRTUAL_IO MemoryIo() { return SF_VIRTUAL_IO { MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell }; }

// Writes one mono sound into memory. Quality matters for Vorbis only and is ignored for other
// formats.
QByteArray Encode(const std::vector<int16_t>& samples, int sampleRate, int format, double quality)
{
    MemoryFile file;
    SF_VIRTUAL_IO io = MemoryIo();
    SF_INFO info {};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = format;
    // The handle keeps the address of file for its callbacks, so file must stay in place until
    // sf_close.
    SNDFILE* sound = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (!sound)
        throw EWriteError(QStringLiteral("Cannot start a sound file: %1").arg(QString::fromUtf8(sf_strerror(nullptr))));
    // The quality has to be set before the first samples go in, since the Vorbis encoder is
    // configured by then.
    if ((format & SF_FORMAT_SUBMASK) == SF_FORMAT_VORBIS)
        sf_command(sound, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
    const auto frames = static_cast<sf_count_t>(samples.size());
    const sf_count_t written = sf_writef_short(sound, samples.data(), frames);
    // Copied now because the handle can no longer be asked once it is closed.
    const QString error = QString::fromUtf8(sf_strerror(sound));
    // Closing flushes what the encoder still holds and completes the file, so it must come before
    // Bytes is returned. It also precedes the throw, which would otherwise leak the handle.
    sf_close(sound);
    if (written != frames)
        throw EWriteError(QStringLiteral("Cannot write the sound samples: %1").arg(error));
    return file.Bytes;
}

// The Ogg page checksum: CRC-32 with polynomial 0x04C11DB7, no reflection,
// starting from zero, computed with the checksum field itself zeroed.
uint32_t OggChecksum(const char* data, qsizetype size)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> entries {};
        for (uint32_t i = 0; i < 256; ++i) {
            // Entry i is the checksum of the single byte i. For i = 1 the bit reaches the top
            // after seven shifts, and the eighth step leaves 0x04C11DB7.
            uint32_t value = i << 24;
            for (int bit = 0; bit < 8; ++bit)
                value = (value & 0x80000000u) ? (value << 1) ^ 0x04C11DB7u : value << 1;
            entries[i] = value;
        }
        return entries;
    }();
    uint32_t crc = 0;
    for (qsizetype i = 0; i < size; ++i)
        crc = (crc << 8) ^ table[((crc >> 24) ^ uint8_t(data[i])) & 0xFF];
    return crc;
}

void PutLittleEndian32(char* target, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        target[i] = char((value >> (8 * i)) & 0xFF);
}

} // namespace

QByteArray SoundEncoder::EncodeWav(const std::vector<int16_t>& samples, int sampleRate)
{
    return Encode(samples, sampleRate, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.0);
}

QByteArray SoundEncoder::EncodeOggVorbis(const std::vector<int16_t>& samples, int sampleRate, double quality)
{
    // libsndfile draws the stream serial number at random; a fixed one keeps
    // the archive's bytes the same from build to build.
    constexpr uint32_t fixedSerial = 0x51554C4Fu;
    return SetOggSerialNumber(Encode(samples, sampleRate, SF_FORMAT_OGG | SF_FORMAT_VORBIS, quality), fixedSerial);
}

// Walks from page to page by computing each page's length. It edits a copy, so a damaged stream
// raises without touching the input, and empty input comes back empty.
QByteArray SoundEncoder::SetOggSerialNumber(const QByteArray& ogg, uint32_t serialNumber)
{
    constexpr qsizetype headerSize = 27;
    QByteArray result = ogg;
    qsizetype page = 0;
    while (page < result.size()) {
        // The size test comes first so that the comparison and the header reads below stay inside
        // the buffer.
        if (result.size() - page < headerSize || std::memcmp(result.constData() + page, "OggS", 4) != 0)
            throw EInvalidFormat(QStringLiteral("Damaged Ogg page at byte %1").arg(page));
        const int segments = uint8_t(result[page + 26]);
        if (result.size() - page < headerSize + segments)
            throw EInvalidFormat(QStringLiteral("Truncated Ogg page at byte %1").arg(page));
        qsizetype bodySize = 0;
        // The segment table lists the lengths that make up the body: two segments of 255 and 10
        // give a body of 265 and a page of 27 + 2 + 265 = 294 bytes.
        for (int i = 0; i < segments; ++i)
            bodySize += uint8_t(result[page + headerSize + i]);
        const qsizetype pageSize = headerSize + segments + bodySize;
        if (result.size() - page < pageSize)
            throw EInvalidFormat(QStringLiteral("Truncated Ogg page at byte %1").arg(page));
        char* header = result.data() + page;
        PutLittleEndian32(header + 14, serialNumber);
        // The checksum covers the serial number and its own field, so the new serial must be in
        // place and this field zeroed before it is computed.
        PutLittleEndian32(header + 22, 0);
        PutLittleEndian32(header + 22, OggChecksum(header, pageSize));
        page += pageSize;
    }
    return result;
}

DecodedSound SoundEncoder::Decode(const QByteArray& bytes)
{
    // Enough for any of the program's sounds; refuses absurd headers before allocating.
    constexpr sf_count_t maxSamples = 60LL * 48000 * 2;
    MemoryFile file { bytes, 0 };
    SF_VIRTUAL_IO io = MemoryIo();
    SF_INFO info {};
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (!sound)
        throw EInvalidFormat(QStringLiteral("Not a sound: %1").arg(QString::fromUtf8(sf_strerror(nullptr))));
    // A bad layout is refused before Samples is sized from it. The limit equals one minute of 48
    // kHz stereo, 5,760,000 samples.
    if (info.channels <= 0 || info.channels > 2 || info.frames < 0 || info.frames * info.channels > maxSamples) {
        sf_close(sound);
        throw EInvalidFormat(
            QStringLiteral("Unexpected sound layout: %1 channels, %2 frames").arg(info.channels).arg(info.frames));
    }
    DecodedSound decoded;
    decoded.SampleRate = info.samplerate;
    decoded.Channels = info.channels;
    decoded.Samples.resize(size_t(info.frames * info.channels));
    // Counts frames, not samples: a stereo frame fills two elements, which is why Samples holds
    // frames times channels.
    const sf_count_t read = sf_readf_short(sound, decoded.Samples.data(), info.frames);
    sf_close(sound);
    if (read != info.frames)
        throw EInvalidFormat(QStringLiteral("The sound is truncated: %1 of %2 frames").arg(read).arg(info.frames));
    return decoded;
}
