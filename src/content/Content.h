#pragma once

namespace orbeat {

// Everything a scene editor would hold: registers the game's templates and scenes with the engine.
// Call once before the first scene loads (main does; tests that build game objects do).
class Content {
public:
    static void RegisterAll();
};

} // namespace orbeat
