#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// Scenes by name. A scene is built by code registered under its name; loading one replaces every object
// that is not kept across loads.
class SceneManager {
public:
    using Builder = std::function<void()>;

    // Registers (or replaces) the builder of scene name.
    static void Register(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);
    // Asks for scene name to replace the current scene at the end of this frame. An unknown name throws
    // SceneNotFound at once and changes nothing.
    static void LoadScene(const std::string& name);
    // Name of the scene that is loaded now.
    static const std::string& ActiveSceneName();
    // Number of scene loads since the engine started, at start-up and at the end of frames alike; a load of
    // the scene that is already loaded counts too.
    static int64_t LoadCount();

private:
    friend class Engine;
    static const Builder& BuilderOf(const std::string& name);
};

} // namespace engine
