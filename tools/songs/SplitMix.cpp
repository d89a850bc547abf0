/*
 * Steps a 64-bit counter and scrambles it into each value; Below and Unit draw through Next, so
 * results depend on the seed and the order of calls.
 */
#include "SplitMix.h"

namespace orbeat::songs {

SplitMix::SplitMix(uint64_t seed) : state(seed) {}

uint64_t SplitMix::Next() {
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int SplitMix::Below(int n) {
    // Returns without drawing, so the sequence does not advance.
    if (n <= 0) {
        return 0;
    }
    return static_cast<int>(Next() % static_cast<uint64_t>(n));
}

double SplitMix::Unit() {
    // Keeps the top 53 bits, which a double holds exactly, and divides by 2^53, so the result
    // stays below 1.
    return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}

uint64_t SplitMix::Hash(const char* text) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (const char* c = text; *c != '\0'; ++c) {
        // The cast gives bytes above 127 the same hash whether char is signed or not.
        h ^= static_cast<unsigned char>(*c);
        h *= 0x100000001B3ull;
    }
    return h;
}

} // namespace orbeat::songs
