#pragma once

namespace orbeat {

// The title's background "StartPrefabs/IntroBG", standing far behind the map where the camera looks at
// the first entry of a run: the lettering "ORBEAT" with the line "RHYTHM PLANET" on a ledge of rocks, planets
// that spin and planets that bounce to the map music, a floating island with five dancing monsters, and still
// clouds and stars around them.
class IntroTemplates {
public:
    static void Register();
    static constexpr const char* title = "ORBEAT";
    static constexpr const char* subtitle = "RHYTHM PLANET";
};

} // namespace orbeat
