#include "MidiSong.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace orbeat::songs {

namespace {

class ByteCursor {
public:
    ByteCursor(std::span<const uint8_t> bytes, std::size_t position, std::size_t end, const std::string& name)
        : bytes(bytes), position(position), end(end), name(name) {}

    bool AtEnd() const { return position >= end; }
    std::size_t Position() const { return position; }

    uint8_t Byte() {
        if (position >= end) {
            Fail("unexpected end of data");
        }
        return bytes[position++];
    }
    uint8_t Peek() const {
        if (position >= end) {
            Fail("unexpected end of data");
        }
        return bytes[position];
    }
    uint32_t BigEndian(int count) {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            value = (value << 8) | Byte();
        }
        return value;
    }
    uint32_t VariableLength() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const uint8_t b = Byte();
            value = (value << 7) | (b & 0x7F);
            if ((b & 0x80) == 0) {
                return value;
            }
        }
        Fail("variable-length quantity longer than 4 bytes");
    }
    void Skip(uint32_t count) {
        if (count > end - position) {
            Fail("unexpected end of data");
        }
        position += count;
    }
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error(name + ": " + what + " at byte " + std::to_string(position));
    }

private:
    std::span<const uint8_t> bytes;
    std::size_t position;
    std::size_t end;
    const std::string& name;
};

} // namespace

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

int MidiSong::TrackIndex(const std::string& name) const {
    const auto found = std::find(trackNames.begin(), trackNames.end(), name);
    return found == trackNames.end() ? -1 : static_cast<int>(found - trackNames.begin());
}

MidiSong MidiSong::Parse(std::span<const uint8_t> bytes, const std::string& name) {
    MidiSong song;
    ByteCursor header(bytes, 0, bytes.size(), name);
    if (header.BigEndian(4) != 0x4D546864u) {
        header.Fail("missing MThd header");
    }
    const uint32_t headerLength = header.BigEndian(4);
    if (headerLength < 6) {
        header.Fail("header chunk too short");
    }
    song.format = static_cast<int>(header.BigEndian(2));
    const uint32_t trackCount = header.BigEndian(2);
    song.division = static_cast<int>(header.BigEndian(2));
    if (song.division <= 0 || song.division >= 0x8000) {
        header.Fail("only ticks-per-quarter divisions are supported");
    }
    header.Skip(headerLength - 6);
    std::size_t chunkStart = header.Position();

    for (uint32_t t = 0; t < trackCount; ++t) {
        ByteCursor chunk(bytes, chunkStart, bytes.size(), name);
        const uint32_t id = chunk.BigEndian(4);
        const uint32_t length = chunk.BigEndian(4);
        if (length > bytes.size() - chunk.Position()) {
            chunk.Fail("track chunk runs past the end of the file");
        }
        chunkStart = chunk.Position() + length;
        if (id != 0x4D54726Bu) {
            --t;
            continue;
        }
        song.trackNames.emplace_back();
        ByteCursor cursor(bytes, chunk.Position(), chunkStart, name);
        int64_t tick = 0;
        uint8_t running = 0;
        bool ended = false;
        while (!ended) {
            tick += cursor.VariableLength();
            if (tick > INT32_MAX) {
                cursor.Fail("tick count overflows");
            }
            uint8_t status = cursor.Peek();
            if (status < 0x80) {
                if (running == 0) {
                    cursor.Fail("running status without a status byte");
                }
                status = running;
            } else {
                cursor.Byte();
            }
            if (status == 0xFF) {
                const uint8_t type = cursor.Byte();
                const uint32_t size = cursor.VariableLength();
                const std::size_t dataStart = cursor.Position();
                cursor.Skip(size);
                const auto data = bytes.subspan(dataStart, size);
                if (type == 0x2F) {
                    ended = true;
                } else if (type == 0x51 && size == 3) {
                    const int32_t tempo = (data[0] << 16) | (data[1] << 8) | data[2];
                    if (tempo <= 0) {
                        cursor.Fail("tempo of zero");
                    }
                    song.tempos.emplace_back(static_cast<int32_t>(tick), tempo);
                } else if (type == 0x58 && size == 4) {
                    song.meters.emplace_back(static_cast<int32_t>(tick), data[0]);
                } else if (type == 0x03) {
                    song.trackNames.back().assign(data.begin(), data.end());
                }
            } else if (status == 0xF0 || status == 0xF7) {
                cursor.Skip(cursor.VariableLength());
            } else if (status >= 0xF0) {
                cursor.Fail("unsupported system message");
            } else {
                running = status;
                MidiEvent event;
                event.tick = static_cast<int32_t>(tick);
                event.track = static_cast<int>(song.trackNames.size()) - 1;
                event.status = status;
                event.data1 = cursor.Byte();
                const uint8_t kind = status & 0xF0;
                if (kind != 0xC0 && kind != 0xD0) {
                    event.data2 = cursor.Byte();
                }
                if (event.data1 > 0x7F || event.data2 > 0x7F) {
                    cursor.Fail("data byte above 127");
                }
                song.events.push_back(event);
            }
            if (!ended && cursor.AtEnd()) {
                cursor.Fail("track ends without an end-of-track event");
            }
        }
        song.endTick = std::max(song.endTick, static_cast<int32_t>(tick));
    }
    std::stable_sort(song.events.begin(), song.events.end(),
                     [](const MidiEvent& a, const MidiEvent& b) { return a.tick < b.tick; });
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
