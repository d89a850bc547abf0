#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace orbeat::songs {

// The strict form of the chart layout the game's reader relies on: a format-0 file at 960 ticks per
// quarter note whose single track holds an optional time signature, exactly one tempo event, then
// only note events (the first with status byte 0x9n, the rest in running status) and the end of track
// as the last event of the chunk.
class ChartLayout {
public:
    // An empty text when the bytes follow the layout, else what breaks it and where.
    static std::string Problem(std::span<const uint8_t> bytes);
};

} // namespace orbeat::songs
