/*
 * Turns a composed chart and a style into a multi-part song, and builds a fixed click track for
 * Metronome. SongBuilder walks the bars once and lets each accompanying part add its notes; the
 * lead follows in one pass over the chart's notes. The parts share the same tests for final, break
 * and phrase-start bars and the same chord lookup, which keeps their pauses, accents and harmony
 * together. They also share one random generator seeded from the song's name, so the order of
 * draws is part of the result: one more drum hit shifts every draw after it, down to the lead
 * melody.
 */
#include "Arranger.h"

#include "SplitMix.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace orbeat::songs {

namespace {

// Places a straight position within a beat (0..959) on the swung grid when the song swings.
int32_t Feel(int32_t straight, bool swing) {
    if (!swing) {
        return straight;
    }
    // Splits off whole beats, so positions anywhere in a bar work. The first half of a beat is
    // stretched to 640 ticks and the second squeezed into 320: 240 becomes 320, 480 becomes 640,
    // and 1680 is 960 + 720, which becomes 960 + 800 = 1760.
    const int32_t beat = straight / 960 * 960;
    const int32_t p = straight - beat;
    return beat + (p < 480 ? p * 640 / 480 : 640 + (p - 480) * 320 / 480);
}

// Keeps references to the chart and the style, so both must outlive it. Build moves the generator
// on, so a second call on the same builder would not repeat the first song.
class SongBuilder {
public:
    SongBuilder(const ComposedChart& chart, const ArrangerStyle& style, bool swing, const std::string& name)
        : chart(chart), style(style), swing(swing), rng(SplitMix::Hash(name.c_str()) ^ 0xA5A5A5A5ull) {
        tonic = style.tonics[rng.Below(static_cast<int>(style.tonics.size()))];
        const int count = static_cast<int>(style.progressions.size());
        progressionA = rng.Below(count);
        // Moves on from A by at least one place and less than a full round, so B is a different
        // entry. With 4 progressions, A = 3 and a draw of 1, B is (3 + 1 + 1) % 4 = 1.
        progressionB = (progressionA + 1 + rng.Below(count - 1)) % count;
        leadProgram = style.leadPrograms[rng.Below(static_cast<int>(style.leadPrograms.size()))];
        breaks.insert(chart.breakBars.begin(), chart.breakBars.end());
        phraseStarts.insert(chart.phraseStartBars.begin(), chart.phraseStartBars.end());
    }

    Arrangement Build() {
        Arrangement song;
        song.tempoMicroseconds = chart.tempoMicroseconds;
        song.beatsPerBar = chart.beatsPerBar;
        song.endTick = chart.endBar * chart.barTicks;
        ArrangedTrack drums{"Drums", 9, 0, style.drumVolume, 64, 30, 0, {}};
        ArrangedTrack bass{"Bass", 1, style.bassProgram, 100, 60, 20, 0, {}};
        ArrangedTrack chords{"Chords", 2, style.chordProgram, style.chordVolume, 76, 50, 20, {}};
        // A negative program means that the style has no such part. The track is still set up,
        // with program 0 in place of the negative number, but it is neither filled nor added to
        // the song.
        ArrangedTrack pad{"Pad", 3, std::max(style.padProgram, 0), 52, 50, 70, 40, {}};
        ArrangedTrack brass{"Brass", 4, std::max(style.brassProgram, 0), 70, 70, 40, 0, {}};
        for (int bar = 0; bar < chart.endBar; ++bar) {
            DrumBar(drums.notes, bar);
            BassBar(bass.notes, bar);
            ChordBar(chords.notes, bar);
            if (style.padProgram >= 0) {
                PadBar(pad.notes, bar);
            }
            if (style.brassProgram >= 0) {
                BrassBar(brass.notes, bar);
            }
        }
        song.tracks.push_back(std::move(drums));
        song.tracks.push_back(std::move(bass));
        song.tracks.push_back(std::move(chords));
        if (style.padProgram >= 0) {
            song.tracks.push_back(std::move(pad));
        }
        if (style.brassProgram >= 0) {
            song.tracks.push_back(std::move(brass));
        }
        // Runs after the bar loop, so its draws come after those of all the accompanying parts.
        song.tracks.push_back(Lead());
        return song;
    }

private:
    const ComposedChart& chart;
    const ArrangerStyle& style;
    // Reaches only the Funk patterns and the second brass chord, through Feel. Jazz writes its
    // late offbeats as 640 directly, whatever this flag says.
    bool swing;
    SplitMix rng;
    int tonic = 0;
    int progressionA = 0;
    int progressionB = 0;
    int leadProgram = 0;
    std::set<int> breaks;
    std::set<int> phraseStarts;

    int Beats() const { return chart.beatsPerBar; }
    int32_t BarStart(int bar) const { return bar * chart.barTicks; }
    bool IsFinal(int bar) const { return bar == chart.endBar - 1; }
    bool IsBreak(int bar) const { return breaks.count(bar) > 0; }
    // The bar before a phrase start or a break gets the fill. The bar before the final one does
    // not: with endBar 16, bar 14 fails because 15 < 15 is false.
    bool IsFillBar(int bar) const {
        return !IsFinal(bar) && bar + 1 < chart.endBar - 1 && (phraseStarts.count(bar + 1) > 0 || IsBreak(bar + 1));
    }
    // A bar that follows a break is accented too, to mark the return of the full pattern.
    bool IsAccentBar(int bar) const {
        return bar == 0 || phraseStarts.count(bar) > 0 || IsFinal(bar) || (bar > 0 && IsBreak(bar - 1));
    }

    const Chord& ChordAt(int bar) const {
        // Progressions A and B alternate every 8 bars. The chord index counts from the start of
        // the song, not of the block: with 3 chords, bar 8 starts on chord 2.
        const std::vector<Chord>& progression =
            style.progressions[(bar / 8) % 2 == 0 ? progressionA : progressionB];
        return progression[bar % progression.size()];
    }

    // Pitch of a chord tone `index` (may exceed the chord size: further octaves) near `low`.
    int ChordPitch(const Chord& chord, int index, int low) const {
        // Finds the first key at or above low that has the chord root's pitch class; the double
        // modulo keeps the remainder positive when root is below low. With root 7 and low 52, -45
        // gives 3, so base is 55. Index 3 of a three-tone chord is its first tone an octave
        // higher.
        const int size = static_cast<int>(chord.tones.size());
        const int octave = index / size;
        const int root = tonic + chord.root;
        int base = low + ((root - low) % 12 + 12) % 12;
        return base + chord.tones[index % size] + 12 * octave;
    }

    int BassRoot(int bar) const {
        const int root = (tonic + ChordAt(bar).root) % 12;
        // Folds the root into keys 32 to 43 to keep the bass low: 7 stays above 36 and gives 43,
        // while 9 drops an octave and gives 33.
        return 36 + (root >= 8 ? root - 12 : root);
    }

    void Hit(std::vector<ArrangedNote>& notes, int32_t tick, int key, int velocity, int32_t duration = 120) {
        // Draws once per hit, so adding or removing a hit changes the later random choices of the
        // whole song. The clamp keeps the result from reaching 0, which MIDI would read as a
        // note-off.
        const int jitter = rng.Below(9) - 4;
        notes.push_back({tick, duration, key, std::clamp(velocity + jitter, 1, 127)});
    }

    // Adds notes instrument by instrument, so the list is not in time order and a reader of it
    // must not assume so.
    void DrumBar(std::vector<ArrangedNote>& d, int bar) {
        const int32_t s = BarStart(bar);
        const int beats = Beats();
        const int32_t barTicks = chart.barTicks;
        // Stands before the early returns, so the final bar still gets its opening crash and kick,
        // and nothing else.
        if (IsAccentBar(bar)) {
            Hit(d, s, 49, 110, 960);
            Hit(d, s, 36, 115);
        }
        if (IsFinal(bar)) {
            return;
        }
        // A break keeps only a quiet pulse on the beats, leaving room for the held bass and
        // chords.
        if (IsBreak(bar)) {
            const int cymbal = style.groove == Groove::Jazz ? 51 : 42;
            for (int b = 0; b < beats; ++b) {
                Hit(d, s + b * 960, cymbal, b == 0 ? 80 : 60);
            }
            return;
        }
        switch (style.groove) {
        case Groove::Rock:
            for (int32_t t = 0; t < barTicks; t += 480) {
                Hit(d, s + t, 42, t % 960 == 0 ? 90 : 65);
            }
            Hit(d, s, 36, 110);
            Hit(d, s + 1920, 36, 100);
            Hit(d, s + 2400, 36, 90);
            Hit(d, s + 960, 38, 110);
            if (!IsFillBar(bar)) {
                Hit(d, s + 2880, 38, 110);
            } else {
                // The fill replaces the hit on 2880 with four sixteenths at 2880, 3120, 3360 and
                // 3600, on falling keys.
                const int toms[] = {50, 48, 47, 45};
                for (int i = 0; i < 4; ++i) {
                    Hit(d, s + 2880 + i * 240, toms[i], 105);
                }
            }
            break;
        case Groove::Funk:
            for (int32_t t = 0; t < barTicks; t += 240) {
                // With swing only the eighths remain. Ticks 1680 and 3600 lie between them, so key
                // 46 sounds only in the straight version.
                if (swing && t % 480 != 0) {
                    continue;
                }
                const int key = (t == 1680 || t == 3600) ? 46 : 42;
                Hit(d, s + Feel(t, swing), key, t % 960 == 0 ? 85 : (t % 480 == 0 ? 70 : 50));
            }
            Hit(d, s, 36, 112);
            Hit(d, s + Feel(720, swing), 36, 90);
            Hit(d, s + Feel(1680, swing), 36, 95);
            Hit(d, s + 2400, 36, 100);
            Hit(d, s + 960, 38, 112);
            Hit(d, s + 2880, 38, 112);
            Hit(d, s + Feel(1200, swing), 38, 38);
            Hit(d, s + Feel(3360, swing), 38, 38);
            if (IsFillBar(bar)) {
                Hit(d, s + Feel(3600, swing), 38, 100);
                Hit(d, s + Feel(3720, swing), 38, 80);
            }
            break;
        case Groove::Jazz:
            for (int b = 0; b < beats; ++b) {
                Hit(d, s + b * 960, 51, b % 2 == 0 ? 85 : 95);
                // Every second beat adds the late offbeat, two thirds into the beat, and a hit on
                // key 44.
                if (b % 2 == 1) {
                    Hit(d, s + b * 960 + 640, 51, 70);
                    Hit(d, s + b * 960, 44, 70);
                }
                Hit(d, s + b * 960, 36, 35);
            }
            // The second draw happens only when the first gives 0, so the number of draws differs
            // from bar to bar.
            if (rng.Below(2) == 0) {
                Hit(d, s + 960 * (1 + rng.Below(beats - 1)) + 640, 38, 50);
            }
            if (IsFillBar(bar)) {
                Hit(d, s + 2880 + 640, 38, 85);
                Hit(d, s + 2880 + 320, 38, 60);
            }
            break;
        case Groove::Edm:
            for (int b = 0; b < beats; ++b) {
                Hit(d, s + b * 960, 36, 118);
                Hit(d, s + b * 960 + 480, 46, 75);
                Hit(d, s + b * 960 + 240, 42, 45);
                Hit(d, s + b * 960 + 720, 42, 45);
            }
            Hit(d, s + 960, 39, 105);
            Hit(d, s + 2880, 39, 105);
            if (IsFillBar(bar)) {
                for (int i = 0; i < 8; ++i) {
                    // Eight sixteenths from 1920 to 3600 grow from velocity 60 to 109, before the
                    // jitter.
                    Hit(d, s + 1920 + i * 240, 38, 60 + i * 7);
                }
            }
            break;
        case Groove::Acoustic:
            for (int32_t t = 0; t < barTicks; t += 480) {
                Hit(d, s + t, 70, t % 960 == 0 ? 70 : 50);
            }
            Hit(d, s, 36, 90);
            Hit(d, s + 1920, 36, 80);
            Hit(d, s + 2400, 36, 60);
            Hit(d, s + 960, 37, 85);
            Hit(d, s + 2880, 37, 85);
            Hit(d, s + 2880, 54, 50);
            break;
        case Groove::Piano:
            Hit(d, s, 36, 60);
            for (int b = 0; b < beats; ++b) {
                Hit(d, s + b * 960, 42, b == 0 ? 55 : 40);
            }
            // These ticks suit a bar of four beats; in a bar of three, 2880 would already be the
            // start of the next bar.
            if (beats == 4) {
                Hit(d, s + 1920, 36, 45);
                Hit(d, s + 960, 37, 40);
                Hit(d, s + 2880, 37, 40);
            }
            break;
        case Groove::World: {
            const std::pair<int32_t, int> congas[] = {{0, 64}, {480, 62}, {1440, 63}, {1920, 62},
                                                      {2400, 64}, {2880, 62}, {3360, 63}};
            for (const auto& [t, key] : congas) {
                Hit(d, s + t, key, key == 63 ? 95 : 75);
            }
            // The 3-2 son clave, on sixteenths 0, 3, 6, 10 and 12 of the bar.
            const int32_t clave[] = {0, 720, 1440, 2400, 2880};
            for (int32_t t : clave) {
                Hit(d, s + t, 75, 70);
            }
            for (int32_t t = 0; t < barTicks; t += 480) {
                Hit(d, s + t, 70, 45);
            }
            Hit(d, s, 36, 80);
            Hit(d, s + 1920, 36, 70);
            if (IsFillBar(bar)) {
                for (int i = 0; i < 4; ++i) {
                    Hit(d, s + 2880 + i * 240, i % 2 == 0 ? 60 : 61, 90);
                }
            }
            break;
        }
        case Groove::Pop:
            for (int32_t t = 0; t < barTicks; t += 480) {
                Hit(d, s + t, 42, t % 960 == 0 ? 85 : 60);
            }
            Hit(d, s, 36, 110);
            Hit(d, s + 1440, 36, 85);
            Hit(d, s + 1920, 36, 100);
            Hit(d, s + 960, 38, 105);
            Hit(d, s + 2880, 38, 105);
            Hit(d, s + 960, 54, 60);
            Hit(d, s + 2880, 54, 60);
            if (IsFillBar(bar)) {
                Hit(d, s + 3360, 38, 90);
                Hit(d, s + 3600, 38, 100);
            }
            break;
        }
    }

    void BassBar(std::vector<ArrangedNote>& b, int bar) {
        const int32_t s = BarStart(bar);
        const int root = BassRoot(bar);
        const int32_t barTicks = chart.barTicks;
        if (IsFinal(bar) || IsBreak(bar)) {
            // One held root, ending 60 ticks before the bar line so that it is released before the
            // next bar's first note.
            b.push_back({s, barTicks - 60, root, IsFinal(bar) ? 105 : 85});
            return;
        }
        const Chord& chord = ChordAt(bar);
        const int fifth = root + 7;
        // Chord tones are semitones above the chord root, and index 1 is read unchecked, so each
        // chord of a style needs at least two tones.
        const int third = root + chord.tones[1];
        switch (style.groove) {
        case Groove::Rock:
            for (int32_t t = 0; t < barTicks; t += 480) {
                b.push_back({s + t, 400, (t >= 2880 && bar % 2 == 1) ? fifth : root, t % 960 == 0 ? 100 : 85});
            }
            break;
        case Groove::Funk: {
            const std::pair<int32_t, int> line[] = {{0, root}, {720, root + 12}, {960 + 480, root},
                                                    {1920, root}, {1920 + 720, fifth}, {2880 + 240, root + 10},
                                                    {2880 + 480, root + 12}};
            for (const auto& [t, key] : line) {
                // 170 ticks is shorter than the smallest gap in the line, 240 when straight and
                // 320 when swung, so the notes stay separate.
                b.push_back({s + Feel(t, swing), 170, key, t == 0 ? 112 : 92});
            }
            break;
        }
        case Groove::Jazz: {
            const int nextRoot = BassRoot((bar + 1) % std::max(chart.endBar, 1));
            // In a four-beat bar the last beat lies a semitone above or below the next bar's root
            // and leads into it: before a root of 41 it plays 42 or 40. The final bar has returned
            // above, so there is a next bar to look at.
            const int walk[] = {root, third, fifth, nextRoot + (rng.Below(2) == 0 ? 1 : -1)};
            for (int i = 0; i < Beats(); ++i) {
                b.push_back({s + i * 960, 860, walk[i % 4], i == 0 ? 100 : 88});
            }
            break;
        }
        case Groove::Edm:
            for (int i = 0; i < Beats(); ++i) {
                // Plays between the beats, where the kick of this groove leaves room.
                b.push_back({s + i * 960 + 480, 380, i == 3 ? root + 12 : root, 100});
            }
            break;
        case Groove::Acoustic:
            b.push_back({s, 900, root, 95});
            b.push_back({s + 1440, 400, root, 70});
            b.push_back({s + 1920, 900, fifth, 88});
            break;
        case Groove::Piano:
            b.push_back({s, barTicks - 60, root, 80});
            if (Beats() == 4) {
                // Ends at 1920 + 1860 = 3780, together with the long root below it.
                b.push_back({s + 1920, 1860, root + 12, 60});
            }
            break;
        case Groove::World:
            b.push_back({s, 1300, root, 95});
            b.push_back({s + 1440, 460, fifth, 80});
            b.push_back({s + 1920, 900, root, 90});
            b.push_back({s + 2880, 900, root + 10, 75});
            break;
        case Groove::Pop:
            b.push_back({s, 420, root, 100});
            b.push_back({s + 720, 200, root, 80});
            b.push_back({s + 960, 420, root + 12, 90});
            b.push_back({s + 1920, 420, fifth, 95});
            b.push_back({s + 2640, 200, fifth, 80});
            b.push_back({s + 2880, 420, root + 12, 90});
            break;
        }
    }

    void Voicing(std::vector<ArrangedNote>& c, int bar, int32_t tick, int32_t duration, int velocity, int low,
                 int voices, int32_t strum = 0) {
        const Chord& chord = ChordAt(bar);
        for (int v = 0; v < voices; ++v) {
            // A strummed voice starts later and is shortened by the same amount, so all the voices
            // end together. The duration must be longer than the last voice's delay: with 5
            // voices, a strum of 18 and 440 ticks, the last starts 72 late and lasts 368. More
            // voices than chord tones continue an octave higher.
            c.push_back({tick + v * strum, duration - v * strum, ChordPitch(chord, v, low), velocity});
        }
    }

    void ChordBar(std::vector<ArrangedNote>& c, int bar) {
        const int32_t s = BarStart(bar);
        const int32_t barTicks = chart.barTicks;
        if (IsFinal(bar)) {
            Voicing(c, bar, s, barTicks, 90, 52, 4, style.groove == Groove::Acoustic ? 20 : 0);
            return;
        }
        if (IsBreak(bar)) {
            Voicing(c, bar, s, barTicks - 120, 70, 55, 3);
            return;
        }
        switch (style.groove) {
        case Groove::Rock: {
            const Chord& chord = ChordAt(bar);
            // Brings the root into keys 40 to 51: for 9, -31 gives 5 and so 45. The chord is root,
            // fifth and octave without a third, so it suits major and minor chords alike.
            const int root = 40 + ((tonic + chord.root - 40) % 12 + 12) % 12;
            for (int32_t t = 0; t < barTicks; t += 480) {
                for (int key : {root, root + 7, root + 12}) {
                    c.push_back({s + t, 300, key, t % 960 == 0 ? 85 : 65});
                }
            }
            break;
        }
        case Groove::Funk: {
            const int32_t chops[] = {240, 960 + 480, 1920 + 240, 2880 + 480, 2880 + 720};
            for (int32_t t : chops) {
                // At 110 ticks the chords stay apart even where swing brings two of them closest,
                // at 3520 and 3680.
                Voicing(c, bar, s + Feel(t, swing), 110, 80, 60, 3);
            }
            break;
        }
        case Groove::Jazz: {
            const int32_t comps[][2] = {{0, 640}, {960 + 640, 300}, {2880, 500}};
            const int pattern = rng.Below(2);
            for (int i = 0; i < 3; ++i) {
                // Half of the patterns leave out the chord on the downbeat; the choice is drawn
                // anew for each bar.
                if (pattern == 1 && i == 0) {
                    continue;
                }
                Voicing(c, bar, s + comps[i][0], comps[i][1], 65, 53, 4);
            }
            break;
        }
        case Groove::Edm:
            for (int i = 0; i < Beats(); ++i) {
                Voicing(c, bar, s + i * 960 + 480, 300, 70, 60, 3);
            }
            break;
        case Groove::Acoustic: {
            // Each pair is a tick and a velocity. The closest strums are 480 ticks apart, so 440
            // ticks leave a gap between them.
            const int32_t strums[][2] = {{0, 95}, {960, 80}, {1440, 60}, {2400, 60}, {2880, 80}, {3360, 60}};
            for (const auto& strum : strums) {
                Voicing(c, bar, s + strum[0], 440, strum[1], 48, 5, 18);
            }
            break;
        }
        case Groove::Piano: {
            const Chord& chord = ChordAt(bar);
            // The beats alternate between chord tones 0 and 1, and the offbeats return to tone 2.
            // Even steps fall on the beats and are played louder.
            const int order[] = {0, 2, 1, 2};
            for (int32_t t = 0, i = 0; t < barTicks; t += 480, ++i) {
                c.push_back({s + t, 440, ChordPitch(chord, order[i % 4], 48), i % 2 == 0 ? 62 : 50});
            }
            break;
        }
        case Groove::World: {
            const Chord& chord = ChordAt(bar);
            for (int i = 0; i < 4; ++i) {
                // Rolls four voices 60 ticks apart, twice per bar. In a bar of 3840 ticks each
                // key's first note ends exactly where its second begins, and the last of them ends
                // at 1920 + 180 + 1680 = 3780.
                c.push_back({s + i * 60, barTicks / 2, ChordPitch(chord, i, 55), 60});
                c.push_back({s + 1920 + i * 60, barTicks / 2 - 240, ChordPitch(chord, i, 55), 50});
            }
            break;
        }
        case Groove::Pop:
            for (int i = 0; i < Beats(); ++i) {
                Voicing(c, bar, s + i * 960, 420, i % 2 == 0 ? 75 : 60, 55, 4);
                Voicing(c, bar, s + i * 960 + 480, 300, 55, 55, 4);
            }
            break;
        }
    }

    void PadBar(std::vector<ArrangedNote>& p, int bar) {
        // Louder in a break, where the other parts thin out, and released 30 ticks before the bar
        // line.
        Voicing(p, bar, BarStart(bar), chart.barTicks - 30, IsBreak(bar) ? 70 : 55, 50, 3);
    }

    void BrassBar(std::vector<ArrangedNote>& br, int bar) {
        const int32_t s = BarStart(bar);
        if (IsFinal(bar)) {
            // Brass marks phrase starts with two short chords and the final bar with one long one;
            // other bars stay silent.
            Voicing(br, bar, s, chart.barTicks / 2, 95, 60, 3);
        } else if (phraseStarts.count(bar) > 0) {
            Voicing(br, bar, s, 300, 90, 60, 3);
            Voicing(br, bar, s + Feel(1440, swing), 200, 80, 60, 3);
        }
    }

    // The chart's onsets on the lead voice: strong beats take chord tones, other onsets scale tones,
    // moving mostly by step with the contour turning at the edges of the range.
    ArrangedTrack Lead() {
        ArrangedTrack lead{LeadTrackName, 0, leadProgram, 110, 64, 0, 0, {}};
        const int middle = (style.leadLow + style.leadHigh) / 2;
        int previous = middle;
        int direction = 1;
        const std::size_t n = chart.notes.size();
        for (std::size_t i = 0; i < n; ++i) {
            const ChartNote& note = chart.notes[i];
            const int bar = note.tick / chart.barTicks;
            const Chord& chord = ChordAt(bar);
            // Strong means exactly on a beat, where scale tones outside the chord are not allowed.
            const bool strong = note.tick % 960 == 0;
            std::vector<int> candidates;
            for (int key = style.leadLow; key <= style.leadHigh; ++key) {
                // Pitch classes are taken from the chord root for chord tones and from the tonic
                // for scale tones. Both are reduced to 0 to 11, so a tone stored as 12 or more
                // finds no match here.
                const int pc = ((key - tonic - chord.root) % 12 + 12) % 12;
                const int scalePc = ((key - tonic) % 12 + 12) % 12;
                const bool chordTone = std::find(chord.tones.begin(), chord.tones.end(), pc) != chord.tones.end();
                const bool scaleTone = std::find(style.scale.begin(), style.scale.end(), scalePc) != style.scale.end();
                if (chordTone || (!strong && scaleTone)) {
                    candidates.push_back(key);
                }
            }
            if (rng.Below(5) == 0) {
                direction = -direction;
            }
            // Comes after the random turn and overrides it, so within 3 keys of an edge the line
            // heads back into the range.
            if (previous >= style.leadHigh - 3) {
                direction = -1;
            } else if (previous <= style.leadLow + 3) {
                direction = 1;
            }
            // Stays on the previous key if no key qualifies.
            int pick = previous;
            int bestScore = 1 << 30;
            const int step = 1 + rng.Below(note.key == CornerKey ? 5 : 3);
            for (int key : candidates) {
                const int wanted = previous + direction * step;
                // The distance counts double and a repeat costs 3 more. From 60 with 61 wanted,
                // repeating 60 scores 5, so 62 with 2 or even 63 with 4 is preferred. Keys are
                // tried upwards and only a lower score wins, so the lower key takes a tie.
                const int score = std::abs(key - wanted) * 2 + (key == previous ? 3 : 0);
                if (score < bestScore) {
                    bestScore = score;
                    pick = key;
                }
            }
            // Relies on the chart's notes being in time order. The last note has no successor and
            // counts a full bar as its gap.
            const int32_t gap = i + 1 < n ? chart.notes[i + 1].tick - note.tick : chart.barTicks;
            int32_t duration = 0;
            if (note.key == HoldKey) {
                // A gap of 960 gives 720 ticks; a gap of 2400 would give 1800 and is cut to 1440.
                duration = std::min<int32_t>(gap * 3 / 4, 1440);
            } else {
                // Short notes keep every attack clear of the one before it.
                const int32_t lengths[] = {480, 360, 240, 160, 120};
                duration = 120;
                for (int32_t length : lengths) {
                    // Takes the longest length within 60 percent of the gap: a gap of 960 allows
                    // 576 and gives 480, a gap of 480 allows 288 and gives 240. If none fits, 120
                    // remains.
                    if (length <= gap * 6 / 10) {
                        duration = length;
                        break;
                    }
                }
            }
            const int velocity = note.key == CornerKey ? 124 : (strong ? 110 : 100);
            lead.notes.push_back({note.tick, duration, pick, velocity});
            previous = pick;
        }
        return lead;
    }
};

} // namespace

Arrangement Arranger::Arrange(const ComposedChart& chart, const ArrangerStyle& style, bool swing,
                              const std::string& name) {
    // Everything random derives from the name, so the same chart, style, swing and name give the
    // same song again.
    return SongBuilder(chart, style, swing, name).Build();
}

Arrangement Arranger::Metronome(int32_t tempoMicroseconds, int bars) {
    Arrangement song;
    song.tempoMicroseconds = tempoMicroseconds;
    song.beatsPerBar = 4;
    song.endTick = bars * 3840;
    // The click carries the lead name because it plays the onsets here, although it sits on the
    // drum channel.
    ArrangedTrack click{LeadTrackName, 9, 0, 120, 64, 0, 0, {}};
    ArrangedTrack pad{"Pad", 3, 89, 44, 64, 60, 30, {}};
    const int chords[][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    for (int bar = 0; bar < bars; ++bar) {
        for (int beat = 0; beat < 4; ++beat) {
            // The first beat of each bar is louder, so that the bar can be heard.
            click.notes.push_back({bar * 3840 + beat * 960, 120, 76, beat == 0 ? 127 : 112});
        }
        for (int key : chords[bar % 4]) {
            // One chord per bar in a cycle of four, released 40 ticks before the next. Nothing
            // here is random.
            pad.notes.push_back({bar * 3840, 3800, key, 50});
        }
    }
    song.tracks.push_back(std::move(pad));
    song.tracks.push_back(std::move(click));
    return song;
}

} // namespace orbeat::songs
