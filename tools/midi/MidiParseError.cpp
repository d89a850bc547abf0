/*
 * Builds the what() text from reason and offset, keeping both separately too.
 */
#include "MidiParseError.h"

namespace orbeat {

MidiParseError::MidiParseError(const std::string& reason, std::size_t offset)
    : std::runtime_error(reason + " at byte " + std::to_string(offset)), reason(reason), offset(offset) {}

} // namespace orbeat
