#pragma once

#include "ArrangerStyles.h"
#include "Arrangement.h"
#include "ComposedChart.h"

#include <string>

namespace orbeat::songs {

// Builds a song around a composed chart in the manner of its genre: drums, bass, chords or pads, and a
// lead voice that plays exactly the chart's onsets on pitches of the bar's harmony. Intro bars set the
// groove from tick 0, break bars (where the path freezes) drop to a light pattern, the last note is
// followed by a bar of groove and a closing bar.
class Arranger {
public:
    // `style` comes from the style table (ArrangerStyles): one per catalogue genre ("Rock", "Funk",
    // "Jazz", "Edm", "Acoustic", "Acoustic_Easy", "Piano", "Piano_Easy", "WorldMusic"), "BigBand" (jazz
    // with brass and strings, for the special stage) and the game's own pieces ("Ending", "WorldMap").
    // `name` seeds the song's key and choices.
    static Arrangement Arrange(const ComposedChart& chart, const ArrangerStyle& style, bool swing,
                               const std::string& name);

    // The latency test's metronome: a wood-block click on every beat (the lead) over a soft pad, at the
    // given tempo, for `bars` bars of four beats.
    static Arrangement Metronome(int32_t tempoMicroseconds, int bars);
};

} // namespace orbeat::songs
