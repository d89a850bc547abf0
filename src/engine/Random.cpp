#include "engine/Random.h"

#include <random>

namespace engine {

void Random::InitState(uint32_t seed) {
    // Spread the seed over the four words (a linear congruential step, as is usual for xorshift seeding).
    s0 = seed;
    s1 = s0 * 1812433253u + 1u;
    s2 = s1 * 1812433253u + 1u;
    s3 = s2 * 1812433253u + 1u;
    if ((s0 | s1 | s2 | s3) == 0) s3 = 1;
}

uint32_t Random::Next() {
    uint32_t t = s0 ^ (s0 << 11);
    s0 = s1;
    s1 = s2;
    s2 = s3;
    s3 = s3 ^ (s3 >> 19) ^ t ^ (t >> 8);
    return s3;
}

float Random::NextUnit() {
    // 23 bits over [0, 1] inclusive of both ends.
    return static_cast<float>(Next() & 0x7FFFFFu) / 8388607.0f;
}

int Random::Range(int min, int max) {
    int result = min;
    if (max > min) {
        const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
        result = static_cast<int>(static_cast<int64_t>(min) + Next() % span);
    }
    if (drawObserver) drawObserver({true, double(min), double(max), double(result)});
    return result;
}

float Random::Range(float min, float max) {
    const float t = NextUnit();
    const float result = t >= 1.0f ? max : min + (max - min) * t;
    if (drawObserver) drawObserver({false, min, max, result});
    return result;
}

float Random::Value() { return Range(0.0f, 1.0f); }

void Random::SetDrawObserver(std::function<void(const RandomDraw&)> observer) { drawObserver = std::move(observer); }

uint32_t Random::FreshSeed() {
    std::random_device device;
    return device();
}

} // namespace engine
