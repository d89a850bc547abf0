/*
 * Flattens notes into events at absolute ticks, sorts them, and writes each as the distance from
 * the one before. The event tuples compare by tick and then by the on/off flag, which puts a
 * note-off ahead of a note-on at the same tick. A chart becomes one event list for
 * MidiWriter::Chart, while an arrangement becomes a conductor track and one track per part for
 * MidiWriter::File.
 */
#include "SongMidi.h"

#include "MidiTrackWriter.h"
#include "MidiWriter.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <tuple>

namespace orbeat::songs {

namespace {

constexpr uint8_t ChartNoteOnVelocity = 100;
constexpr uint8_t NoteOffVelocity = 0x40;

} // namespace

std::vector<uint8_t> SongMidi::ChartBytes(const ComposedChart& chart) {
    // (tick, is note-on, key): note-offs sort before note-ons at the same tick.
    std::vector<std::tuple<int32_t, int, int>> timed;
    // Each length is derived from the gap to the following note, so the chart's notes must already
    // be in tick order. The last note is given a gap of 960 ticks.
    for (std::size_t i = 0; i < chart.notes.size(); ++i) {
        const ChartNote& note = chart.notes[i];
        const int32_t next = i + 1 < chart.notes.size() ? chart.notes[i + 1].tick : note.tick + 960;
        const bool isHold = note.key / 12 == 2;
        // Keys 24 to 35 sound until the next note. Other keys last half the gap, at most 240
        // ticks: a gap of 960 gives 240, a gap of 240 gives 120.
        const int32_t length = isHold ? next - note.tick : std::min<int32_t>(240, (next - note.tick) / 2);
        timed.emplace_back(note.tick, 1, note.key);
        // At least one tick long, because a note-off at the note's own tick would sort ahead of
        // its note-on.
        timed.emplace_back(note.tick + std::max<int32_t>(length, 1), 0, note.key);
    }
    std::sort(timed.begin(), timed.end());

    std::vector<ChartEvent> events;
    events.reserve(timed.size());
    int32_t now = 0;
    for (const auto& [tick, isOn, key] : timed) {
        events.push_back(ChartEvent{static_cast<uint32_t>(tick - now), static_cast<uint8_t>(key),
                                    static_cast<uint8_t>(isOn ? ChartNoteOnVelocity : 0)});
        now = tick;
    }
    MidiTimeSignature meter;
    meter.numerator = static_cast<uint8_t>(chart.beatsPerBar);
    return MidiWriter::Chart(events, static_cast<uint32_t>(chart.tempoMicroseconds), meter);
}

std::vector<uint8_t> SongMidi::ArrangementBytes(const Arrangement& arrangement) {
    std::vector<MidiTrackWriter> tracks;
    // This reference holds only until the vector grows, so the conductor track is finished before
    // any part is pushed.
    MidiTrackWriter& conductor = tracks.emplace_back();
    conductor.Delta(0).TimeSignature(static_cast<uint8_t>(arrangement.beatsPerBar));
    conductor.Delta(0).Tempo(static_cast<uint32_t>(arrangement.tempoMicroseconds));
    conductor.Delta(static_cast<uint32_t>(arrangement.endTick)).EndOfTrack();

    for (const ArrangedTrack& track : arrangement.tracks) {
        MidiTrackWriter body;
        const std::string_view name = track.name;
        body.Delta(0).Meta(0x03, std::span(reinterpret_cast<const uint8_t*>(name.data()), name.size()));
        const uint8_t channel = static_cast<uint8_t>(track.channel & 0x0F);
        body.Delta(0).Channel(static_cast<uint8_t>(0xC0 | channel), static_cast<uint8_t>(track.program));
        // These go out at delta 0 ahead of the notes, so the channel is set up even for a note at
        // tick 0.
        const std::pair<int, int> controllers[] = {
            {7, track.volume}, {10, track.pan}, {91, track.reverb}, {93, track.chorus}};
        for (const auto& [number, value] : controllers) {
            body.Delta(0).Channel(static_cast<uint8_t>(0xB0 | channel), static_cast<uint8_t>(number),
                                  static_cast<uint8_t>(std::clamp(value, 0, 127)));
        }
        // A copy, since the durations are trimmed below and the arrangement is const.
        std::vector<ArrangedNote> notes = track.notes;
        std::sort(notes.begin(), notes.end(),
                  [](const ArrangedNote& a, const ArrangedNote& b) { return std::tie(a.tick, a.key) < std::tie(b.tick, b.key); });
        // A note-off must never end the next note of the same key.
        for (std::size_t i = 0; i < notes.size(); ++i) {
            // Trimming shortens the loop's own bound, so the scan ends at the first later note of
            // the same key. A note at 0 lasting 480 with its key struck again at 240 is cut to
            // 240.
            for (std::size_t j = i + 1; j < notes.size() && notes[j].tick < notes[i].tick + notes[i].duration; ++j) {
                if (notes[j].key == notes[i].key) {
                    notes[i].duration = notes[j].tick - notes[i].tick;
                }
            }
        }
        // Of two notes with the same key and tick, the first was trimmed to zero length and goes
        // away here.
        notes.erase(std::remove_if(notes.begin(), notes.end(), [](const ArrangedNote& n) { return n.duration <= 0; }),
                    notes.end());
        // (tick, is note-on, key, velocity)
        std::vector<std::tuple<int32_t, int, int, int>> events;
        for (const ArrangedNote& note : notes) {
            // Velocity stays at 1 or above, because a note-on with velocity 0 means note-off in
            // MIDI.
            events.emplace_back(note.tick, 1, note.key, std::clamp(note.velocity, 1, 127));
            events.emplace_back(note.tick + std::max<int32_t>(note.duration, 1), 0, note.key, 0);
        }
        std::sort(events.begin(), events.end());
        int32_t now = 0;
        for (const auto& [tick, isOn, key, velocity] : events) {
            body.Delta(static_cast<uint32_t>(tick - now));
            now = tick;
            body.Channel(static_cast<uint8_t>((isOn ? 0x90 : 0x80) | channel), static_cast<uint8_t>(std::clamp(key, 0, 127)),
                         static_cast<uint8_t>(isOn ? velocity : NoteOffVelocity));
        }
        // A part that rings past endTick ends right after its last event; without the max, the
        // negative distance would turn into a huge unsigned delta.
        body.Delta(static_cast<uint32_t>(std::max<int32_t>(0, arrangement.endTick - now))).EndOfTrack();
        tracks.push_back(std::move(body));
    }
    return MidiWriter::File(1, TicksPerBeat, tracks);
}

} // namespace orbeat::songs
