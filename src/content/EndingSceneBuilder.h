#pragma once

namespace orbeat {

// The ending scene "EndingScene": the show's manager, the music clock with the ending song on its audio
// player, the four characters in a row on a round stage, the monster group high above the riser behind
// them, the camera with its two framings, the hall under a night sky with its lights and spotlight beams,
// and a canvas with the thank-you texts and the back button.
class EndingSceneBuilder {
public:
    static constexpr const char* sceneName = "EndingScene";
    // Name of the scene object that carries the song's audio player.
    static constexpr const char* musicObjectName = "EndingMusic";
    // The song on the music clock's audio player: 97 beats per minute, its first beat at its start.
    static constexpr const char* songPath = "Music/Ending";
    // The keys the texts are built with (index 2 is set to "ED_Thank" by the show).
    static constexpr const char* textKeys[4] = {"ED_Green0", "ED_Green1", "ED_Thank", "ED_TheEnd"};
    static void Register();
};

} // namespace orbeat
