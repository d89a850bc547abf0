#pragma once

#include "engine/ObjectPool.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace engine {

// Shared liveness token: the object and the weak handles to it hold it and read `alive` to learn whether
// their target still exists. It goes with the last of them.
struct Life {
    bool alive = true;
    uint32_t holders = 0;

    static void* operator new(std::size_t size) { return ObjectPool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { ObjectPool::Release(block, size); }
};

// A holder of a liveness token (engine thread only: the count is not atomic).
class LifeHandle {
public:
    LifeHandle() = default;
    explicit LifeHandle(Life* life) : life(life) { Hold(); }
    LifeHandle(const LifeHandle& other) : life(other.life) { Hold(); }
    LifeHandle(LifeHandle&& other) noexcept : life(std::exchange(other.life, nullptr)) {}
    LifeHandle& operator=(LifeHandle other) noexcept {
        std::swap(life, other.life);
        return *this;
    }
    ~LifeHandle() { Reset(); }

    const Life* Get() const { return life; }
    Life* Get() { return life; }
    explicit operator bool() const { return life != nullptr; }
    void Reset() {
        if (life && --life->holders == 0) delete life;
        life = nullptr;
    }

private:
    void Hold() {
        if (life) ++life->holders;
    }

    Life* life = nullptr;
};

// Base of everything that lives in a scene (game objects and components). Owned by the engine;
// everybody else refers to it through Ref<T>. Their memory comes from the ObjectPool, and the liveness token
// is made only when the first reference to the object is.
class Object {
public:
    Object() = default;
    virtual ~Object() {
        if (Life* token = life.Get()) token->alive = false;
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    static void* operator new(std::size_t size) { return ObjectPool::Allocate(size); }
    // The size is the object's own (the destructor is virtual), the size it was made with.
    static void operator delete(void* block, std::size_t size) noexcept { ObjectPool::Release(block, size); }

    const LifeHandle& LifeToken() const {
        if (!life) {
            life = LifeHandle(new Life());
            life.Get()->alive = !dead;
        }
        return life;
    }
    // True until the object is destroyed at the end of the frame in which Destroy was called.
    bool IsAlive() const { return !dead; }

protected:
    void MarkDead() {
        dead = true;
        if (Life* token = life.Get()) token->alive = false;
    }

private:
    mutable LifeHandle life;
    bool dead = false;
};

} // namespace engine
