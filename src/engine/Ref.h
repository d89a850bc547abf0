#pragma once

#include "engine/Object.h"

#include <cstddef>
#include <stdexcept>
#include <type_traits>

namespace engine {

// Raised when code reaches through a reference whose target is absent; never a null dereference.
class MissingReference : public std::logic_error {
public:
    MissingReference() : std::logic_error("reference to an absent or destroyed object") {}
};

// Weak handle to a game object or component. A destroyed target tests absent, exactly like an empty
// reference (the presence rule).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr(target), life(target ? LifeOf(target) : LifeHandle()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr(other.Get()), life(ptr ? LifeOf(ptr) : LifeHandle()) {}

    // The target, or nullptr when absent.
    T* Get() const { return (life && life.Get()->alive) ? ptr : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Require(); }
    T& operator*() const { return *Require(); }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { ptr = nullptr; life.Reset(); }

private:
    static LifeHandle LifeOf(const T* target) { return static_cast<const Object*>(target)->LifeToken(); }
    T* Require() const {
        T* target = Get();
        if (!target) throw MissingReference();
        return target;
    }

    T* ptr = nullptr;
    LifeHandle life;
};

} // namespace engine
