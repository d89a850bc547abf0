/*
 * Turns the tracks MidiFile has split out into one list of channel events in tick order, each with
 * its time in seconds. Tempos, meters, track names and the end tick are gathered in the same walk
 * over the tracks. Times are filled in last, because they need the complete, sorted tempo map.
 */
#include "MidiSong.h"

#include "MidiFile.h"
#include "MidiParseError.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace orbeat::songs {

// Adds up the stretches between tempo changes, so the tempos must be sorted by tick. With 960
// ticks per beat, 500000 µs at the start and 250000 from tick 960, tick 1920 lies at 0.5 + 0.25 =
// 0.75 s. A tempo on the asked tick itself does not count yet.
double MidiSong::SecondsAt(int32_t tick) const {
    double seconds = 0;
    int32_t fromTick = 0;
    double microsPerBeat = 500000;
    for (const auto& [tempoTick, tempo] : tempos) {
        if (tempoTick >= tick) {
            break;
        }
        seconds += (tempoTick - fromTick) * microsPerBeat / division * 1e-6;
        fromTick = tempoTick;
        microsPerBeat = tempo;
    }
    return seconds + (tick - fromTick) * microsPerBeat / division * 1e-6;
}

// When several tracks share the name, the first one is returned.
int MidiSong::TrackIndex(const std::string& name) const {
    const auto found = std::find(trackNames.begin(), trackNames.end(), name);
    return found == trackNames.end() ? -1 : static_cast<int>(found - trackNames.begin());
}

MidiSong MidiSong::Parse(std::span<const uint8_t> bytes, const std::string& name) {
    MidiFile file;
    try {
        file = MidiFile::Parse(bytes);
    } catch (const MidiParseError& error) {
        throw std::runtime_error(name + ": " + error.Reason() + " at byte " + std::to_string(error.Offset()));
    }
    auto fail = [&name](const std::string& what, std::size_t offset) {
        throw std::runtime_error(name + ": " + what + " at byte " + std::to_string(offset));
    };
    if (file.IsSmpteDivision()) {
        // The division field starts at byte 12 of the file, after the chunk tag, its length, the
        // format and the track count.
        fail("only ticks-per-quarter divisions are supported", 12);
    }
    MidiSong song;
    song.format = file.Format();
    song.division = file.Division();
    for (std::size_t t = 0; t < file.Tracks().size(); ++t) {
        const MidiTrack& track = file.Tracks()[t];
        if (!track.hasEndOfTrack) {
            fail("track ends without an end-of-track event", track.chunkEnd);
        }
        // Added before any event is read, so the names stay in step with the track indices even
        // for a track without one.
        song.trackNames.emplace_back();
        for (const orbeat::MidiEvent& event : track.events) {
            // Checked before the cast below, which would otherwise change the value.
            if (event.tick > INT32_MAX) {
                fail("tick count overflows", event.deltaOffset);
            }
            const auto tick = static_cast<int32_t>(event.tick);
            if (event.kind == MidiEventKind::Meta) {
                if (event.metaType == 0x51) {
                    // Three bytes, highest first: 07 A1 20 gives 500000.
                    song.tempos.emplace_back(tick, static_cast<int32_t>((event.data[0] << 16) | (event.data[1] << 8) | event.data[2]));
                } else if (event.metaType == 0x58) {
                    song.meters.emplace_back(tick, event.data[0]);
                } else if (event.metaType == 0x03) {
                    song.trackNames.back().assign(event.data.begin(), event.data.end());
                } else if (event.metaType == 0x2F) {
                    song.endTick = std::max(song.endTick, tick);
                }
            } else if (event.kind == MidiEventKind::Channel) {
                MidiEvent channelEvent;
                channelEvent.tick = tick;
                channelEvent.track = static_cast<int>(t);
                channelEvent.status = event.status;
                channelEvent.data1 = event.data[0];
                // Program changes and channel pressure carry a single data byte, so the second
                // stays 0.
                channelEvent.data2 = event.data.size() > 1 ? event.data[1] : 0;
                song.events.push_back(channelEvent);
            }
        }
    }
    // Events were collected track by track. A stable sort merges them while events on one tick
    // keep their track and file order.
    std::stable_sort(song.events.begin(), song.events.end(),
                     [](const MidiEvent& a, const MidiEvent& b) { return a.tick < b.tick; });
    // Tempos may come from several tracks, and SecondsAt stops at the first one that is not before
    // its tick.
    std::stable_sort(song.tempos.begin(), song.tempos.end());
    for (MidiEvent& event : song.events) {
        event.seconds = song.SecondsAt(event.tick);
    }
    song.endSeconds = song.SecondsAt(song.endTick);
    return song;
}

MidiSong MidiSong::Load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error(path + ": cannot open");
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return Parse(bytes, path);
}

} // namespace orbeat::songs
