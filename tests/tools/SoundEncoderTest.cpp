// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/SoundEncoder.h"

#include "platform/Exception.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

// Checks the sound encoder by round trips on generated sine tones: WAV must return every sample,
// Ogg Vorbis a close copy with repeatable bytes. Tone makes mono input with a peak of 12000, well
// inside the 16-bit range, and cuts a fractional sample count down, so 0.25 s at 22050 Hz gives
// 5512 samples. The other helpers read Ogg page headers independently of the encoder to check
// renumbered streams. The last test feeds damaged or false input to the decoder.
std::vector<int16_t> Tone(int sampleRate, double seconds, double hz)
{
    std::vector<int16_t> samples(size_t(sampleRate * seconds));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(std::lround(12000.0 * std::sin(2.0 * std::numbers::pi * hz * double(i) / sampleRate)));
    return samples;
}

// Needs four bytes from at onward. The highest byte is taken first, so 04 03 02 01 gives
// 0x01020304; the cast to uint8_t keeps bytes above 0x7F from being sign-extended.
uint32_t LittleEndian32(const QByteArray& bytes, qsizetype at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | uint8_t(bytes[at + i]);
    return value;
}

// The serial numbers of all pages, found by walking the page headers.
std::vector<uint32_t> PageSerials(const QByteArray& ogg)
{
    std::vector<uint32_t> serials;
    qsizetype page = 0;
    // 27 bytes is the fixed part of an Ogg page header. The walk ends at the end of the data or at
    // the first place where no page starts.
    while (page + 27 <= ogg.size() && ogg.mid(page, 4) == "OggS") {
        serials.push_back(LittleEndian32(ogg, page + 14));
        const int segments = uint8_t(ogg[page + 26]);
        qsizetype body = 0;
        for (int i = 0; i < segments; ++i)
            body += uint8_t(ogg[page + 27 + i]);
        // The segment table after the fixed part holds one length byte per segment, and their sum
        // is the body size. Segments of 255 and 10 bytes put the next page 27 + 2 + 265 = 294
        // bytes on.
        page += 27 + segments + body;
    }
    return serials;
}

} // namespace

TEST(SoundEncoderTest, WavKeepsEverySampleAndTheRate)
{
    for (int rate : { 22050, 44100 }) {
        const auto samples = Tone(rate, 0.25, 523.25);
        const QByteArray wav = SoundEncoder::EncodeWav(samples, rate);
        EXPECT_TRUE(wav.startsWith("RIFF"));
        EXPECT_EQ(wav.mid(8, 4), QByteArray("WAVE"));
        EXPECT_EQ(wav.size(), 44 + 2 * qsizetype(samples.size())) << "a plain header and the samples, nothing else";
        const DecodedSound decoded = SoundEncoder::Decode(wav);
        EXPECT_EQ(decoded.SampleRate, rate);
        EXPECT_EQ(decoded.Channels, 1);
        EXPECT_EQ(decoded.Samples, samples);
        // The tolerance of one sample covers the half sample that Tone drops at 22050 Hz.
        EXPECT_NEAR(decoded.Seconds(), 0.25, 1.0 / rate);
    }
}

TEST(SoundEncoderTest, OggVorbisDecodesCloseToTheInputAndRepeatsItsBytes)
{
    const auto samples = Tone(22050, 0.5, 440.0);
    const QByteArray ogg = SoundEncoder::EncodeOggVorbis(samples, 22050);
    EXPECT_TRUE(ogg.startsWith("OggS"));
    // The archive rebuild test needs this too: a serial number chosen at random would change the
    // bytes.
    EXPECT_EQ(ogg, SoundEncoder::EncodeOggVorbis(samples, 22050));

    const DecodedSound decoded = SoundEncoder::Decode(ogg);
    EXPECT_EQ(decoded.SampleRate, 22050);
    // The loop below indexes both arrays with one counter, so the lengths must match first.
    ASSERT_EQ(decoded.Samples.size(), samples.size());
    double error = 0.0;
    double signal = 0.0;
    for (size_t i = 0; i < samples.size(); ++i) {
        error += std::pow(double(decoded.Samples[i]) - samples[i], 2);
        signal += std::pow(double(samples[i]), 2);
    }
    EXPECT_LT(error / signal, 0.01) << "the lossy copy stays within 20 dB of the original";
}

TEST(SoundEncoderTest, SerialNumberIsSetOnEveryPageWithValidChecksums)
{
    const QByteArray ogg = SoundEncoder::EncodeOggVorbis(Tone(22050, 1.0, 300.0), 22050);
    const QByteArray renumbered = SoundEncoder::SetOggSerialNumber(ogg, 0x01020304u);
    const auto serials = PageSerials(renumbered);
    // Several pages are needed to show that more than the first one is renumbered.
    ASSERT_GE(serials.size(), 3u);
    for (uint32_t serial : serials)
        EXPECT_EQ(serial, 0x01020304u);
    // The Ogg reader drops pages whose checksum is wrong, so a full decode
    // proves that every checksum was recomputed.
    EXPECT_EQ(SoundEncoder::Decode(renumbered).Samples.size(), 22050u);

    QByteArray damaged = ogg;
    damaged[0] = 'X';
    EXPECT_THROW(SoundEncoder::SetOggSerialNumber(damaged, 1), EInvalidFormat);
    // Without its last 5 bytes the final page is shorter than its segment table says, which must
    // be refused too.
    EXPECT_THROW(SoundEncoder::SetOggSerialNumber(ogg.left(ogg.size() - 5), 1), EInvalidFormat);
}

TEST(SoundEncoderTest, DecodeRefusesWhatIsNoSound)
{
    const QByteArray wav = SoundEncoder::EncodeWav(Tone(22050, 0.1, 440.0), 22050);
    QByteArray hugeHeader = wav;
    // A data chunk that claims about two billion bytes.
    hugeHeader[40] = char(0xF0);
    // Bytes 40 to 43 hold the data size, lowest byte first. The true size is 2205 * 2 = 4410, or
    // 3A 11 00 00; the two changes make it 0x7F0011F0.
    hugeHeader[43] = char(0x7F);
    // In order: nothing, a bare signature, filler without a signature, a WAV cut inside its
    // 44-byte header, and an Ogg signature followed by zeros.
    const QByteArray cases[] = { QByteArray(), QByteArray("RIFF"), QByteArray(500, '\x5A'), wav.left(30),
        QByteArray("OggS") + QByteArray(200, '\0') };
    for (const QByteArray& bytes : cases)
        EXPECT_THROW(SoundEncoder::Decode(bytes), EInvalidFormat) << bytes.size();
    // libsndfile trims a data chunk that claims more than the file holds;
    // whatever it decides, the decode must not allocate the claimed size.
    try {
        // 2205 is the number of samples really present; a refusal is accepted as well.
        EXPECT_LE(SoundEncoder::Decode(hugeHeader).Samples.size(), 2205u);
    } catch (const EInvalidFormat&) {
    }
}
