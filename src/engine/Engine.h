#pragma once

#include "engine/Backend.h"
#include "engine/FramePhase.h"
#include "engine/GameObject.h"
#include "engine/ScratchVectors.h"
#include "engine/StepList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <array>
#include <vector>

namespace engine {

// The running game: owns every game object, runs the frame loop over a backend, applies deferred
// destruction and scene loads. One exists at a time; components reach it through Current().
class Engine {
public:
    explicit Engine(Backend& backend);
    // Destroys every object (their destruction steps run) and resets the engine's clocks and input.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine; throws std::logic_error when there is none.
    static Engine& Current();
    static bool Exists() { return current != nullptr; }

    // Runs one frame: every phase of FrameOrder.
    void RunFrame();
    // Runs frames until the application quits, the backend asks to close, or maxFrames frames have run
    // (negative: no limit). Returns the number of frames run.
    int64_t Run(int64_t maxFrames = -1);

    Backend& GetBackend() { return backend; }
    AudioDevice& Audio() { return backend.Audio(); }

    // Replaces the current scene now, outside the frame loop (start-up and tests).
    void LoadSceneImmediately(const std::string& name);
    const std::string& ActiveSceneName() const { return activeScene; }
    // Scene loads since this engine started (SceneManager::LoadCount).
    int64_t SceneLoadCount() const { return sceneLoadCount; }

    // Every live object in creation order.
    std::vector<GameObject*> Objects() const;
    // First active object with this name, or nullptr.
    GameObject* Find(const std::string& name) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> result;
        for (const auto& object : objects) {
            if (object->IsDestroyRequested() || (!includeInactive && !object->ActiveInHierarchy())) continue;
            for (const auto& c : object->Components())
                if (auto* t = dynamic_cast<T*>(c.get())) result.push_back(t);
        }
        return result;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    // While a build batch is open, creation and enable steps of new components wait until the outermost
    // batch closes, so that a template or scene builder can wire its references first.
    class BuildBatch {
    public:
        BuildBatch();
        ~BuildBatch();
        BuildBatch(const BuildBatch&) = delete;
        BuildBatch& operator=(const BuildBatch&) = delete;
    };

    // Runs now the creation and enable steps that wait for the open build batch, for root and its
    // descendants only: a service made on first use inside a builder is ready when its maker returns.
    void CompleteBuild(GameObject* root);

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;
    friend void Destroy(GameObject*);
    friend void Destroy(Component*);

    void RunPhase(FramePhase phase);
    void RunFixedSteps();
    // Runs step on every started, steppable component of list, in order; those that are no longer
    // steppable, whose class has no such step, or that paused it (when the step can be paused) leave it.
    void RunSteps(StepList& list, void (Component::*step)(), bool Component::*hasNoStep, bool Component::*paused);
    // Every list of components the phases walk.
    std::array<StepList*, 5> PhaseLists();
    // Puts c back into the lists of the steps it may need, once it may have become steppable (activated,
    // enabled, taking fixed steps again).
    void Enlist(Component* c);
    void RunEndOfFrame();
    void RegisterObject(std::unique_ptr<GameObject> object);
    void RegisterComponent(Component* component);
    void RequestDestroy(GameObject* object);
    void RequestDestroy(Component* component);
    // Destroys the given objects and their descendants now: disable and destruction steps, then removal.
    void DestroyNow(std::vector<GameObject*> roots, std::vector<Component*> loneComponents);
    std::vector<GameObject*> walkStack; // scratch of the walks over a subtree that goes
    ScratchVectors<GameObject*> objectScratch;   // the activation walks' and destruction's lists
    ScratchVectors<Component*> componentScratch; // build batches that close, components that go
    void ReplaceScene(const std::string& name);
    void CloseBuildBatch();
    // Creation steps (first time) and enable steps of components whose build batch has closed.
    static void RunCreationSteps(const std::vector<Component*>& built);

    static inline Engine* current = nullptr;

    Backend& backend;
    float frameRealDelta = 0.0f;
    std::vector<std::unique_ptr<GameObject>> objects;
    // The components each phase walks, in registration order: every steppable component that has not
    // started, or that has a fixed, frame or late step (and takes it now), and every component
    // with routines. A component joins when it is registered or becomes steppable (activation, enabling)
    // and leaves when a walk finds it not steppable, started or without the step, or when it goes; one
    // whose class is known to lack a step never joins that step's list (none at all for a class without
    // steps).
    StepList unstarted{1};
    StepList fixedSteppers{2};
    StepList steppers{4};
    StepList lateSteppers{8};
    StepList routineOwners{16};
    std::vector<GameObject*> destroyQueue;
    std::vector<Component*> componentDestroyQueue;
    std::vector<Component*> pendingBuild;
    int buildDepth = 0;
    std::string activeScene;
    int64_t sceneLoadCount = 0;
    std::string requestedScene;
    bool sceneRequested = false;
};

} // namespace engine
