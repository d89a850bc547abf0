#pragma once

#include <functional>
#include <string>

namespace engine {

class GameObject;

// A template of scene objects: a builder that creates a fresh object tree and wires its references. Held
// by value in components' fields (a stone set holds its stone templates, for example).
class Template {
public:
    using Builder = std::function<GameObject*()>;

    Template() = default;
    Template(std::string name, Builder builder) : name(std::move(name)), builder(std::move(builder)) {}

    const std::string& Name() const { return name; }
    bool IsSet() const { return static_cast<bool>(builder); }
    // Builds a fresh instance inside a build batch (creation steps run once it is wired), under parent
    // when given, keeping the template's local placement. Throws ResourceError when the template is empty.
    GameObject* Instantiate(GameObject* parent = nullptr) const;

private:
    std::string name;
    Builder builder;
};

} // namespace engine
