#pragma once

// Finds the onsets of known notes in rendered audio, and the lag between two renderings of a song.

#include <cstddef>
#include <vector>

namespace orbeat::songs {

class OnsetDetector {
public:
    struct Onset {
        double expected = 0; // seconds, from the chart
        double found = 0;    // seconds, where the note's attack starts in the audio
        double rise = 0;     // how much the attack lifts the sound (root of the energy, after minus before)
        double contrast = 0; // energy in the 8 ms after the onset over the energy in the 8 ms before it
    };

    // For each expected time, takes as the onset the point within +-25 ms that best splits a quieter
    // stretch from a louder one: the largest ratio of the energy of the signal's first difference (which
    // stresses attacks over sustained sound) in the 8 ms after it to that in the 8 ms before it (with a floor 40 dB under the loudest stretch).
    // `mono` is one channel at `sampleRate`.
    static std::vector<Onset> Find(const std::vector<float>& mono, int sampleRate,
                                   const std::vector<double>& expectedSeconds);

    // The lag in samples (within +-maxLag) at which `b` lines up best with `a` over the frames
    // [start, start + length): positive when b comes later than a.
    static int BestLag(const std::vector<float>& a, const std::vector<float>& b, std::size_t start,
                       std::size_t length, int maxLag);
};

} // namespace orbeat::songs
