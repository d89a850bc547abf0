#pragma once

#include "AudioFile.h"

#include <array>
#include <vector>

namespace orbeat::songs {

// Loudness of rendered audio, read the way broadcast loudness meters read it.
//
// Loudness is the mean square of the K-weighted signal (a high shelf of about +4 dB above 1.5 kHz, the
// head's effect, then a high pass near 38 Hz), summed over the channels with weight 1, in LUFS:
// -0.691 + 10 log10(sum). A full-scale 1 kHz sine in one channel reads -3.01 LUFS, the same sine in both
// channels of a stereo pair 0.0 LUFS. Mono and stereo audio only.
class LoudnessMeter {
public:
    // The reading of audio with nothing above the absolute gate, and of a zero true peak.
    static constexpr double Silence = -200.0;

    // One second-order section: y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2.
    struct Biquad {
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    };

    // The two sections of the K-weighting at a sample rate (the shelf, then the high pass).
    static std::array<Biquad, 2> KWeighting(int sampleRate);

    // Integrated loudness (LUFS): 400 ms blocks every 100 ms over the whole audio, the blocks under
    // -70 LUFS dropped, then those more than 10 LU under the mean of the rest; the mean of what is left.
    static double Integrated(const AudioData& audio);

    // The loudest 400 ms window (LUFS, in steps of 10 ms), the audio taken as lying in silence: the level
    // of a short sound such as a sound effect, which is shorter than one block.
    static double MaxMomentary(const AudioData& audio);

    // The true peak (dBTP): the highest magnitude of the signal oversampled four times, so that peaks
    // between samples, which a converter or a lossy decoder brings out, count too.
    static double TruePeak(const AudioData& audio);

    // Per frame, the highest magnitude (linear, over the channels) from that sample up to the next one,
    // its three oversampled points included. TruePeak is the largest of them.
    static std::vector<float> TruePeakEnvelope(const AudioData& audio);

    // Full-scale ratio to dB, and the loudness of a mean square; Silence for zero.
    static double Decibels(double ratio);
    static double LoudnessOf(double meanSquare);

private:
    // The K-weighted squares summed over the channels, one per frame; `paddingFrames` of silence are
    // put before and after the audio (the filters ring into the trailing silence).
    static std::vector<double> WeightedPower(const AudioData& audio, std::size_t paddingFrames);
};

} // namespace orbeat::songs
