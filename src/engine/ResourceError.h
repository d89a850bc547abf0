#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A resource that is missing or cannot be read; the message names the resource path.
class ResourceError : public std::runtime_error {
public:
    ResourceError(const std::string& path, const std::string& reason)
        : std::runtime_error("resource \"" + path + "\": " + reason), resourcePath(path) {}
    const std::string& Path() const { return resourcePath; }

private:
    std::string resourcePath;
};

// A scene name that no builder is registered under.
class SceneNotFound : public ResourceError {
public:
    explicit SceneNotFound(const std::string& name) : ResourceError(name, "no scene of this name") {}
};

} // namespace engine
