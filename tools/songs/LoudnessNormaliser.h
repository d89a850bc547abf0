#pragma once

#include "AudioFile.h"

#include <vector>

namespace orbeat::songs {

// Brings rendered audio to a set loudness with one gain for the whole of it, and holds its true peak
// under a ceiling: where the gain alone would lift a peak over it, a limiter dips the gain smoothly around
// that peak (a 3 ms fall centred on it, an 80 ms recovery). The limiter's gain curve is worked out over
// the whole audio before it is applied, so it starts falling ahead of a peak without delaying anything:
// every sample stays where it was.
class LoudnessNormaliser {
public:
    // Every song, the game's own music included (integrated loudness, LUFS).
    static constexpr double SongLoudness = -16.0;
    // Every sound effect, by its loudest 400 ms (LUFS): the same for all five, 5 LU under the songs at
    // full effect volume (at the default effect volume, 6 of 10, they play about 9 LU under). Effects
    // are never limited: a short sound is mostly attack, which a limiter would flatten.
    static constexpr double EffectLoudness = -21.0;
    // No true peak reaches this (dBTP).
    static constexpr double TruePeakLimit = -1.0;
    // Room kept under the limit for a lossy encoder, whose decoded waveform peaks a little differently.
    static constexpr double EncoderHeadroom = 0.5;

    enum class Measure {
        Integrated,   // songs
        MaxMomentary, // sounds shorter than a loudness block
    };

    enum class Peaks {
        Limited,  // the target is met, the limiter dipping where peaks would pass the ceiling
        Untouched, // one gain and no limiter: the target, or less where a peak would pass the ceiling
    };

    struct Report {
        double gainDb = 0;       // the gain before the limiter
        double loudness = 0;     // what the result measures (LUFS)
        double truePeak = 0;     // dBTP
        double limiterDipDb = 0; // the limiter's deepest cut, 0 when it had nothing to do
    };

    // Normalises `audio` in place. `alongside`, when given, has the same frames (the lead part alone)
    // and gets exactly the same gain, sample for sample. Throws std::runtime_error for silent audio, a
    // companion of another length, or when the target cannot be met under the ceiling without cutting
    // peaks by more than MaxLimiterDip.
    static Report Normalise(AudioData& audio, Measure measure, double targetLufs, double ceilingDbtp,
                            AudioData* alongside = nullptr, Peaks peaks = Peaks::Limited);

    // The most the limiter may take off a peak (dB): more would be heard as the song being squashed.
    static constexpr double MaxLimiterDip = 6.0;

    // The limiter's gain for each frame of a true-peak envelope (linear), so that envelope × gain stays
    // at or under `ceiling` (linear) everywhere; 1 where there is room.
    static std::vector<float> LimiterGain(const std::vector<float>& envelope, float ceiling, int sampleRate);
};

} // namespace orbeat::songs
