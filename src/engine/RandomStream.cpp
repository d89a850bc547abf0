#include "engine/RandomStream.h"

namespace engine {

void RandomStream::InitState(uint32_t seed) {
    // Spread the seed over the four words (a linear congruential step, as is usual for xorshift seeding).
    s0 = seed;
    s1 = s0 * 1812433253u + 1u;
    s2 = s1 * 1812433253u + 1u;
    s3 = s2 * 1812433253u + 1u;
    if ((s0 | s1 | s2 | s3) == 0) s3 = 1;
}

uint32_t RandomStream::Next() {
    uint32_t t = s0 ^ (s0 << 11);
    s0 = s1;
    s1 = s2;
    s2 = s3;
    s3 = s3 ^ (s3 >> 19) ^ t ^ (t >> 8);
    return s3;
}

int RandomStream::Range(int min, int max) {
    if (max <= min) return min;
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(static_cast<int64_t>(min) + Next() % span);
}

float RandomStream::Range(float min, float max) {
    // 23 bits over [0, 1] inclusive of both ends.
    const float t = static_cast<float>(Next() & 0x7FFFFFu) / 8388607.0f;
    return t >= 1.0f ? max : min + (max - min) * t;
}

} // namespace engine
