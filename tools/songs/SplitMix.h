#pragma once

#include <cstdint>

namespace orbeat::songs {

// A small seeded random generator whose sequence is the same on every compiler and platform, so the
// charts and arrangements come out byte for byte the same wherever the generator runs.
class SplitMix {
public:
    explicit SplitMix(uint64_t seed);

    // The next 64 random bits.
    uint64_t Next();
    // An integer in [0, n); 0 when n <= 0.
    int Below(int n);
    // A number in [0, 1).
    double Unit();

    // A stable 64-bit hash of a text (FNV-1a), used to derive each song's seed from its name.
    static uint64_t Hash(const char* text);

private:
    uint64_t state;
};

} // namespace orbeat::songs
