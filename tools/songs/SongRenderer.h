#pragma once

#include "AudioFile.h"
#include "Arrangement.h"
#include "MidiSong.h"

#include <memory>
#include <string>

namespace orbeat::songs {

// Renders an arrangement with FluidSynth and a General MIDI sound font. Song time 0 is the first
// sample. The lead part is rendered note by note and each note is added so that its attack point (the
// first sample at AttackLevel of the note's peak: the sound font's samples start with a little silence
// or a ramp) falls on the sample of its exact song time; the other parts are played into the synthesizer at
// the nearest 64-sample block (within 0.73 ms at 44.1 kHz).
class SongRenderer {
public:
    // Loads the sound font once. Throws std::runtime_error when FluidSynth or the font fails.
    SongRenderer(const std::string& soundFontPath, int sampleRate);
    ~SongRenderer();
    SongRenderer(const SongRenderer&) = delete;
    SongRenderer& operator=(const SongRenderer&) = delete;

    struct Result {
        AudioData mix;  // stereo: every part, at the synthesizer's level (LoudnessNormaliser sets the song's)
        AudioData lead; // stereo: the lead part alone, at the same level as in the mix
    };

    // Renders the whole song. The audio runs to the song's end plus the release tail; with `loop` it
    // is exactly the song's length and the tail is folded back onto its start so the end joins the
    // beginning seamlessly.
    Result Render(const MidiSong& song, bool loop);

    // Fraction of a lead note's early peak that marks its attack point.
    static constexpr float AttackLevel = 0.1f;

    // Seconds of release kept after the song's end.
    static constexpr double TailSeconds = 1.5;

private:
    struct Synth;
    std::unique_ptr<Synth> synth;
    int sampleRate;
};

} // namespace orbeat::songs
