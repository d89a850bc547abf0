#pragma once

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

private:
    friend class Engine;
    static const Builder& BuilderOf(const std::string& name);
};

} // namespace engine
