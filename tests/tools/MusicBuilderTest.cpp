// SPDX-License-Identifier: GPL-3.0-or-later
// The program's music as the module player renders it: it loads, lasts about
// a minute, plays quietly beside the sounds and loops without a gap.
#include "tools/MusicBuilder.h"

#include "platform/Exception.h"
#include "tools/ProTrackerModule.h"

#include <QDir>
#include <cmath>
#include <gtest/gtest.h>
#include <xmp.h>

namespace {

constexpr int Rate = 44100;

double Db(double amplitude) { return 20.0 * std::log10(std::max(amplitude, 1e-6)); }

// The rendered stereo samples of Passes passes of the module (with the
// player's default mix, as the program plays it) and where each pass began.
struct Rendering {
    std::vector<int16_t> Samples;
    std::vector<size_t> PassStarts; // in frames
};

Rendering Render(const QByteArray& module, int passes)
{
    Rendering out;
    xmp_context context = xmp_create_context();
    QByteArray copy = module;
    if (xmp_load_module_from_memory(context, copy.data(), long(copy.size())) != 0
        || xmp_start_player(context, Rate, 0) != 0) {
        xmp_free_context(context);
        return out;
    }
    xmp_frame_info info;
    int loops = -1;
    while (xmp_play_frame(context) == 0) {
        xmp_get_frame_info(context, &info);
        if (info.loop_count >= passes)
            break;
        if (info.loop_count != loops) {
            loops = info.loop_count;
            out.PassStarts.push_back(out.Samples.size() / 2);
        }
        const auto* buffer = static_cast<const int16_t*>(info.buffer);
        out.Samples.insert(out.Samples.end(), buffer, buffer + info.buffer_size / 2);
    }
    xmp_end_player(context);
    xmp_release_module(context);
    xmp_free_context(context);
    return out;
}

double RmsDb(const std::vector<int16_t>& samples, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += double(samples[i]) * samples[i];
    return Db(std::sqrt(sum / double(std::max<size_t>(1, to - from))) / 32768.0);
}

} // namespace

TEST(MusicBuilderTest, TheTuneLoadsAndLastsAboutAMinute)
{
    const QByteArray tune = MusicBuilder::BuildTune();
    EXPECT_TRUE(tune.mid(1080, 4) == "M.K.");
    const double seconds = MusicBuilder::ModuleSeconds(tune);
    EXPECT_GE(seconds, 55.0);
    EXPECT_LE(seconds, 70.0);
    EXPECT_EQ(MusicBuilder::BuildTune(), tune) << "the same code gives the same bytes";

    const Rendering once = Render(tune, 1);
    EXPECT_NEAR(double(once.Samples.size()) / 2 / Rate, seconds, 0.5);
}

// Quiet beside the program's sounds (the success sounds are levelled at
// -17.5 dBFS RMS, the failure sounds at -22): background music at the full
// music volume stays at least 10 dB under the success sounds, and even
// throughout, without a loud spike.
TEST(MusicBuilderTest, TheTuneIsQuietAndEven)
{
    const Rendering once = Render(MusicBuilder::BuildTune(), 1);
    ASSERT_FALSE(once.Samples.empty());
    const double rms = RmsDb(once.Samples, 0, once.Samples.size());
    int peak = 0;
    for (int16_t sample : once.Samples)
        peak = std::max(peak, std::abs(int(sample)));
    EXPECT_LE(rms, -27.5);
    EXPECT_GE(rms, -40.0) << "still audible";
    EXPECT_LE(Db(peak / 32768.0), -9.0);
    // Every four seconds sound about as loud as the whole.
    const size_t block = size_t(4) * Rate * 2;
    for (size_t from = 0; from + block <= once.Samples.size(); from += block)
        EXPECT_NEAR(RmsDb(once.Samples, from, from + block), rms, 3.0) << "at " << from / 2 / Rate << " s";
}

// Looping: the second pass follows the first at once and plays the same
// music; the half second either side of the seam is as loud as the rest.
TEST(MusicBuilderTest, TheTuneLoopsWithoutAGap)
{
    const Rendering twice = Render(MusicBuilder::BuildTune(), 2);
    ASSERT_EQ(twice.PassStarts.size(), 2u);
    const size_t seam = twice.PassStarts[1] * 2;
    const size_t half = size_t(Rate / 2) * 2;
    ASSERT_GT(seam, half);
    ASSERT_GT(twice.Samples.size(), seam + 4 * half);
    const double whole = RmsDb(twice.Samples, 0, twice.Samples.size());
    EXPECT_NEAR(RmsDb(twice.Samples, seam - half, seam), whole, 3.0);
    EXPECT_NEAR(RmsDb(twice.Samples, seam, seam + half), whole, 3.0);
    // The second pass starts like the first, once the last bar's ringing has died away.
    const size_t settled = size_t(Rate) * 2;
    double difference = 0.0, level = 0.0;
    for (size_t i = settled; i < settled + 2 * half; ++i) {
        const double a = twice.Samples[i], b = twice.Samples[seam + i];
        difference += (a - b) * (a - b);
        level += a * a;
    }
    EXPECT_LT(difference, level * 0.01);
}

TEST(ProTrackerModuleTest, RefusesWhatTheFormatCannotHold)
{
    ProTrackerModule module(QStringLiteral("test"));
    EXPECT_THROW(module.Bytes(), EInvalidFormat) << "no positions";
    ModuleSample sample;
    sample.Data.assign(64, 10);
    const int number = module.AddSample(sample);
    EXPECT_EQ(number, 1);
    const int pattern = module.AddPattern();
    module.SetOrder({ pattern });
    EXPECT_EQ(module.Bytes().size(), 1084 + 1024 + 64);

    module.PatternAt(pattern)[0][0] = { 12, number + 1, 0, 0 };
    EXPECT_THROW(module.Bytes(), EInvalidFormat) << "a missing sample";
    module.PatternAt(pattern)[0][0] = { 36, number, 0, 0 };
    EXPECT_THROW(module.Bytes(), EInvalidFormat) << "a note above the three octaves";
    module.PatternAt(pattern)[0][0] = {};
    module.SetOrder({ pattern + 1 });
    EXPECT_THROW(module.Bytes(), EInvalidFormat) << "a missing pattern";

    ModuleSample loud = sample;
    loud.Volume = 65;
    EXPECT_THROW(module.AddSample(loud), EInvalidFormat);
    ModuleSample huge;
    huge.Data.assign(2 * 0x10000, 0);
    EXPECT_THROW(module.AddSample(huge), EInvalidFormat);
    for (int i = 1; i < ProTrackerModule::MaxSamples; ++i)
        module.AddSample(sample);
    EXPECT_THROW(module.AddSample(sample), EInvalidFormat) << "a 32nd sample";
}

TEST(MusicBuilderTest, BytesThatAreNoModuleAreRefused)
{
    EXPECT_THROW(MusicBuilder::ModuleSeconds(QByteArray(3000, '\x33')), EInvalidFormat);
    EXPECT_THROW(MusicBuilder::ModuleSeconds({}), EInvalidFormat);
}
