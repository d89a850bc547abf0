#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace orbeat {

// Thrown by MidiFile::Parse for bytes that are not a readable Standard MIDI File.
class MidiParseError : public std::runtime_error {
public:
    MidiParseError(const std::string& reason, std::size_t offset);

    // Byte index (from 0) where the fault was found.
    std::size_t Offset() const { return offset; }
    // The description without the offset.
    const std::string& Reason() const { return reason; }

private:
    std::string reason;
    std::size_t offset;
};

} // namespace orbeat
