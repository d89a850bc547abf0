#include "engine/Engine.h"

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <algorithm>
#include <memory>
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
    for (auto* list : PhaseLists()) list->Clear();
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
        unstarted.Walk(StepList::Reach::Everything, [](Component* c) {
            if (c->started || !c->IsSteppable()) return false;
            // Attached in a build batch still open: it starts once its creation step has run.
            if (!c->awoken) return true;
            c->started = true;
            c->Start();
            return false;
        });
        break;
    case FramePhase::FrameSteps:
        RunSteps(steppers, &Component::Update, &Component::hasNoUpdate, &Component::frameStepsPaused);
        break;
    case FramePhase::Routines:
        routineOwners.Walk(StepList::Reach::RegisteredBefore, [](Component* c) {
            c->ResumeRoutines();
            return true;
        });
        break;
    case FramePhase::LateSteps:
        RunSteps(lateSteppers, &Component::LateUpdate, &Component::hasNoLateUpdate, nullptr);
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
        RunSteps(fixedSteppers, &Component::FixedUpdate, &Component::hasNoFixedUpdate, &Component::fixedStepsPaused);
        Time::inFixedStep = false;
    }
}

void Engine::RunSteps(StepList& list, void (Component::*step)(), bool Component::*hasNoStep, bool Component::*paused) {
    // Components added by these steps take theirs from the next frame on.
    list.Walk(StepList::Reach::RegisteredBefore, [&](Component* c) {
        if (!c->IsSteppable() || (paused && c->*paused)) return false;
        if (!c->started) return true;
        (c->*step)();
        // A class without the step leaves the list for good; one that paused its steps until it takes
        // them again.
        return !(c->*hasNoStep) && !(paused && c->*paused);
    });
}

std::array<StepList*, 5> Engine::PhaseLists() {
    return {&unstarted, &fixedSteppers, &steppers, &lateSteppers, &routineOwners};
}

void Engine::Enlist(Component* c) {
    if (c->TakesNoSteps() || !c->IsSteppable()) return;
    if (!c->started) unstarted.Add(c);
    if (!c->hasNoFixedUpdate && !c->fixedStepsPaused) fixedSteppers.Add(c);
    if (!c->hasNoUpdate && !c->frameStepsPaused) steppers.Add(c);
    if (!c->hasNoLateUpdate) lateSteppers.Add(c);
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
    routineOwners.Walk(StepList::Reach::Everything, [](Component* c) {
        c->ReleaseFinishedRoutines();
        return !c->routines.empty();
    });
    for (auto* list : PhaseLists()) list->Compact();
}

void Engine::LoadSceneImmediately(const std::string& name) {
    SceneManager::BuilderOf(name);
    ReplaceScene(name);
    for (auto* list : PhaseLists()) list->Compact();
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
    component->order = StepList::NextOrder();
    if (buildDepth > 0) {
        // It joins the lists when its build closes, at its place by order, if it is active then (a template's
        // parts are often made active and end under an inactive node).
        component->pendingBuild = true;
        pendingBuild.push_back(component);
        return;
    }
    // One attached to an inactive object joins at its activation.
    Enlist(component);
}

namespace {

// Calls visit on object and its descendants, parents first and children in their order (the order of
// GameObject::HierarchyDepthFirst with inactive ones), without gathering them; stack is scratch space kept
// between calls.
template <class Visit>
void VisitSubtree(GameObject* object, std::vector<GameObject*>& stack, const Visit& visit) {
    stack.assign(1, object);
    while (!stack.empty()) {
        GameObject* node = stack.back();
        stack.pop_back();
        visit(node);
        const auto& children = node->GetTransform()->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            GameObject* child = (*it)->GetGameObject();
            // A subtree that goes was made long ago, most likely: start fetching each child before its visit.
            __builtin_prefetch(child);
            stack.push_back(child);
        }
    }
}

// How far ahead of a walk over a long list of objects their memory is fetched: the objects of a path that goes
// are out of the cache, and one fetched at a time would leave the walk waiting on each.
constexpr size_t prefetchAhead = 8;

// Starts fetching the object that item i + prefetchAhead of a list of pointers (plain or owning) points at.
template <class List>
void PrefetchAhead(const List& list, size_t i) {
    if (i + prefetchAhead < list.size()) __builtin_prefetch(std::to_address(list[i + prefetchAhead]));
}

} // namespace

void Engine::RequestDestroy(GameObject* object) {
    if (object->destroyRequested) return;
    destroyQueue.push_back(object);
    // The whole subtree takes no more steps from now on.
    VisitSubtree(object, walkStack, [](GameObject* node) { node->destroyRequested = true; });
}

void Engine::RequestDestroy(Component* component) {
    if (component->destroyRequested) return;
    component->destroyRequested = true;
    componentDestroyQueue.push_back(component);
}

void Engine::DestroyNow(std::vector<GameObject*> roots, std::vector<Component*> loneComponents) {
    // Everything that goes: the roots and all their descendants, parents first.
    ScratchVectors<GameObject*>::Lease doomed(objectScratch);
    ScratchVectors<Component*>::Lease doomedComponents(componentScratch);
    for (GameObject* root : roots) {
        if (root->doomed) continue; // under another root
        VisitSubtree(root, walkStack, [&doomed, &doomedComponents](GameObject* object) {
            if (object->doomed) return;
            object->doomed = true;
            doomed->push_back(object);
            for (const auto& c : object->components) doomedComponents->push_back(c.get());
        });
    }
    for (Component* c : loneComponents)
        if (!c->owner->doomed) doomedComponents->push_back(c);

    // The destruction steps run after every disable step, only for the components whose class has one (the
    // others are not visited again).
    ScratchVectors<Component*>::Lease destroySteps(componentScratch);
    const std::vector<Component*>& going = *doomedComponents;
    for (size_t i = 0; i < going.size(); ++i) {
        PrefetchAhead(going, i);
        Component* c = going[i];
        c->destroyRequested = true;
        // No walk runs now, and a component that goes never joins a list again.
        if (c->listed)
            for (auto* list : PhaseLists()) list->Remove(c);
        c->StopAllRoutines();
        if (c->enableNotified) {
            c->enableNotified = false;
            c->OnDisable();
        }
        if (c->NeedsDestroyStep()) destroySteps->push_back(c);
    }
    for (size_t i = 0; i < destroySteps->size(); ++i) {
        PrefetchAhead(*destroySteps, i);
        (*destroySteps)[i]->OnDestroy();
    }

    std::erase_if(pendingBuild, [](const Component* c) { return c->destroyRequested; });
    // Lone components leave their objects; whole objects leave the scene.
    for (Component* c : loneComponents) {
        if (c->owner->doomed) continue;
        c->owner->components.EraseIf([c](const std::unique_ptr<Component>& owned) { return owned.get() == c; });
    }
    // A reference to a dead object reads as empty: the selected UI element among them included.
    for (size_t i = 0; i < doomed->size(); ++i) {
        PrefetchAhead(*doomed, i);
        (*doomed)[i]->MarkDead();
    }
    // Many roots under one parent (a path's note actors) leave its children in one pass.
    std::vector<Transform*> rootTransforms;
    rootTransforms.reserve(roots.size());
    for (GameObject* root : roots)
        if (root->transform) rootTransforms.push_back(root->transform);
    Transform::DetachFromParents(rootTransforms);
    // The objects go in the order they were made.
    size_t kept = 0;
    for (size_t i = 0; i < objects.size(); ++i) {
        PrefetchAhead(objects, i);
        if (objects[i]->doomed) {
            objects[i].reset();
            continue;
        }
        if (kept != i) objects[kept] = std::move(objects[i]);
        ++kept;
    }
    objects.resize(kept);
}

Engine::BuildBatch::BuildBatch() { ++Engine::Current().buildDepth; }

Engine::BuildBatch::~BuildBatch() { Engine::Current().CloseBuildBatch(); }

void Engine::CloseBuildBatch() {
    if (--buildDepth > 0) return;
    // Creation steps may open new batches and add components; run until none is pending.
    while (!pendingBuild.empty()) {
        ScratchVectors<Component*>::Lease batch(componentScratch);
        batch->swap(pendingBuild);
        RunCreationSteps(*batch);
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
    Engine& engine = Current();
    for (Component* c : built) {
        c->pendingBuild = false;
        engine.Enlist(c);
    }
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
