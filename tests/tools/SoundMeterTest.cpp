// SPDX-License-Identifier: GPL-3.0-or-later
// The meter on sounds of known shape.
#include "tools/SoundMeter.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

constexpr int Rate = 22050;

// A sine gliding from one frequency to another over Seconds, at Amplitude.
std::vector<int16_t> Glide(double fromHz, double toHz, double seconds, double amplitude = 0.5)
{
    std::vector<int16_t> samples(size_t(seconds * Rate));
    double phase = 0.0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double hz = fromHz * std::pow(toHz / fromHz, double(i) / double(samples.size()));
        phase += 2.0 * std::numbers::pi * hz / Rate;
        samples[i] = int16_t(std::lround(amplitude * 32767.0 * std::sin(phase)));
    }
    return samples;
}

} // namespace

TEST(SoundMeterTest, MeasuresKnownSounds)
{
    struct Case {
        const char* name;
        double fromHz, toHz, amplitude;
        double rmsDb, centreHz, bandShare, rise;
    };
    const Case cases[] = {
        { "steady 500 Hz at half scale", 500, 500, 0.5, -9.03, 500, 1.0, 0 },
        { "steady 1500 Hz, outside the band", 1500, 1500, 0.25, -15.05, 1500, 0.0, 0 },
        { "an octave up", 400, 800, 0.5, -9.03, 580, 1.0, 12 },
        { "a fifth down", 750, 500, 0.5, -9.03, 615, 1.0, -7 },
    };
    for (const Case& c : cases) {
        const SoundMeasure m = SoundMeter::Measure(Glide(c.fromHz, c.toHz, 1.0, c.amplitude), Rate);
        EXPECT_NEAR(m.RmsDb, c.rmsDb, 0.1) << c.name;
        EXPECT_NEAR(m.PeakDb, 20 * std::log10(c.amplitude), 0.1) << c.name;
        EXPECT_NEAR(m.CentreHz, c.centreHz, c.centreHz * 0.06) << c.name;
        EXPECT_NEAR(m.BandShare, c.bandShare, 0.03) << c.name;
        // The first and last thirds lie a third of the glide apart from its ends.
        EXPECT_NEAR(m.PitchRise, c.rise * 2.0 / 3.0, 1.0) << c.name;
    }
    const SoundMeasure silence = SoundMeter::Measure(std::vector<int16_t>(Rate, 0), Rate);
    EXPECT_LE(silence.RmsDb, -100.0);
    EXPECT_EQ(silence.PitchRise, 0.0);
}
