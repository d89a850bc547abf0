#include "engine/Engine.h"

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

namespace engine {

Engine::Engine(Backend& backend) : backend(backend) {
    if (current) throw std::logic_error("an engine is already running");
    current = this;
    Application::ResetQuit();
    Time::Reset();
    Input::Reset();
    Random::InitState(Random::FreshSeed());
}

Engine::~Engine() {
    std::vector<GameObject*> roots;
    for (const auto& object : objects)
        if (!object->Parent()) roots.push_back(object.get());
    DestroyNow(roots, {});
    objects.clear();
    for (auto* list : PhaseLists()) list->clear();
    Time::Reset();
    Input::Reset();
    current = nullptr;
}

Engine& Engine::Current() {
    if (!current) throw std::logic_error("no engine is running");
    return *current;
}

void Engine::RunFrame() {
    for (FramePhase phase : FrameOrder) RunPhase(phase);
}

int64_t Engine::Run(int64_t maxFrames) {
    int64_t frames = 0;
    while ((maxFrames < 0 || frames < maxFrames) && !backend.QuitRequested() && !Application::IsQuitting()) {
        RunFrame();
        ++frames;
    }
    return frames;
}

void Engine::RunPhase(FramePhase phase) {
    switch (phase) {
    case FramePhase::Input: {
        frameRealDelta = backend.BeginFrame();
        InputFrame frame;
        backend.GatherInput(frame);
        Input::SetFrame(std::move(frame));
        break;
    }
    case FramePhase::Time:
        Time::BeginFrame(frameRealDelta);
        break;
    case FramePhase::FixedSteps:
        RunFixedSteps();
        break;
    case FramePhase::FirstFrameSteps:
        // Components that start here may add others; those start in this frame too.
        for (size_t i = 0; i < unstarted.size(); ++i) {
            Component* c = unstarted[i];
            if (c && c->awoken && !c->started && c->IsSteppable()) {
                c->started = true;
                unstarted[i] = nullptr;
                c->Start();
            }
        }
        break;
    case FramePhase::FrameSteps:
        RunSteps(steppers, &Component::Update, &Component::hasNoUpdate);
        break;
    case FramePhase::Routines:
        for (size_t i = 0, n = components.size(); i < n; ++i) {
            Component* c = components[i];
            if (c && !c->routines.empty()) c->ResumeRoutines();
        }
        break;
    case FramePhase::LateSteps:
        RunSteps(lateSteppers, &Component::LateUpdate, &Component::hasNoLateUpdate);
        break;
    case FramePhase::Draw:
        backend.Draw(*this);
        break;
    case FramePhase::EndOfFrame:
        RunEndOfFrame();
        break;
    }
}

void Engine::RunFixedSteps() {
    while (Time::fixedTime + Time::fixedDeltaTime <= Time::time) {
        Time::fixedTime += Time::fixedDeltaTime;
        Time::inFixedStep = true;
        RunSteps(fixedSteppers, &Component::FixedUpdate, &Component::hasNoFixedUpdate);
        Time::inFixedStep = false;
    }
}

void Engine::RunSteps(std::vector<Component*>& list, void (Component::*step)(), bool Component::*hasNoStep) {
    // Components added by these steps take theirs from the next frame on.
    for (size_t i = 0, n = list.size(); i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->started || !c->IsSteppable()) continue;
        (c->*step)();
        // The slot still holds c unless c went in the step; a class without the step leaves the list.
        if (list[i] == c && c->*hasNoStep) list[i] = nullptr;
    }
}

std::array<std::vector<Component*>*, 5> Engine::PhaseLists() {
    return {&components, &unstarted, &fixedSteppers, &steppers, &lateSteppers};
}

void Engine::RunEndOfFrame() {
    // Destruction steps may destroy more; keep going until nothing is left to destroy.
    while (!destroyQueue.empty() || !componentDestroyQueue.empty()) {
        std::vector<GameObject*> roots = std::move(destroyQueue);
        std::vector<Component*> lone = std::move(componentDestroyQueue);
        destroyQueue.clear();
        componentDestroyQueue.clear();
        DestroyNow(std::move(roots), std::move(lone));
    }
    if (sceneRequested) {
        sceneRequested = false;
        ReplaceScene(requestedScene);
    }
    for (Component* c : components)
        if (c && !c->routines.empty()) c->ReleaseFinishedRoutines();
    for (auto* list : PhaseLists()) std::erase(*list, nullptr);
}

void Engine::LoadSceneImmediately(const std::string& name) {
    SceneManager::BuilderOf(name);
    ReplaceScene(name);
    for (auto* list : PhaseLists()) std::erase(*list, nullptr);
}

void Engine::ReplaceScene(const std::string& name) {
    const SceneManager::Builder builder = SceneManager::BuilderOf(name);
    std::vector<GameObject*> roots;
    for (const auto& object : objects)
        if (!object->Parent() && !object->keptAcrossLoads) roots.push_back(object.get());
    DestroyNow(roots, {});
    activeScene = name;
    ++sceneLoadCount;
    BuildBatch batch;
    builder();
}

std::vector<GameObject*> Engine::Objects() const {
    std::vector<GameObject*> result;
    result.reserve(objects.size());
    for (const auto& object : objects) result.push_back(object.get());
    return result;
}

GameObject* Engine::Find(const std::string& name) const {
    for (const auto& object : objects)
        if (!object->destroyRequested && object->name == name && object->ActiveInHierarchy()) return object.get();
    return nullptr;
}

void Engine::RegisterObject(std::unique_ptr<GameObject> object) { objects.push_back(std::move(object)); }

void Engine::RegisterComponent(Component* component) {
    for (auto* list : PhaseLists()) list->push_back(component);
    if (buildDepth > 0) {
        component->pendingBuild = true;
        pendingBuild.push_back(component);
    }
}

void Engine::RequestDestroy(GameObject* object) {
    if (object->destroyRequested) return;
    destroyQueue.push_back(object);
    // The whole subtree takes no more steps from now on.
    for (const GameObject* node : object->HierarchyDepthFirst(true)) const_cast<GameObject*>(node)->destroyRequested = true;
}

void Engine::RequestDestroy(Component* component) {
    if (component->destroyRequested) return;
    component->destroyRequested = true;
    componentDestroyQueue.push_back(component);
}

void Engine::DestroyNow(std::vector<GameObject*> roots, std::vector<Component*> loneComponents) {
    // Everything that goes: the roots and all their descendants, parents first.
    std::vector<GameObject*> doomed;
    std::unordered_set<const GameObject*> seen;
    for (GameObject* root : roots) {
        for (const GameObject* object : root->HierarchyDepthFirst(true)) {
            if (seen.insert(object).second) doomed.push_back(const_cast<GameObject*>(object));
        }
    }
    std::vector<Component*> doomedComponents;
    for (GameObject* object : doomed)
        for (const auto& c : object->components) doomedComponents.push_back(c.get());
    for (Component* c : loneComponents)
        if (!seen.count(c->owner)) doomedComponents.push_back(c);

    for (Component* c : doomedComponents) {
        c->destroyRequested = true;
        c->StopAllRoutines();
        if (c->enableNotified) {
            c->enableNotified = false;
            c->OnDisable();
        }
    }
    for (Component* c : doomedComponents)
        if (c->awoken) c->OnDestroy();

    const std::unordered_set<Component*> gone(doomedComponents.begin(), doomedComponents.end());
    for (auto* list : PhaseLists())
        for (Component*& c : *list)
            if (c && gone.count(c)) c = nullptr;
    std::erase_if(pendingBuild, [&gone](Component* c) { return gone.count(c) > 0; });
    // Lone components leave their objects; whole objects leave the scene.
    for (Component* c : loneComponents) {
        if (seen.count(c->owner)) continue;
        auto& list = c->owner->components;
        std::erase_if(list, [c](const std::unique_ptr<Component>& owned) { return owned.get() == c; });
    }
    for (GameObject* object : doomed) {
        object->MarkDead();
        if (Input::SelectedElement() == object) Input::SetSelectedElement(nullptr);
    }
    // Many roots under one parent (a path's note actors) leave its children in one pass.
    std::vector<Transform*> rootTransforms;
    for (GameObject* root : roots)
        if (root->transform) rootTransforms.push_back(root->transform);
    Transform::DetachFromParents(rootTransforms);
    std::erase_if(objects, [&seen](const std::unique_ptr<GameObject>& o) { return seen.count(o.get()) > 0; });
}

Engine::BuildBatch::BuildBatch() { ++Engine::Current().buildDepth; }

Engine::BuildBatch::~BuildBatch() { Engine::Current().CloseBuildBatch(); }

void Engine::CloseBuildBatch() {
    if (--buildDepth > 0) return;
    // Creation steps may open new batches and add components; run until none is pending.
    while (!pendingBuild.empty()) {
        std::vector<Component*> batch = std::move(pendingBuild);
        pendingBuild.clear();
        RunCreationSteps(batch);
    }
}

void Engine::CompleteBuild(GameObject* root) {
    if (!root) return;
    std::unordered_set<const GameObject*> tree;
    for (const GameObject* node : root->HierarchyDepthFirst(true)) tree.insert(node);
    std::vector<Component*> ready;
    std::erase_if(pendingBuild, [&](Component* c) {
        if (!tree.count(c->owner)) return false;
        ready.push_back(c);
        return true;
    });
    RunCreationSteps(ready);
}

void Engine::RunCreationSteps(const std::vector<Component*>& built) {
    for (Component* c : built) c->pendingBuild = false;
    for (Component* c : built) {
        if (c->destroyRequested || !c->owner->ActiveInHierarchy()) continue;
        if (!c->awoken) {
            c->awoken = true;
            c->Awake();
        }
        if (c->enabled && !c->enableNotified && !c->destroyRequested && !c->owner->destroyRequested &&
            c->owner->ActiveInHierarchy()) {
            c->enableNotified = true;
            c->OnEnable();
        }
    }
}

} // namespace engine
