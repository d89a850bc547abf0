#pragma once

#include "chart/ChartData.h"

#include <cstddef>
#include <stdexcept>
#include <string>

namespace orbeat {

// Thrown by ChartReader when a chart cannot be read. Nothing of the chart is kept.
class ChartReadError : public std::runtime_error {
public:
    // what() reads "<resourceName>: <reason> at byte <offset>".
    ChartReadError(ChartErrorKind kind, std::string reason, std::string resourceName, std::size_t offset);

    // The kind of fault.
    ChartErrorKind Kind() const { return kind; }
    // A short description without resource or offset, e.g. "chart ends inside a note event".
    const std::string& Reason() const { return reason; }
    // The resource path or file name the bytes came from.
    const std::string& ResourceName() const { return resourceName; }
    // Byte index (from 0) of the event or delta time being read when the fault was found.
    std::size_t Offset() const { return offset; }

private:
    ChartErrorKind kind;
    std::string reason;
    std::string resourceName;
    std::size_t offset;
};

} // namespace orbeat
