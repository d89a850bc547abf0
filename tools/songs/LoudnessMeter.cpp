/*
 * Measures how loud audio is, with the K-weighting and gating of ITU-R BS.1770, and how high its
 * peaks reach between samples. For loudness, WeightedPower filters the channels and adds their
 * squares into one power value a frame, and running sums make the mean of any window cheap.
 * Integrated averages the overlapping windows that pass two gates, while MaxMomentary takes the
 * loudest window without a gate. The peak path works on the unfiltered samples instead:
 * TruePeakEnvelope interpolates around each frame and TruePeak takes its maximum. Averages are
 * formed on power and turned into decibels at the end.
 */
#include "LoudnessMeter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace orbeat::songs {

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double BlockSeconds = 0.4;
constexpr double AbsoluteGate = -70.0;
// Added to the loudness of the blocks that pass the absolute gate, so this threshold follows the
// programme's own level.
constexpr double RelativeGate = -10.0;

// The true-peak interpolator: four points a sample, a Kaiser-windowed sinc of TapsPerPhase taps.
constexpr int Oversampling = 4;
constexpr int TapsPerPhase = 16;
// A larger beta lowers the filter's side lobes at the price of a wider transition band.
constexpr double KaiserBeta = 7.0;

// WeightedPower adds the channels with equal weight, which suits mono and stereo but not layouts
// with surround channels.
void RequireMonoOrStereo(const AudioData& audio) {
    if (audio.channels != 1 && audio.channels != 2) {
        throw std::runtime_error("loudness is measured on mono or stereo audio, not " +
                                 std::to_string(audio.channels) + " channels");
    }
    if (audio.sampleRate <= 0) {
        throw std::runtime_error("loudness needs a positive sample rate");
    }
}

// sums[i] is the sum of the first i values, so a window's sum is one difference.
std::vector<double> RunningSums(const std::vector<double>& values) {
    // The extra leading zero lets a window start at index 0: the values 1, 2, 3 give 0, 1, 3, 6,
    // and the last two add up to 6 - 1 = 5.
    std::vector<double> sums(values.size() + 1, 0.0);
    for (std::size_t i = 0; i < values.size(); ++i) {
        sums[i + 1] = sums[i] + values[i];
    }
    return sums;
}

// Sums the power series of the modified Bessel function, getting each term from the one before,
// until a term no longer matters at double precision.
double BesselI0(double x) {
    double sum = 1;
    double term = 1;
    for (int k = 1; k < 50; ++k) {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
        if (term < sum * 1e-17) {
            break;
        }
    }
    return sum;
}

// The interpolator's taps for the points p / Oversampling past a sample (p = 1..3): tap k weighs the
// sample k - TapsPerPhase / 2 + 1 frames away. Each phase sums to one.
std::array<std::array<double, TapsPerPhase>, Oversampling> InterpolatorTaps() {
    std::array<std::array<double, TapsPerPhase>, Oversampling> taps{};
    const double halfWidth = TapsPerPhase / 2.0;
    // Phase 0 is the sample itself and its taps stay zero. Starting at 1 also keeps t away from
    // zero, where the sinc below would divide zero by zero.
    for (int p = 1; p < Oversampling; ++p) {
        const double fraction = static_cast<double>(p) / Oversampling;
        double sum = 0;
        for (int k = 0; k < TapsPerPhase; ++k) {
            // Tap 7 belongs to the current sample and tap 8 to the next one: for the first phase,
            // t is 0.25 and -0.75 there.
            const double t = fraction - (k - TapsPerPhase / 2 + 1);
            const double sinc = std::sin(Pi * t) / (Pi * t);
            const double r = t / halfWidth;
            const double window = BesselI0(KaiserBeta * std::sqrt(std::max(0.0, 1 - r * r))) / BesselI0(KaiserBeta);
            taps[static_cast<std::size_t>(p)][static_cast<std::size_t>(k)] = sinc * window;
            sum += sinc * window;
        }
        // Dividing by the sum keeps a constant signal at its level; the cut-off sinc alone would
        // shift it slightly.
        for (double& tap : taps[static_cast<std::size_t>(p)]) {
            tap /= sum;
        }
    }
    return taps;
}

} // namespace

// Returns a high shelf followed by a high-pass, computed for the given rate, so audio at 44100 Hz
// is weighted like audio at 48000 Hz.
std::array<LoudnessMeter::Biquad, 2> LoudnessMeter::KWeighting(int sampleRate) {
    // The analogue prototypes of the published 48 kHz filters, mapped by the bilinear transform.
    const double rate = static_cast<double>(sampleRate);
    std::array<Biquad, 2> sections;
    {
        const double f0 = 1681.974450955533;
        const double gainDb = 3.999843853973347;
        const double q = 0.7071752369554196;
        // The tangent pre-warps the corner frequency, so it stays in place when the bilinear
        // transform squeezes the frequency axis.
        const double k = std::tan(Pi * f0 / rate);
        const double vh = std::pow(10.0, gainDb / 20.0);
        const double vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1 + k / q + k * k;
        Biquad& shelf = sections[0];
        shelf.b0 = (vh + vb * k / q + k * k) / a0;
        shelf.b1 = 2 * (k * k - vh) / a0;
        shelf.b2 = (vh - vb * k / q + k * k) / a0;
        shelf.a1 = 2 * (k * k - 1) / a0;
        shelf.a2 = (1 - k / q + k * k) / a0;
    }
    {
        const double f0 = 38.13547087602444;
        const double q = 0.5003270373238773;
        const double k = std::tan(Pi * f0 / rate);
        const double a0 = 1 + k / q + k * k;
        Biquad& highPass = sections[1];
        // The three values add up to zero, so a constant offset in the audio adds nothing once the
        // filter has settled.
        highPass.b0 = 1;
        highPass.b1 = -2;
        highPass.b2 = 1;
        highPass.a1 = 2 * (k * k - 1) / a0;
        highPass.a2 = (1 - k / q + k * k) / a0;
    }
    return sections;
}

// For amplitude ratios: 0.5 gives about -6.02. Zero has no logarithm and returns Silence, which is
// also the lowest result.
double LoudnessMeter::Decibels(double ratio) {
    return ratio > 0 ? std::max(Silence, 20 * std::log10(ratio)) : Silence;
}

// For mean squares, hence the factor 10. The constant offsets the gain of the K-weighting near 1
// kHz; a weighted mean square of 0.1 gives -10.691.
double LoudnessMeter::LoudnessOf(double meanSquare) {
    return meanSquare > 0 ? std::max(Silence, -0.691 + 10 * std::log10(meanSquare)) : Silence;
}

std::vector<double> LoudnessMeter::WeightedPower(const AudioData& audio, std::size_t paddingFrames) {
    RequireMonoOrStereo(audio);
    const std::array<Biquad, 2> sections = KWeighting(audio.sampleRate);
    const std::size_t frames = audio.Frames();
    const std::size_t channels = static_cast<std::size_t>(audio.channels);
    std::vector<double> power(frames + 2 * paddingFrames, 0.0);
    for (std::size_t c = 0; c < channels; ++c) {
        // Direct form II transposed, two sections in a row.
        double s1[2] = {0, 0};
        double s2[2] = {0, 0};
        // Runs past the end of the audio so the filters' ringing lands in the rear padding. The
        // front padding stays zero, as filters at rest give nothing for silence.
        for (std::size_t f = 0; f < frames + paddingFrames; ++f) {
            double x = f < frames ? static_cast<double>(audio.samples[f * channels + c]) : 0.0;
            for (std::size_t s = 0; s < 2; ++s) {
                const Biquad& q = sections[s];
                const double y = q.b0 * x + s1[s];
                // The first state takes the old value of the second, so these two lines cannot
                // change places.
                s1[s] = q.b1 * x - q.a1 * y + s2[s];
                s2[s] = q.b2 * x - q.a2 * y;
                x = y;
            }
            // Channel powers add up, so the same signal in both channels measures about 3 dB
            // louder than in one.
            power[paddingFrames + f] += x * x;
        }
    }
    return power;
}

double LoudnessMeter::Integrated(const AudioData& audio) {
    const std::vector<double> power = WeightedPower(audio, 0);
    const std::size_t block = static_cast<std::size_t>(std::llround(BlockSeconds * audio.sampleRate));
    // Blocks start every quarter of a block and so overlap by 75 percent: at 48000 Hz a block is
    // 19200 frames and the step 4800.
    const std::size_t step = static_cast<std::size_t>(std::llround(BlockSeconds / 4 * audio.sampleRate));
    const std::vector<double> sums = RunningSums(power);
    std::vector<double> blocks;
    // A block must fit completely, so audio shorter than 0.4 seconds yields no blocks and ends up
    // as Silence.
    for (std::size_t start = 0; start + block <= power.size(); start += step) {
        blocks.push_back((sums[start + block] - sums[start]) / static_cast<double>(block));
    }
    // Tests each block's loudness but averages the powers. When no block passes it returns 0,
    // which LoudnessOf turns into Silence.
    const auto gatedMean = [&blocks](double gate) {
        double sum = 0;
        std::size_t count = 0;
        for (double z : blocks) {
            if (LoudnessOf(z) > gate) {
                sum += z;
                ++count;
            }
        }
        return count > 0 ? sum / static_cast<double>(count) : 0.0;
    };
    const double ungated = gatedMean(AbsoluteGate);
    if (ungated <= 0) {
        return Silence;
    }
    // The second pass starts again from all blocks with the stricter gate. A first result of -20
    // gives a gate of -30, while -65 would give -75, so the absolute gate of -70 holds.
    return LoudnessOf(gatedMean(std::max(AbsoluteGate, LoudnessOf(ungated) + RelativeGate)));
}

double LoudnessMeter::MaxMomentary(const AudioData& audio) {
    RequireMonoOrStereo(audio);
    const std::size_t block = static_cast<std::size_t>(std::llround(BlockSeconds * audio.sampleRate));
    // Windows move by about 10 ms, 441 frames at 44100 Hz. The lower limit of 1 keeps the loop
    // moving for rates below 100.
    const std::size_t step = std::max<std::size_t>(1, static_cast<std::size_t>(audio.sampleRate / 100));
    // A full block of padding on both sides lets a sound shorter than 0.4 seconds fill part of a
    // window. It is still divided by the whole block, so a steady 0.1 second sound reads about 6
    // dB below its own level.
    const std::vector<double> power = WeightedPower(audio, block);
    const std::vector<double> sums = RunningSums(power);
    double loudest = 0;
    for (std::size_t start = 0; start + block <= power.size(); start += step) {
        loudest = std::max(loudest, (sums[start + block] - sums[start]) / static_cast<double>(block));
    }
    return LoudnessOf(loudest);
}

std::vector<float> LoudnessMeter::TruePeakEnvelope(const AudioData& audio) {
    RequireMonoOrStereo(audio);
    // The taps do not depend on the sample rate, so they are built once, at the first call, and
    // shared by later ones.
    static const auto taps = InterpolatorTaps();
    const std::size_t frames = audio.Frames();
    const std::size_t channels = static_cast<std::size_t>(audio.channels);
    // Frame f is interpolated from the 16 frames f - 7 to f + 8.
    constexpr std::ptrdiff_t before = TapsPerPhase / 2 - 1;
    std::vector<float> envelope(frames, 0.0f);
    const float* samples = audio.samples.data();
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(frames);
    for (std::size_t c = 0; c < channels; ++c) {
        for (std::ptrdiff_t f = 0; f < count; ++f) {
            float peak = std::fabs(samples[static_cast<std::size_t>(f) * channels + c]);
            const std::ptrdiff_t first = f - before;
            // Away from the ends all 16 taps have a sample, so the inner loop can do without
            // bounds tests.
            const bool inside = first >= 0 && first + TapsPerPhase <= count;
            for (std::size_t p = 1; p < static_cast<std::size_t>(Oversampling); ++p) {
                const double* h = taps[p].data();
                double y = 0;
                if (inside) {
                    const float* x = samples + static_cast<std::size_t>(first) * channels + c;
                    for (int k = 0; k < TapsPerPhase; ++k) {
                        y += h[k] * x[static_cast<std::size_t>(k) * channels];
                    }
                } else {
                    for (int k = 0; k < TapsPerPhase; ++k) {
                        const std::ptrdiff_t at = first + k;
                        // Near the ends the missing neighbours count as silence, as if the audio
                        // were surrounded by zeros.
                        if (at >= 0 && at < count) {
                            y += h[k] * samples[static_cast<std::size_t>(at) * channels + c];
                        }
                    }
                }
                peak = std::max(peak, static_cast<float>(std::fabs(y)));
            }
            // One envelope serves all channels: each frame keeps the highest peak of any channel,
            // at the sample or at the three points after it.
            envelope[static_cast<std::size_t>(f)] = std::max(envelope[static_cast<std::size_t>(f)], peak);
        }
    }
    return envelope;
}

double LoudnessMeter::TruePeak(const AudioData& audio) {
    const std::vector<float> envelope = TruePeakEnvelope(audio);
    // Empty audio leaves this at zero, so the result is Silence; a peak at full scale gives 0 dB.
    float peak = 0.0f;
    for (float value : envelope) {
        peak = std::max(peak, value);
    }
    return Decibels(peak);
}

} // namespace orbeat::songs
