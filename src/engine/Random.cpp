/*
 * Draws from the one shared stream, then reports the bounds and result to the observer if one is
 * set.
 */
#include "engine/Random.h"

#include <random>

namespace engine {

int Random::Range(int min, int max) {
    const int result = shared.Range(min, max);
    if (drawObserver) drawObserver({true, double(min), double(max), double(result)});
    return result;
}

float Random::Range(float min, float max) {
    const float result = shared.Range(min, max);
    if (drawObserver) drawObserver({false, min, max, result});
    return result;
}

// Goes through the float Range, so the observer sees this draw too.
float Random::Value() { return Range(0.0f, 1.0f); }

void Random::SetDrawObserver(std::function<void(const RandomDraw&)> observer) { drawObserver = std::move(observer); }

uint32_t Random::FreshSeed() {
    std::random_device device;
    return device();
}

} // namespace engine
