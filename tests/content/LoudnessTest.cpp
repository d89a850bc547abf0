// The loudness meter against signals whose reading follows from the meter's definition, and the
// normaliser that levels songs and effects with it.

#include "LoudnessMeter.h"
#include "LoudnessNormaliser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace orbeat {
namespace {

using songs::AudioData;
using songs::LoudnessMeter;
using songs::LoudnessNormaliser;

constexpr double Pi = 3.14159265358979323846;

// One stretch of a test signal: a sine of `frequency` Hz at `dbfs` (its peak; -200 for silence).
struct Stretch {
    double seconds;
    double frequency;
    double dbfs;
};

AudioData Signal(int sampleRate, int channels, const std::vector<Stretch>& stretches, double phase = 0) {
    AudioData audio;
    audio.sampleRate = sampleRate;
    audio.channels = channels;
    std::size_t frame = 0;
    for (const Stretch& stretch : stretches) {
        const double amplitude = stretch.dbfs <= -200 ? 0.0 : std::pow(10.0, stretch.dbfs / 20);
        const std::size_t frames = static_cast<std::size_t>(std::llround(stretch.seconds * sampleRate));
        for (std::size_t i = 0; i < frames; ++i, ++frame) {
            const float value =
                static_cast<float>(amplitude * std::sin(2 * Pi * stretch.frequency * frame / sampleRate + phase));
            for (int c = 0; c < channels; ++c) {
                audio.samples.push_back(value);
            }
        }
    }
    return audio;
}

// The K-weighting is given as two filters at 48 kHz; the meter derives its filters for any rate from
// their analogue form, which must give back the published coefficients.
TEST(LoudnessMeterTest, KWeightingAt48kHzIsThePublishedFilter) {
    const auto sections = LoudnessMeter::KWeighting(48000);
    const double published[2][5] = {
        {1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585},
        {1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621},
    };
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s == 0 ? "shelf" : "high pass");
        const LoudnessMeter::Biquad& q = sections[static_cast<std::size_t>(s)];
        const double got[5] = {q.b0, q.b1, q.b2, q.a1, q.a2};
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(got[i], published[s][i], 1e-10) << "coefficient " << i;
        }
    }
}

// A sine's mean square is half its peak squared; the K-weighting lifts 1 kHz by the 0.691 dB that the
// definition's -0.691 takes off again. So a 1 kHz sine peaking at P dBFS reads P - 3.01 LUFS in one
// channel, and P LUFS in both channels of a stereo pair (the two channels' powers add).
struct IntegratedCase {
    const char* name;
    int channels;
    std::vector<Stretch> signal;
    double lufs;
};

class IntegratedLoudnessTest : public testing::TestWithParam<int> {};

TEST_P(IntegratedLoudnessTest, KnownSignalsReadTheirLoudness) {
    const IntegratedCase cases[] = {
        {"1 kHz at -20 dBFS, mono", 1, {{10, 1000, -20}}, -23.01},
        {"1 kHz at -20 dBFS in both channels", 2, {{10, 1000, -20}}, -20.0},
        {"1 kHz at -23 dBFS in both channels", 2, {{20, 997, -23}}, -23.0},
        // Silence falls under the absolute gate: it does not lower the reading. What is left are the 97
        // blocks within the tone and the three that straddle its end (75, 50 and 25 % of it).
        {"a tone, then as long again of silence", 1, {{10, 1000, -20}, {10, 0, -200}},
         -23.01 + 10 * std::log10(98.5 / 100)},
        // The quiet half reads 20 LU under the loud one, more than 10 LU under the ungated mean (-26):
        // the relative gate drops it, and keeps the blocks across the change.
        {"a tone, then the same 20 dB quieter", 1, {{10, 1000, -20}, {10, 1000, -40}},
         -23.01 + 10 * std::log10((97 + 0.7525 + 0.505 + 0.2575) / 100)},
        // 6 dB apart: both halves pass the gates and their powers average.
        {"a tone, then the same 6 dB quieter", 2, {{10, 1000, -20}, {10, 1000, -26}},
         -20.0 + 10 * std::log10((1 + std::pow(10.0, -0.6)) / 2)},
        {"quiet under the absolute gate", 2, {{5, 1000, -75}}, LoudnessMeter::Silence},
        {"nothing at all", 2, {{5, 0, -200}}, LoudnessMeter::Silence},
        {"shorter than one block", 2, {{0.3, 1000, -20}}, LoudnessMeter::Silence},
    };
    for (const IntegratedCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(LoudnessMeter::Integrated(Signal(GetParam(), c.channels, c.signal)), c.lufs, 0.05);
    }
}

TEST_P(IntegratedLoudnessTest, AShortSoundReadsByItsLoudest400Milliseconds) {
    // 100 ms of tone in a 400 ms window: a quarter of the power of the tone held.
    const AudioData burst = Signal(GetParam(), 1, {{0.5, 0, -200}, {0.1, 1000, -20}, {0.5, 0, -200}});
    EXPECT_NEAR(LoudnessMeter::MaxMomentary(burst), -23.01 + 10 * std::log10(0.25), 0.1);
    EXPECT_NEAR(LoudnessMeter::MaxMomentary(Signal(GetParam(), 1, {{0.1, 1000, -20}})), -23.01 - 6.02, 0.1);
    EXPECT_NEAR(LoudnessMeter::MaxMomentary(Signal(GetParam(), 2, {{3, 1000, -20}})), -20.0, 0.05);
}

// A sine at a quarter of the sample rate, 45 degrees from its zero crossings, is sampled only at
// 0.707 of its peak: the samples read -3 dB, the true peak 0 dB.
TEST_P(IntegratedLoudnessTest, TruePeakFindsThePeaksBetweenSamples) {
    const int rate = GetParam();
    // Faded over a second either side, so that switching it on adds no overshoot of its own.
    AudioData quarter = Signal(rate, 2, {{3, rate / 4.0, 0}}, Pi / 4);
    const std::size_t frames = quarter.Frames();
    for (std::size_t f = 0; f < frames; ++f) {
        const double edge = std::min(f, frames - 1 - f) / static_cast<double>(rate);
        for (int c = 0; c < 2; ++c) {
            quarter.samples[f * 2 + static_cast<std::size_t>(c)] *= static_cast<float>(std::min(1.0, edge));
        }
    }
    const float samplePeak = *std::max_element(quarter.samples.begin(), quarter.samples.end());
    EXPECT_NEAR(LoudnessMeter::Decibels(samplePeak), -3.01, 0.05);
    EXPECT_NEAR(LoudnessMeter::TruePeak(quarter), 0.0, 0.05);
    EXPECT_NEAR(LoudnessMeter::TruePeak(Signal(rate, 1, {{1, 1000, -6}}, 0.3)), -6.0, 0.05);
    EXPECT_EQ(LoudnessMeter::TruePeak(Signal(rate, 1, {{1, 0, -200}})), LoudnessMeter::Silence);
}

INSTANTIATE_TEST_SUITE_P(SampleRates, IntegratedLoudnessTest, testing::Values(44100, 48000));

TEST(LoudnessMeterTest, RefusesWhatItCannotMeasure) {
    AudioData surround = Signal(44100, 1, {{1, 1000, -20}});
    surround.channels = 6;
    EXPECT_THROW(LoudnessMeter::Integrated(surround), std::runtime_error);
    EXPECT_THROW(LoudnessMeter::TruePeak(surround), std::runtime_error);
    AudioData noRate = Signal(44100, 1, {{1, 1000, -20}});
    noRate.sampleRate = 0;
    EXPECT_THROW(LoudnessMeter::MaxMomentary(noRate), std::runtime_error);
}

// A quiet tone with one loud click: the gain that brings the tone to the target would lift the click far
// over the ceiling, so the limiter dips around the click only, without moving anything in time.
TEST(LoudnessNormaliserTest, GainsToTheTargetAndLimitsOnlyAroundPeaks) {
    AudioData audio = Signal(44100, 2, {{6, 440, -30}});
    const std::size_t click = 3 * 44100;
    audio.samples[click * 2] = 0.25f;
    audio.samples[click * 2 + 1] = -0.25f;
    AudioData lead = audio;
    const AudioData before = audio;
    const LoudnessNormaliser::Report report =
        LoudnessNormaliser::Normalise(audio, LoudnessNormaliser::Measure::Integrated, -16.0, -1.5, &lead);
    EXPECT_NEAR(LoudnessMeter::Integrated(audio), -16.0, 0.05);
    EXPECT_LT(LoudnessMeter::TruePeak(audio), -1.5);
    EXPECT_NEAR(report.loudness, -16.0, 0.05);
    EXPECT_GT(report.limiterDipDb, 3.0);
    EXPECT_LE(report.limiterDipDb, LoudnessNormaliser::MaxLimiterDip);
    EXPECT_EQ(lead.samples, audio.samples) << "the companion gets the same gain, sample for sample";
    // Away from the click every sample is the original times one gain: same shape, same place.
    const double gain = std::pow(10.0, report.gainDb / 20);
    for (const std::size_t frame : {std::size_t{44100}, click - 4410, click + 44100, audio.Frames() - 1}) {
        EXPECT_NEAR(audio.samples[frame * 2], before.samples[frame * 2] * gain, 1e-5) << "frame " << frame;
    }
}

// Where the target would need the limiter to cut deeper than it may, the normaliser refuses; with the
// peaks left untouched it gives one gain that stops at the ceiling.
TEST(LoudnessNormaliserTest, PeaksThatWouldBeCrushed) {
    AudioData clicks = Signal(44100, 2, {{4, 440, -60}});
    for (std::size_t frame = 0; frame < clicks.Frames(); frame += 22050) {
        clicks.samples[frame * 2] = clicks.samples[frame * 2 + 1] = 0.9f;
    }
    AudioData limited = clicks;
    EXPECT_THROW(LoudnessNormaliser::Normalise(limited, LoudnessNormaliser::Measure::Integrated, -16.0, -1.0),
                 std::runtime_error);
    AudioData lead = clicks;
    const LoudnessNormaliser::Report report = LoudnessNormaliser::Normalise(
        clicks, LoudnessNormaliser::Measure::Integrated, -16.0, -1.0, &lead, LoudnessNormaliser::Peaks::Untouched);
    EXPECT_LT(report.loudness, -20.0);
    EXPECT_NEAR(report.truePeak, -1.0, 0.1);
    EXPECT_LT(report.truePeak, -1.0);
    EXPECT_EQ(report.limiterDipDb, 0.0);
    EXPECT_EQ(lead.samples, clicks.samples);
}

TEST(LoudnessNormaliserTest, LeavesRoomAloneAndRefusesSilence) {
    AudioData tone = Signal(44100, 1, {{0.2, 880, -30}});
    const LoudnessNormaliser::Report report =
        LoudnessNormaliser::Normalise(tone, LoudnessNormaliser::Measure::MaxMomentary, -22.0, -1.0);
    EXPECT_NEAR(LoudnessMeter::MaxMomentary(tone), -22.0, 0.05);
    EXPECT_EQ(report.limiterDipDb, 0.0);
    AudioData silence = Signal(44100, 2, {{2, 0, -200}});
    EXPECT_THROW(LoudnessNormaliser::Normalise(silence, LoudnessNormaliser::Measure::Integrated, -16.0, -1.0),
                 std::runtime_error);
    AudioData mix = Signal(44100, 2, {{2, 440, -20}});
    AudioData shorter = Signal(44100, 2, {{1, 440, -20}});
    EXPECT_THROW(LoudnessNormaliser::Normalise(mix, LoudnessNormaliser::Measure::Integrated, -16.0, -1.0, &shorter),
                 std::runtime_error);
}

TEST(LoudnessNormaliserTest, LimiterGainNeverLetsTheEnvelopeOverTheCeiling) {
    std::vector<float> envelope(20000, 0.3f);
    for (std::size_t i = 5000; i < 5100; ++i) {
        envelope[i] = 2.0f;
    }
    envelope[12000] = 0.9f;
    const std::vector<float> gain = LoudnessNormaliser::LimiterGain(envelope, 0.5f, 44100);
    ASSERT_EQ(gain.size(), envelope.size());
    for (std::size_t i = 0; i < envelope.size(); ++i) {
        ASSERT_LE(envelope[i] * gain[i], 0.5f + 1e-6f) << "frame " << i;
    }
    EXPECT_EQ(gain[0], 1.0f);
    EXPECT_LT(gain[4990], 1.0f) << "the fall starts before the peak";
    EXPECT_EQ(gain[4800], 1.0f) << "and not long before";
    EXPECT_LT(gain[12100], 0.6f);
    EXPECT_GT(gain[19999], 0.9f) << "it recovers";
}

} // namespace
} // namespace orbeat
