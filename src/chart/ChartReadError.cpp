/*
 * Composes a chart error's message in the base class first, before the strings it uses are moved
 * into the members.
 */
#include "chart/ChartReadError.h"

#include <utility>

namespace orbeat {

ChartReadError::ChartReadError(ChartErrorKind kind, std::string reason, std::string resourceName, std::size_t offset)
    : std::runtime_error(resourceName + ": " + reason + " at byte " + std::to_string(offset)),
      kind(kind),
      reason(std::move(reason)),
      resourceName(std::move(resourceName)),
      offset(offset) {}

} // namespace orbeat
