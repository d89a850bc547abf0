#pragma once

#include "engine/RandomStream.h"

#include <cstdint>
#include <functional>

namespace engine {

// One draw from the shared generator, as a test observer sees it.
struct RandomDraw {
    bool isInteger = false;
    double min = 0.0;
    double max = 0.0;
    double result = 0.0;
};

// The one shared random generator (a RandomStream). The engine seeds it afresh; tests and orbeat --seed may seed it.
class Random {
public:
    static void InitState(uint32_t seed) { shared.InitState(seed); }
    // An integer in [min, max): max is excluded; min when max <= min.
    static int Range(int min, int max);
    // A float in [min, max]: both ends may come out.
    static float Range(float min, float max);
    // A float in [0, 1].
    static float Value();
    // Called after every draw with what was drawn (tests record the order of draws); empty to stop.
    static void SetDrawObserver(std::function<void(const RandomDraw&)> observer);
    // A seed from the operating system's entropy.
    static uint32_t FreshSeed();

private:
    static inline RandomStream shared;
    static inline std::function<void(const RandomDraw&)> drawObserver;
};

} // namespace engine
