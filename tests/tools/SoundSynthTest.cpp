// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/SoundSynth.h"

#include "platform/Exception.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numeric>
#include <string>

namespace {

// Renders short recipes and measures the 16-bit samples that come out, instead of comparing them
// with stored sounds. Recipe puts the required entry line in front of each body and parses it;
// Render turns the result into samples, and the helpers reduce those to a pitch, a peak, a mean or
// a brightness. Bodies without a rate line render at 22050 samples per second, and the index
// arithmetic in the tests depends on that.
SoundRecipe Recipe(const QString& body)
{
    return SoundRecipe::Parse(QStringLiteral("entry test.wav\n") + body, QStringLiteral("test.recipe"));
}

// Upward zero crossings between two sample indices: one per period for every
// waveform the synthesiser makes, so it measures pitch.
int UpwardCrossings(const std::vector<int16_t>& samples, size_t from, size_t to)
{
    int count = 0;
    // Starting at 1 or later keeps samples[i - 1] in range, and the end is clipped to the vector.
    // Zero counts as non-negative, so the run -5, 0, 5 gives one crossing, not two.
    for (size_t i = std::max<size_t>(from, 1); i < std::min(to, samples.size()); ++i)
        count += samples[i - 1] < 0 && samples[i] >= 0 ? 1 : 0;
    return count;
}

// Widening to int lets -32768 give 32768, which int16_t cannot hold. An empty vector gives 0.
int Peak(const std::vector<int16_t>& samples)
{
    int peak = 0;
    for (int16_t sample : samples)
        peak = std::max(peak, std::abs(int(sample)));
    return peak;
}

// Averages the half-open range; callers must keep from < to <= samples.size(). The 0.0 start value
// makes the sum a double, so long ranges neither overflow nor truncate.
double Mean(const std::vector<int16_t>& samples, size_t from, size_t to)
{
    return std::accumulate(samples.begin() + from, samples.begin() + to, 0.0) / double(to - from);
}

// The loudness of the step from one sample to the next relative to the
// signal's: it grows with frequency, so it measures how bright a sound is.
double Brightness(const std::vector<int16_t>& samples)
{
    // Both sums scale with the square of the gain, so the ratio is independent of loudness and
    // normalised renders can be compared directly. For a sine it is about 2 * sin(pi * f / rate):
    // 0.063 at 220 Hz and 22050. The signal must not be silent, or the division is 0 by 0.
    double steps = 0.0;
    double level = 0.0;
    for (size_t i = 1; i < samples.size(); ++i) {
        const double step = double(samples[i]) - samples[i - 1];
        steps += step * step;
        level += double(samples[i]) * samples[i];
    }
    return std::sqrt(steps / level);
}

} // namespace

TEST(SoundSynthTest, SameRecipeGivesSameSamplesAndTheSeedChangesNoise)
{
    // The placeholder sits in the noise voice alone, so changing the seed leaves the saw voice's
    // recipe the same. Each render below parses its recipe afresh, and equal results show that
    // nothing carries over from one render to the next.
    const QString body = QStringLiteral("voice wave=noise dur=0.2 bp=1000 seed=%1\n"
                                        "voice wave=saw freq=A3 to=A4 dur=0.3 vib=5/0.3 lp=900 cutoffto=300\n");
    const auto first = SoundSynth::Render(Recipe(body.arg(3)));
    EXPECT_EQ(first, SoundSynth::Render(Recipe(body.arg(3))));
    EXPECT_NE(first, SoundSynth::Render(Recipe(body.arg(4))));
}

struct PitchCase {
    const char* Wave;
    int SampleRate;
};

class SoundSynthPitchTest : public ::testing::TestWithParam<PitchCase> { };

TEST_P(SoundSynthPitchTest, EveryWaveSoundsAtItsFrequency)
{
    // With adsr=0/0/1/0 the voice holds full level and has no release, so one second gives exactly
    // SampleRate samples and 440 periods. The tolerance of 3 leaves room for the ends of the
    // sound.
    const auto samples
        = SoundSynth::Render(Recipe(QStringLiteral("rate %1\nvoice wave=%2 freq=440 dur=1 adsr=0/0/1/0\n")
                                        .arg(GetParam().SampleRate)
                                        .arg(QLatin1String(GetParam().Wave))));
    ASSERT_EQ(samples.size(), size_t(GetParam().SampleRate));
    EXPECT_NEAR(UpwardCrossings(samples, 0, samples.size()), 440, 3);
}

INSTANTIATE_TEST_SUITE_P(Waves, SoundSynthPitchTest,
    ::testing::Values(PitchCase { "sine", 22050 }, PitchCase { "triangle", 22050 }, PitchCase { "square", 22050 },
        PitchCase { "saw", 22050 }, PitchCase { "sine", 44100 }, PitchCase { "square", 44100 }),
    [](const ::testing::TestParamInfo<PitchCase>& info) {
        // The names come out like sine_22050. GoogleTest requires them to be unique and accepts
        // only letters, digits and underscores.
        return std::string(info.param.Wave) + "_" + std::to_string(info.param.SampleRate);
    });

TEST(SoundSynthTest, GlideMovesThePitchAndHoldsItAfterTheGlideTime)
{
    const auto samples
        = SoundSynth::Render(Recipe(QStringLiteral("voice freq=200 to=800 glide=0.5 dur=1 adsr=0/0/1/0\n")));
    // A tenth of a second at 22050. Gliding by equal ratios, the pitch reaches 200 * 4^0.2 = 264
    // Hz by then, which averages about 230 Hz, or 23 crossings. The second window covers 0.8 to
    // 0.9 s, well after the glide ends at 0.5 s.
    const size_t tenth = 2205;
    EXPECT_NEAR(UpwardCrossings(samples, 0, tenth), 23, 3); // about 230 Hz on average over the first 0.1 s
    EXPECT_NEAR(UpwardCrossings(samples, 8 * tenth, 9 * tenth), 80, 2); // 800 Hz once the glide is over
}

TEST(SoundSynthTest, NormalisesToThePeakLevelOfTheRecipe)
{
    // The voice is rendered at gain 0.05, so each level is reached only by scaling up. For -6 dB
    // the loudest sample should be 10^(-0.3) * 32767, about 16422.
    const double levels[] = { -3.0, -6.0, -12.0 };
    for (double level : levels) {
        const auto samples
            = SoundSynth::Render(Recipe(QStringLiteral("peak %1\nvoice gain=0.05 dur=0.3\n").arg(level)));
        EXPECT_NEAR(Peak(samples), std::pow(10.0, level / 20.0) * 32767.0, 1.0) << level;
    }
}

// A level sets the loudness (RMS) whatever the sound's shape, and refuses a
// sound whose peaks would clip at it.
TEST(SoundSynthTest, NormalisesToTheLoudnessLevelOfTheRecipe)
{
    // The second case is a loud square of 0.1 s followed by a quiet voice with a long release,
    // 0.61 s in all. The loudness is measured over all samples, so the quiet tail counts too.
    const struct {
        const char* voices;
        double level;
    } cases[] = {
        { "voice gain=0.05 dur=0.3", -20.0 },
        { "voice wave=square gain=0.5 dur=0.1\nvoice at=0.1 dur=0.01 adsr=0.002/0.01/1/0.5 gain=0.1", -12.0 },
    };
    for (const auto& c : cases) {
        const auto samples = SoundSynth::Render(Recipe(QStringLiteral("level %1\n%2\n").arg(c.level).arg(c.voices)));
        // A double is needed: one full-scale square is already about 1.07e9, and three of them
        // overflow an int.
        double sum = 0.0;
        for (int16_t sample : samples)
            sum += double(sample) * sample;
        EXPECT_NEAR(20.0 * std::log10(std::sqrt(sum / double(samples.size())) / 32767.0), c.level, 0.05) << c.voices;
    }
    // A short click in a long silence has far higher peaks than its loudness.
    EXPECT_THROW(
        SoundSynth::Render(Recipe("length 2\nlevel -6\nvoice dur=0.005 adsr=0.001/0.001/1/0.001\n")), EInvalidFormat);
}

TEST(SoundSynthTest, EndsFadeToSilenceAndNoOffsetRemains)
{
    // A narrow pulse is mostly negative: without DC removal its mean would be far from zero.
    const auto samples = SoundSynth::Render(
        Recipe(QStringLiteral("length 0.6\nvoice wave=square duty=0.1 freq=300 dur=0.6 adsr=0/0/1/0\n")));
    // The envelope has no attack, so a first sample of exactly 0 has to come from the fade at the
    // start of the sound.
    EXPECT_EQ(samples.front(), 0);
    EXPECT_LT(std::abs(int(samples.back())), 40);
    // At duty 0.1 the raw wave averages 0.1 - 0.9 = -0.8 of its amplitude. The first 4410 samples,
    // 0.2 s, are left out of the mean, and the remaining 0.4 s holds 120 whole periods of 300 Hz,
    // so no partial period tilts it.
    EXPECT_LT(std::abs(Mean(samples, 4410, samples.size())), 40.0);
}

TEST(SoundSynthTest, VoicesStartAtTheirTimeAndTheRenderedLengthFollowsTheRecipe)
{
    // Without a length line the sound runs to the end of the release: 0.4 + 0.2 + 0.1 = 0.7 s, or
    // 15435 samples.
    const auto samples
        = SoundSynth::Render(Recipe(QStringLiteral("voice freq=500 at=0.4 dur=0.2 adsr=0.001/0/1/0.1\n")));
    ASSERT_EQ(samples.size(), size_t(std::lround(0.7 * 22050)));
    const size_t start = size_t(0.4 * 22050);
    EXPECT_EQ(Peak({ samples.begin(), samples.begin() + start }), 0);
    // 500 samples are about 23 ms, some eleven periods of 500 Hz, enough for the 1 ms attack to
    // finish and a full peak to appear.
    EXPECT_GT(Peak({ samples.begin() + start, samples.begin() + start + 500 }), 10000);

    // The voice would last until at least 0.6 s; the explicit length wins and cuts it at 0.5 s.
    const auto cut = SoundSynth::Render(Recipe(QStringLiteral("length 0.5\nvoice freq=500 at=0.4 dur=0.2\n")));
    EXPECT_EQ(cut.size(), size_t(std::lround(0.5 * 22050)));
}

TEST(SoundSynthTest, LowPassFilterSoftensABrightWave)
{
    // The three recipes differ only in their filter, so the ratios below measure the filter and
    // nothing else.
    const auto open = SoundSynth::Render(Recipe(QStringLiteral("voice wave=saw freq=220 dur=0.5\n")));
    const auto filtered = SoundSynth::Render(Recipe(QStringLiteral("voice wave=saw freq=220 dur=0.5 lp=500\n")));
    const auto highPassed = SoundSynth::Render(Recipe(QStringLiteral("voice wave=saw freq=220 dur=0.5 hp=3000\n")));
    EXPECT_LT(Brightness(filtered), 0.6 * Brightness(open));
    EXPECT_GT(Brightness(highPassed), 1.5 * Brightness(open));
}

TEST(SoundSynthTest, EchoRepeatsTheSoundAfterItsDelay)
{
    // The dry voice is over at 0.05 + 0.01 = 0.06 s, so whatever sounds between 0.25 and 0.31 s
    // can only be the echo.
    const QString dry = QStringLiteral("length 0.6\nvoice freq=600 dur=0.05 adsr=0.002/0/1/0.01\n");
    const auto withoutEcho = SoundSynth::Render(Recipe(dry));
    const auto withEcho = SoundSynth::Render(Recipe(dry + QStringLiteral("echo delay=0.25 feedback=0 mix=0.5\n")));
    const auto window = [](const std::vector<int16_t>& samples) {
        return Peak({ samples.begin() + size_t(0.25 * 22050), samples.begin() + size_t(0.31 * 22050) });
    };
    EXPECT_EQ(window(withoutEcho), 0);
    // With feedback=0 there is one repeat, at the mix level of 0.5. Comparing it with the peak of
    // the same render cancels the normalisation.
    EXPECT_NEAR(window(withEcho), 0.5 * Peak(withEcho), 0.05 * Peak(withEcho));
}

TEST(SoundSynthTest, SilenceCannotBeNormalised)
{
    // No factor can raise all-zero samples to a peak level, so the render has to refuse them.
    EXPECT_THROW(SoundSynth::Render(Recipe(QStringLiteral("voice gain=0 dur=0.2\n"))), EInvalidFormat);
}
