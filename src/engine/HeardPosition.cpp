/*
 * Models the heard position as a line through base at baseTime with slope pitch; reports shift
 * that line, and At limits it by the mixer's position and the last answer.
 */
#include "engine/HeardPosition.h"

#include <algorithm>

namespace engine {

void HeardPosition::Restart(double position, double at, double newPitch) {
    base = std::max(position, 0.0);
    baseTime = at;
    pitch = std::max(newPitch, 0.0);
    mixed = base;
    lastAnswer = base;
    reported = false;
}

void HeardPosition::SetPitch(double newPitch, double at) {
    // Evaluated with the old pitch first, so the position does not jump when the slope changes.
    base = Line(at);
    baseTime = at;
    pitch = std::max(newPitch, 0.0);
}

void HeardPosition::Report(double position, double at, double latency) {
    if (reported && position < mixed) Restart(position, at, pitch);
    const double heard = position - latency * pitch;
    const double ahead = heard - Line(at);
    // A report 0.01 behind moves the line back by 0.01 × 0.02 = 0.0002.
    base = Line(at) + (!reported || ahead > 0.0 || ahead < -jumpDistance ? ahead : ahead * followRate);
    baseTime = at;
    mixed = position;
    reported = true;
}

double HeardPosition::At(double t) {
    lastAnswer = std::max({std::min(Line(t), mixed), lastAnswer, 0.0});
    return lastAnswer;
}

} // namespace engine
