#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace orbeat {

// A panel that lives inside the persistent overlay canvas. Canvas is the service that owns the canvas:
// it offers InstantiateIfNecessary() and Ins() (a component on the canvas's root object). T's creation
// step calls Register(); its destruction step, where it has one, calls Unregister().
template <class T, class Canvas>
class OverlayPanel : public engine::Component {
public:
    // The panel; when absent, makes sure the overlay canvas exists, then finds the panel inside it and
    // activates its object, which runs the panel's creation step.
    static T* Ins() {
        if (ins) return ins.Get();
        Canvas::InstantiateIfNecessary();
        if (!ins) {
            if (Canvas* canvas = Canvas::Ins()) {
                if (T* panel = canvas->GetGameObject()->template GetComponentInChildren<T>(true)) {
                    panel->GetGameObject()->SetActive(true);
                }
            }
        }
        return ins.Get();
    }

protected:
    void Register() { ins = static_cast<T*>(this); }
    void Unregister() {
        if (ins.Get() == this) ins.Reset();
    }

    static inline engine::Ref<T> ins;
};

} // namespace orbeat
