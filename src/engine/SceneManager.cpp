/*
 * Keeps scene builders by name and records load requests on the current engine rather than
 * building a scene inside the call.
 */
#include "engine/SceneManager.h"

#include "engine/Engine.h"
#include "engine/ResourceError.h"

#include <map>

namespace engine {

namespace {
std::map<std::string, SceneManager::Builder>& Registry() {
    static std::map<std::string, SceneManager::Builder> registry;
    return registry;
}
} // namespace

void SceneManager::Register(const std::string& name, Builder builder) { Registry()[name] = std::move(builder); }

bool SceneManager::IsRegistered(const std::string& name) { return Registry().count(name) > 0; }

void SceneManager::LoadScene(const std::string& name) {
    // Called only for its throw, so an unknown name leaves an earlier request untouched.
    BuilderOf(name);
    Engine& engine = Engine::Current();
    // There is one slot for the request, so of two loads made before it is taken up, the later
    // name wins.
    engine.requestedScene = name;
    engine.sceneRequested = true;
}

const std::string& SceneManager::ActiveSceneName() { return Engine::Current().ActiveSceneName(); }

int64_t SceneManager::LoadCount() { return Engine::Current().SceneLoadCount(); }

const SceneManager::Builder& SceneManager::BuilderOf(const std::string& name) {
    auto it = Registry().find(name);
    if (it == Registry().end()) throw SceneNotFound(name);
    return it->second;
}

} // namespace engine
