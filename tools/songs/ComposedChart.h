#pragma once

// A chart as the generator composes it, with the song structure the arranger builds around it.

#include <cstdint>
#include <vector>

namespace orbeat::songs {

// Chart keys: an ordinary note, a forced corner (an E) and a hold start (keys 24 to 35, not an E).
constexpr int OrdinaryKey = 72;
constexpr int CornerKey = 76;
constexpr int HoldKey = 24;

// Ticks per quarter note of every chart and arrangement.
constexpr int32_t TicksPerBeat = 960;

struct ChartNote {
    int32_t tick = 0; // note-on tick, counted from the tempo event (song time 0)
    int key = OrdinaryKey;
};

struct ComposedChart {
    int32_t tempoMicroseconds = 500000; // per quarter note
    int beatsPerBar = 4;
    int32_t barTicks = 3840;
    std::vector<ChartNote> notes;       // in tick order, never two at one tick
    std::vector<int> phraseStartBars;   // bar index of each phrase's first bar, in order
    std::vector<int> breakBars;         // empty bars inserted after a phrase; the path freezes there
    int firstNoteBar = 2;               // bars before it are the intro
    int lastNoteBar = 0;                // bar that holds the last note
    int endBar = 0;                     // the song ends at the start of this bar (two bars after lastNoteBar's end)
};

} // namespace orbeat::songs
