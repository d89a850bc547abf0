#pragma once

// A generated song as a set of General MIDI parts, before it is written as a multi-track MIDI file.

#include <cstdint>
#include <string>
#include <vector>

namespace orbeat::songs {

struct ArrangedNote {
    int32_t tick = 0;     // note-on, in ticks from song time 0 (960 per quarter note)
    int32_t duration = 0; // ticks until the note-off, at least 1
    int key = 60;
    int velocity = 100;   // 1 to 127
};

// One part on one MIDI channel. Channel 9 is the drum kit.
struct ArrangedTrack {
    std::string name;  // "Lead" marks the voice that plays the chart's onsets
    int channel = 0;
    int program = 0;   // General MIDI program, 0 to 127
    int volume = 100;  // controller 7
    int pan = 64;      // controller 10
    int reverb = 40;   // controller 91
    int chorus = 0;    // controller 93
    std::vector<ArrangedNote> notes;
};

struct Arrangement {
    int32_t tempoMicroseconds = 500000; // per quarter note, one tempo for the whole song
    int beatsPerBar = 4;
    int32_t endTick = 0;                // the song's length; rendering keeps a short release tail after it
    std::vector<ArrangedTrack> tracks;
};

// The name of the part that carries the chart's onsets.
inline constexpr const char* LeadTrackName = "Lead";

} // namespace orbeat::songs
