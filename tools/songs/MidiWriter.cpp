/*
 * Serialises charts and arrangements as Standard MIDI File bytes. Note lists become on and off
 * events with absolute ticks, are sorted, and are then written as differences from the event
 * before. Each track body is built apart and appended when complete, because its length goes in
 * front of it. A chart becomes one track in format 0; an arrangement becomes format 1, with a
 * conductor track for meter and tempo ahead of the instrument tracks.
 */
#include "MidiWriter.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

namespace orbeat::songs {

namespace {

// Writes the lowest `bytes` bytes of the value, highest first, and drops any bits above them.
void AppendBigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        out.push_back(static_cast<uint8_t>((value >> (8 * i)) & 0xFF));
    }
}

std::vector<uint8_t> Header(int format, int tracks) {
    std::vector<uint8_t> out{'M', 'T', 'h', 'd'};
    // The header's payload is 6 bytes: the three 16-bit fields that follow.
    AppendBigEndian(out, 6, 4);
    AppendBigEndian(out, static_cast<uint32_t>(format), 2);
    AppendBigEndian(out, static_cast<uint32_t>(tracks), 2);
    AppendBigEndian(out, TicksPerBeat, 2);
    return out;
}

void AppendTrack(std::vector<uint8_t>& file, const std::vector<uint8_t>& body) {
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    AppendBigEndian(file, static_cast<uint32_t>(body.size()), 4);
    file.insert(file.end(), body.begin(), body.end());
}

// Like the tempo, written without a delta time, which the caller must put in front. The 0x02 is
// the power of two of the note value, so the beat is a quarter note.
void AppendTimeSignature(std::vector<uint8_t>& out, int beatsPerBar) {
    out.insert(out.end(), {0xFF, 0x58, 0x04, static_cast<uint8_t>(beatsPerBar), 0x02, 0x18, 0x08});
}

void AppendTempo(std::vector<uint8_t>& out, int32_t tempoMicroseconds) {
    out.insert(out.end(), {0xFF, 0x51, 0x03});
    AppendBigEndian(out, static_cast<uint32_t>(tempoMicroseconds), 3);
}

} // namespace

// Seven bits per byte, highest group first, with the top bit set on all but the last: 200 becomes
// 81 48. Five groups are enough for 32 bits, and zero still gives one byte.
void MidiWriter::AppendVariableLength(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value > 0);
    for (int i = count - 1; i >= 0; --i) {
        out.push_back(static_cast<uint8_t>(groups[i] | (i > 0 ? 0x80 : 0x00)));
    }
}

std::vector<uint8_t> MidiWriter::WriteChart(const ComposedChart& chart) {
    // (tick, is note-on, key): note-offs sort before note-ons at the same tick.
    std::vector<std::tuple<int32_t, int, int>> events;
    for (std::size_t i = 0; i < chart.notes.size(); ++i) {
        const ChartNote& note = chart.notes[i];
        // The last note has no successor, so its gap is taken as 960 ticks.
        const int32_t next = i + 1 < chart.notes.size() ? chart.notes[i + 1].tick : note.tick + 960;
        const bool isHold = note.key / 12 == 2;
        // Keys 24 to 35 sound until the next note. Others last half the gap, at most 240 ticks: a
        // gap of 960 gives 240, a gap of 200 gives 100.
        const int32_t length = isHold ? next - note.tick : std::min<int32_t>(240, (next - note.tick) / 2);
        events.emplace_back(note.tick, 1, note.key);
        // At least one tick, since at the same tick the note-off would sort ahead of its own
        // note-on.
        events.emplace_back(note.tick + std::max<int32_t>(length, 1), 0, note.key);
    }
    std::sort(events.begin(), events.end());

    std::vector<uint8_t> body;
    body.push_back(0x00);
    AppendTimeSignature(body, chart.beatsPerBar);
    body.push_back(0x00);
    AppendTempo(body, chart.tempoMicroseconds);
    int32_t now = 0;
    bool first = true;
    for (const auto& [tick, isOn, key] : events) {
        AppendVariableLength(body, static_cast<uint32_t>(tick - now));
        now = tick;
        // The status byte is written once and holds for all the notes after it (running status).
        // That works because note-offs are written as note-ons with velocity 0.
        if (first) {
            body.push_back(0x90);
            first = false;
        }
        body.push_back(static_cast<uint8_t>(key));
        body.push_back(static_cast<uint8_t>(isOn ? 100 : 0));
    }
    body.push_back(0x00);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});

    std::vector<uint8_t> file = Header(0, 1);
    AppendTrack(file, body);
    // The game scans every byte before the tempo event for meta events; the chunk length must not look
    // like one.
    for (std::size_t i = 0; i + 1 < 22; ++i) {
        // The 22 bytes are the 14-byte header chunk and the track's tag and length. A body of
        // 65361 bytes, for example, has the length 00 00 FF 51 and is refused.
        const uint8_t next = file[i + 1];
        if (file[i] == 0xFF && (next == 0x2F || next == 0x51 || next == 0x58)) {
            throw std::runtime_error("chart header bytes read as a meta event");
        }
    }
    return file;
}

std::vector<uint8_t> MidiWriter::WriteArrangement(const Arrangement& arrangement) {
    std::vector<uint8_t> file = Header(1, static_cast<int>(arrangement.tracks.size()) + 1);

    std::vector<uint8_t> conductor;
    conductor.push_back(0x00);
    AppendTimeSignature(conductor, arrangement.beatsPerBar);
    conductor.push_back(0x00);
    AppendTempo(conductor, arrangement.tempoMicroseconds);
    // Meter and tempo both sit at tick 0, so the delta to the end of the track is the end tick
    // itself.
    AppendVariableLength(conductor, static_cast<uint32_t>(arrangement.endTick));
    conductor.insert(conductor.end(), {0xFF, 0x2F, 0x00});
    AppendTrack(file, conductor);

    for (const ArrangedTrack& track : arrangement.tracks) {
        std::vector<uint8_t> body;
        body.insert(body.end(), {0x00, 0xFF, 0x03});
        AppendVariableLength(body, static_cast<uint32_t>(track.name.size()));
        body.insert(body.end(), track.name.begin(), track.name.end());
        const uint8_t channel = static_cast<uint8_t>(track.channel & 0x0F);
        body.insert(body.end(), {0x00, static_cast<uint8_t>(0xC0 | channel), static_cast<uint8_t>(track.program)});
        const std::pair<int, int> controllers[] = {
            {7, track.volume}, {10, track.pan}, {91, track.reverb}, {93, track.chorus}};
        // Values are clamped because a data byte above 127 would be read as a status byte.
        for (const auto& [number, value] : controllers) {
            body.insert(body.end(), {0x00, static_cast<uint8_t>(0xB0 | channel), static_cast<uint8_t>(number),
                                     static_cast<uint8_t>(std::clamp(value, 0, 127))});
        }
        // (tick, is note-on, key, velocity)
        std::vector<ArrangedNote> notes = track.notes;
        std::sort(notes.begin(), notes.end(),
                  [](const ArrangedNote& a, const ArrangedNote& b) { return std::tie(a.tick, a.key) < std::tie(b.tick, b.key); });
        // A note-off must never end the next note of the same key.
        for (std::size_t i = 0; i < notes.size(); ++i) {
            // The bound shrinks with the duration, so the loop ends at the first later note of the
            // same key. A note of 960 ticks at tick 0 with its key struck again at 480 is cut to
            // 480.
            for (std::size_t j = i + 1; j < notes.size() && notes[j].tick < notes[i].tick + notes[i].duration; ++j) {
                if (notes[j].key == notes[i].key) {
                    notes[i].duration = notes[j].tick - notes[i].tick;
                }
            }
        }
        // Notes of one key on the same tick were cut to length 0 above, all but the last in the
        // sorted list, so one remains.
        notes.erase(std::remove_if(notes.begin(), notes.end(), [](const ArrangedNote& n) { return n.duration <= 0; }),
                    notes.end());
        std::vector<std::tuple<int32_t, int, int, int>> events;
        for (const ArrangedNote& note : notes) {
            // The velocity is at least 1, because a note-on with velocity 0 means note-off.
            events.emplace_back(note.tick, 1, note.key, std::clamp(note.velocity, 1, 127));
            events.emplace_back(note.tick + std::max<int32_t>(note.duration, 1), 0, note.key, 0);
        }
        // Note-offs sort ahead of note-ons on the same tick, so a repeated key is released before
        // it is struck again.
        std::sort(events.begin(), events.end());
        int32_t now = 0;
        for (const auto& [tick, isOn, key, velocity] : events) {
            AppendVariableLength(body, static_cast<uint32_t>(tick - now));
            now = tick;
            body.push_back(static_cast<uint8_t>((isOn ? 0x90 : 0x80) | channel));
            body.push_back(static_cast<uint8_t>(std::clamp(key, 0, 127)));
            body.push_back(static_cast<uint8_t>(isOn ? velocity : 0x40));
        }
        // Pads the track to the common end tick. If a note ends later than that, the delta is 0
        // and the track ends with the note.
        AppendVariableLength(body, static_cast<uint32_t>(std::max<int32_t>(0, arrangement.endTick - now)));
        body.insert(body.end(), {0xFF, 0x2F, 0x00});
        AppendTrack(file, body);
    }
    return file;
}

} // namespace orbeat::songs
