#pragma once

#include <cstdint>

namespace engine {

// A xorshift128 generator of its own. `Random` is the one shared stream; a component whose draws only decorate
// (confetti) keeps its own stream, so that it never moves what the shared stream gives the game's content.
class RandomStream {
public:
    RandomStream() = default;
    explicit RandomStream(uint32_t seed) { InitState(seed); }

    void InitState(uint32_t seed);
    // An integer in [min, max): max is excluded; min when max <= min.
    int Range(int min, int max);
    // A float in [min, max]: both ends may come out.
    float Range(float min, float max);

private:
    uint32_t Next();

    uint32_t s0 = 1, s1 = 2, s2 = 3, s3 = 4;
};

} // namespace engine
