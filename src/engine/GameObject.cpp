/*
 * Creates scene objects, keeps their cached active flags in step with the hierarchy and runs their
 * components' activation steps. Parenting, activity and searches all go through the transform, so
 * Create attaches it before anything else can touch the object. A change of activity first
 * rewrites the flags of the whole subtree and only then runs component steps, so those steps read
 * the new state. Destroying only files a request with the engine.
 */
#include "engine/GameObject.h"

#include "engine/Engine.h"
#include "engine/Transform.h"

#include <sstream>

namespace engine {

GameObject::GameObject(std::string name) : name(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    Engine& engine = Engine::Current();
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    // Ownership passes to the engine here, so the rest of the function works through raw.
    engine.RegisterObject(std::move(object));
    // The transform comes first; it has no steps of its own.
    auto transform = std::unique_ptr<Transform>(new Transform());
    // Read before the move into Attach, which leaves the local pointer empty.
    raw->transform = transform.get();
    transform->AdoptClassSteps(Component::StepsOfClass<Transform>());
    raw->Attach(std::move(transform));
    if (parent) raw->transform->SetParent(parent->transform, false);
    return raw;
}

GameObject* GameObject::Parent() const {
    Transform* parentTransform = transform ? transform->Parent() : nullptr;
    return parentTransform ? parentTransform->GetGameObject() : nullptr;
}

// Parents are written before their children are pushed, so looking one level up is enough: with
// this object off, a child whose own flag is on reads false here and passes false on to its own
// children.
void GameObject::RefreshActivity() {
    // A leaf (every object as it is made) needs no walk.
    if (transform->Children().empty()) {
        const GameObject* parent = Parent();
        activeInHierarchy = activeSelf && (!parent || parent->activeInHierarchy);
        return;
    }
    ScratchVectors<GameObject*>::Lease stack(Engine::Current().objectScratch);
    stack->push_back(this);
    while (!stack->empty()) {
        GameObject* object = stack->back();
        stack->pop_back();
        const GameObject* parent = object->Parent();
        object->activeInHierarchy = object->activeSelf && (!parent || parent->activeInHierarchy);
        for (Transform* child : object->transform->Children()) stack->push_back(child->GetGameObject());
    }
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    // Under an inactive parent both readings are false, so only the own flag changes and no steps
    // run.
    const bool wasActive = ActiveInHierarchy();
    activeSelf = value;
    RefreshActivity();
    const bool nowActive = ActiveInHierarchy();
    if (wasActive != nowActive) PropagateActivation(nowActive);
}

void GameObject::PropagateActivation(bool nowActive) {
    Engine& engine = Engine::Current();
    if (transform->Children().empty()) {
        ActivateComponents(engine, nowActive);
        return;
    }
    // Only the subtrees whose own flags are on change state with this object.
    ScratchVectors<GameObject*>::Lease affected(engine.objectScratch);
    {
        // The list is completed before any step runs, because steps may re-parent or create
        // objects and so change the child lists being walked.
        ScratchVectors<GameObject*>::Lease stack(engine.objectScratch);
        stack->push_back(this);
        while (!stack->empty()) {
            GameObject* object = stack->back();
            stack->pop_back();
            // This object is exempt because its own flag is already false when it is being
            // deactivated.
            if (object != this && !object->activeSelf) continue;
            affected->push_back(object);
            const auto& children = object->transform->Children();
            // Pushed in reverse so that the first child is popped first and siblings keep their
            // order.
            for (auto it = children.rbegin(); it != children.rend(); ++it) stack->push_back((*it)->GetGameObject());
        }
    }
    for (GameObject* object : *affected) object->ActivateComponents(engine, nowActive);
}

void GameObject::ActivateComponents(Engine& engine, bool nowActive) {
    // Indexed, with the size read each time, because a step may add components to this list; the
    // awoken and enableNotified flags keep Attach and this loop from running a step twice.
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (nowActive) engine.Enlist(c);
        if (c->destroyRequested || c->pendingBuild) continue;
        if (nowActive) {
            if (!c->awoken) {
                c->awoken = true;
                c->Awake();
            }
            // Awake may have switched the object off, so activity is checked again. The flag is
            // set before the call so that a nested activation does not repeat OnEnable, and
            // OnDisable later runs only if it is set.
            if (c->enabled && !c->enableNotified && ActiveInHierarchy()) {
                c->enableNotified = true;
                c->OnEnable();
            }
        } else {
            c->StopAllRoutines();
            if (c->enableNotified) {
                c->enableNotified = false;
                c->OnDisable();
            }
        }
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner = this;
    components.push_back(std::move(component));
    Engine& engine = Engine::Current();
    engine.RegisterComponent(raw);
    // On an inactive object awoken stays false, which makes the first activation run Awake.
    if (raw->pendingBuild || !ActiveInHierarchy()) return;
    raw->awoken = true;
    raw->Awake();
    // Awake can disable or destroy the component, deactivate the object, or already have caused
    // OnEnable through a nested activation, so everything is tested afresh.
    if (raw->enabled && !raw->enableNotified && !raw->destroyRequested && !destroyRequested && ActiveInHierarchy()) {
        raw->enableNotified = true;
        raw->OnEnable();
    }
}

std::vector<const GameObject*> GameObject::HierarchyDepthFirst(bool includeInactive) const {
    std::vector<const GameObject*> result;
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* object = stack.back();
        stack.pop_back();
        if (!includeInactive && !object->activeSelf) continue;
        // Ancestors matter only for the starting object; a descendant is reached only through
        // parents that passed the test, so its own flag suffices.
        if (!includeInactive && object == this && !ActiveInHierarchy()) continue;
        result.push_back(object);
        const auto& children = object->transform->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back((*it)->GetGameObject());
    }
    return result;
}

// Takes the first direct child matching each part and never backtracks: with two children named
// "Body", "Body/Head" looks only in the first. An empty path gives null.
GameObject* GameObject::FindChild(const std::string& path) const {
    const GameObject* node = this;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/')) {
        const GameObject* next = nullptr;
        for (Transform* child : node->transform->Children()) {
            if (child->GetGameObject()->name == part) {
                next = child->GetGameObject();
                break;
            }
        }
        if (!next) return nullptr;
        node = next;
    }
    return node == this ? nullptr : const_cast<GameObject*>(node);
}

void Destroy(GameObject* object) {
    if (object && object->IsAlive()) Engine::Current().RequestDestroy(object);
}

void Destroy(Component* component) {
    if (!component || !component->IsAlive()) return;
    // The other methods rely on the transform being there, so removing it means removing the whole
    // object.
    if (component == component->GetGameObject()->GetTransform()) {
        Destroy(component->GetGameObject());
        return;
    }
    Engine::Current().RequestDestroy(component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    object->transform->SetParent(nullptr, true);
    object->keptAcrossLoads = true;
}

} // namespace engine
