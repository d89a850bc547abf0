#pragma once

namespace orbeat {

// The latency test scene "LatencyScene": the metronome song on the music clock, a random tutorial sky
// with its light, the character's and the camera's rigs over the first stone of a row leading away from
// the camera, the sweep box with its moving line in front of the camera, the two value labels with their
// captions, the guide and the hint texts, and the test's manager with the templates of the row's stones,
// the stop lines and the finish line.
class LatencySceneBuilder {
public:
    static constexpr const char* sceneName = "LatencyScene";
    // Name of the scene object that carries the song's audio player (scripted presses follow it).
    static constexpr const char* musicObjectName = "Music";
    // The metronome song: a click on every beat at 92 beats per minute from its start.
    static constexpr const char* songPath = "Music/LatencyTest";
    // The camera's tilt down over the row, degrees.
    static constexpr float cameraTilt = 45.0f;
    // The stone set the row is made of.
    static constexpr int stoneSet = 1;
    static void Register();
};

} // namespace orbeat
