// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Turns 16-bit samples into the file bytes the archive stores (WAV or Ogg
// Vorbis) and back, through libsndfile working on memory. Ogg output gets a
// fixed stream serial number so that the same samples give the same bytes.

#include <QByteArray>
#include <cstdint>
#include <vector>

struct DecodedSound {
    int SampleRate = 0;
    int Channels = 0;
    std::vector<int16_t> Samples; // interleaved when there is more than one channel

    double Seconds() const
    {
        return Channels > 0 && SampleRate > 0 ? double(Samples.size()) / Channels / SampleRate : 0.0;
    }
};

class SoundEncoder {
public:
    // 16-bit PCM mono WAV.
    static QByteArray EncodeWav(const std::vector<int16_t>& samples, int sampleRate);
    // Ogg Vorbis mono at the given quality (0..1).
    static QByteArray EncodeOggVorbis(const std::vector<int16_t>& samples, int sampleRate, double quality = 0.5);
    // Decodes any format libsndfile reads; raises EInvalidFormat when it is no sound.
    static DecodedSound Decode(const QByteArray& bytes);

    // Rewrites every page of an Ogg stream to carry SerialNumber, recomputing
    // the page checksums; raises EInvalidFormat on a damaged stream.
    static QByteArray SetOggSerialNumber(const QByteArray& ogg, uint32_t serialNumber);
};
