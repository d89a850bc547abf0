#pragma once

#include <cstdint>
#include <cstdlib>

namespace playlook {

// The seed of the look tests' paths: ORBEAT_LOOK_SEED when it is set to a number, so that the checks can be
// tried on other paths than the usual one, else the test's usual seed.
inline uint32_t LookSeed(uint32_t usual) {
    const char* value = std::getenv("ORBEAT_LOOK_SEED");
    char* end = nullptr;
    const unsigned long seed = value && *value ? std::strtoul(value, &end, 10) : 0;
    return value && *value && end && *end == '\0' ? static_cast<uint32_t>(seed) : usual;
}

} // namespace playlook
