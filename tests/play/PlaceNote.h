#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// The note distance x for which x + sign × w equals d in float arithmetic (or, beyond, lies just past d, away
// from the note): a note whose window edge falls exactly at (or just past) the distance d.
inline float PlaceNote(float d, float w, float sign, bool beyond) {
    float x = d - sign * w;
    for (int i = 0; i < 64; ++i) {
        const float edge = sign > 0.0f ? x + w : x - w;
        if (!beyond && edge == d) return x;
        if (beyond && (sign > 0.0f ? d > edge : d < edge)) return x;
        const bool up = beyond ? sign < 0.0f : edge < d;
        x = std::nextafter(x, up ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity());
    }
    ADD_FAILURE() << "no note distance puts the edge at " << d;
    return x;
}
