#pragma once

#include <stdexcept>
#include <string>

namespace orbeat {

// Thrown by ChartConverter for a readable MIDI file that cannot be written as a chart.
class ChartConvertError : public std::runtime_error {
public:
    explicit ChartConvertError(const std::string& reason) : std::runtime_error(reason) {}
};

} // namespace orbeat
