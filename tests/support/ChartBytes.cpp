/*
 * Turns absolute note ticks into the gaps between them and has MidiWriter encode the result as
 * chart bytes.
 */
#include "ChartBytes.h"

#include "MidiWriter.h"

namespace support {

uint8_t ChartBytes::KeyFor(orbeat::NoteEvent marks) {
    switch (marks) {
    case orbeat::NoteEvent::ForcedCorner: return 64;
    case orbeat::NoteEvent::ForcedElevUp: return 25;
    case orbeat::NoteEvent::None: return 60;
    }
    // Any mark without a case above ends here.
    return 28;
}

std::vector<uint8_t> ChartBytes::Of(const std::vector<orbeat::NoteInfo>& notes) {
    std::vector<orbeat::ChartEvent> events;
    int32_t tick = 0;
    for (const orbeat::NoteInfo& note : notes) {
        // Ticks must not descend: a negative gap would wrap to a huge unsigned value. Ticks 960
        // and 1440 give gaps 960 and 480.
        events.push_back({static_cast<uint32_t>(note.ticks - tick), KeyFor(note.noteEvent), 100});
        tick = note.ticks;
    }
    return orbeat::MidiWriter::Chart(events);
}

std::vector<uint8_t> ChartBytes::AtTicks(const std::vector<int>& ticks, int numerator) {
    std::vector<orbeat::ChartEvent> events;
    int tick = 0;
    for (int at : ticks) {
        events.push_back({static_cast<uint32_t>(at - tick), 60, 100});
        tick = at;
    }
    orbeat::MidiTimeSignature meter;
    meter.numerator = static_cast<uint8_t>(numerator);
    return orbeat::MidiWriter::Chart(events, 500000, meter);
}

} // namespace support
