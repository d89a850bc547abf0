#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace orbeat {

// One per scene, placed by the scene builder and gone with its scene. The creation step of T sets the
// instance (Register) without testing for another; a destroyed instance tests absent.
template <class T>
class SceneSingleton : public engine::Component {
public:
    // The instance of the current scene, or nullptr; never creates one.
    static T* Ins() { return ins.Get(); }

protected:
    void Register() { ins = static_cast<T*>(this); }
    void Unregister() {
        if (ins.Get() == this) ins.Reset();
    }

    static inline engine::Ref<T> ins;
};

} // namespace orbeat
