#pragma once

#include "engine/KeyCode.h"

#include <cstddef>
#include <string>
#include <vector>

namespace orbeat {

// The clock a scripted press waits for.
enum class PressClock {
    Song,  // the song's position in seconds, as its player reports it (play and latency scenes)
    Scene, // real (unscaled) seconds since the first frame of the scene that runs
};

// A key pressed when its clock reaches a time.
struct ScriptedPress {
    double seconds = 0.0;
    PressClock clock = PressClock::Song;
    engine::KeyCode key = engine::KeyCode::None;
    // Held down this many seconds of its clock, repeating as a keyboard does; 0: pressed and let go.
    double holdSeconds = 0.0;
};

// The presses of one load of a scene.
struct ScriptBlock {
    std::string sceneName;
    std::vector<ScriptedPress> presses;
    // The scene object whose audio player the song clock follows; empty in a scene without a song.
    std::string songPlayerName{};
};

// Reads an inputs file, a script of key presses that can drive a whole session. One press per line,
// "<time> <key>" (key names as engine::KeyCodeFromName knows them: space, return, up, a, ...); "#" starts
// a comment, blank lines are skipped. A line "scene <name>" (WorldMapScene, PlayScene, LatencyScene or
// EndingScene) starts the block of the next load of that scene; the lines before the first one are a block
// of the scene the run starts in. In the scenes with a song (PlayScene, LatencyScene) a time is the song's
// position; in the other scenes it is real seconds since the scene's first frame, and "real <time> <key>"
// counts those in the scenes with a song too. A time
// "+S" is S seconds after the press before it in the block, on that press's clock (for a block's first
// press: S on the block's clock). "<time> <key> hold <S>" holds the key down for S seconds of the press's
// clock, repeating it as a keyboard does (one press all the same).
class InputsFile {
public:
    // The largest inputs file read: 16 MiB, some half a million presses.
    static constexpr std::size_t maxFileBytes = std::size_t{16} << 20;

    // The blocks of text for a run that starts in scene firstScene, or an empty list and error naming the
    // line that is wrong. A block of the first scene without presses is left out.
    static std::vector<ScriptBlock> Parse(const std::string& text, const std::string& firstScene, std::string& error);
    // The scene object that carries the song's audio player in scene sceneName; empty for a scene without a
    // song clock.
    static std::string SongPlayerName(const std::string& sceneName);
};

} // namespace orbeat
