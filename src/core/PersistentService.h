#pragma once

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Resources.h"

namespace orbeat {

// A service that is created on first use, survives scene loads and never exists twice. T names how it
// is made when absent: T::CreateInstance() either adds T to a bare object (CreateBare) or instantiates
// T's template (CreateFromTemplate); the creation step then registers the instance.
template <class T>
class PersistentService : public engine::Component {
public:
    // The one instance, created when absent.
    static T* Ins() {
        if (!ins) T::CreateInstance();
        return ins.Get();
    }
    // The instance or nullptr; never creates one (for code that runs while scenes are torn down).
    static T* InsOnDestroy() { return ins.Get(); }

protected:
    // Creation step: a second instance destroys its own object and goes no further; the first one is
    // kept across scene loads and initializes itself.
    void Awake() final {
        if (ins && ins.Get() != this) {
            engine::Destroy(GetGameObject());
            return;
        }
        ins = static_cast<T*>(this);
        engine::DontDestroyOnLoad(GetGameObject());
        Initialize();
    }
    // The service's own initialization, after the instance is registered.
    virtual void Initialize() {}

    // Both makers finish the creation step at once, even inside a template or scene builder, so that Ins()
    // never hands out nothing.
    static void CreateBare(const char* objectName) {
        engine::GameObject* object = engine::GameObject::Create(objectName);
        object->AddComponent<T>();
        engine::Engine::Current().CompleteBuild(object);
    }
    static void CreateFromTemplate(const char* templatePath) {
        engine::Engine::Current().CompleteBuild(engine::Resources::Instantiate(templatePath));
    }

    static inline engine::Ref<T> ins;
};

} // namespace orbeat
