#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/SmallList.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class Transform;

// A node of the scene: a name, an active flag, a transform and components. Owned by the engine; created
// with Create and removed with Destroy (applied at the end of the frame).
class GameObject : public Object {
public:
    // Creates an active object in the current scene, under parent when given.
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
    ~GameObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    Transform* GetTransform() const { return transform; }

    bool ActiveSelf() const { return activeSelf; }
    // Active itself and every ancestor active (kept up to date on every activation and re-parenting).
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    // Activation runs creation (first time) and enable steps; deactivation runs disable steps and stops
    // the routines of every component that leaves the active hierarchy.
    void SetActive(bool value);

    // Adds a component; its creation and enable steps run at once when the object is active (or at the
    // end of the build batch when one is open).
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        raw->AdoptClassSteps(Component::StepsOfClass<T>());
        Attach(std::move(component));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested) return t;
        return nullptr;
    }
    // First T on this object or a descendant (depth first); inactive ones only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        std::vector<T*> all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> result;
        for (const GameObject* object : HierarchyDepthFirst(includeInactive))
            for (const auto& c : object->components)
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested) result.push_back(t);
        return result;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* object = this; object; object = object->Parent())
            if (T* t = object->GetComponent<T>()) return t;
        return nullptr;
    }
    // Most objects carry their transform and up to three more components: those stay inside the object.
    using ComponentList = SmallList<std::unique_ptr<Component>, 4>;
    const ComponentList& Components() const { return components; }

    GameObject* Parent() const;
    // This object and its descendants in depth-first order; inactive subtrees only with includeInactive.
    std::vector<const GameObject*> HierarchyDepthFirst(bool includeInactive) const;
    // Finds a descendant by a path of names separated by '/' ("Body/Head"), inactive ones included.
    GameObject* FindChild(const std::string& path) const;

    bool IsKeptAcrossLoads() const { return keptAcrossLoads; }
    bool IsDestroyRequested() const { return destroyRequested; }

private:
    friend class Engine;
    friend class Transform;
    friend void Destroy(GameObject*);
    friend void DontDestroyOnLoad(GameObject*);
    explicit GameObject(std::string name);

    void Attach(std::unique_ptr<Component> component);
    void PropagateActivation(bool nowActive);
    // The activation or deactivation steps of this object's own components.
    void ActivateComponents(Engine& engine, bool nowActive);
    // Recomputes ActiveInHierarchy for this object and its descendants.
    void RefreshActivity();

    std::string name;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool keptAcrossLoads = false;
    bool destroyRequested = false;
    bool doomed = false; // going in the engine's destruction pass under way
    Transform* transform = nullptr;
    ComponentList components;
};

// Destroys object and its descendants at the end of the frame (destruction steps run then). Absent
// references are ignored.
void Destroy(GameObject* object);
// Removes component at the end of the frame.
void Destroy(Component* component);
// Keeps object (made a root object) and its descendants when another scene loads.
void DontDestroyOnLoad(GameObject* object);

template <class T>
T* Component::GetComponent() const {
    return owner ? owner->GetComponent<T>() : nullptr;
}

} // namespace engine
