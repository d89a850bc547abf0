#pragma once

#include <memory>

namespace engine {

// Shared liveness token: weak handles keep it and read `alive` to learn whether their target still exists.
struct Life {
    bool alive = true;
};

// Base of everything that lives in a scene (game objects and components). Owned by the engine;
// everybody else refers to it through Ref<T>.
class Object {
public:
    Object() : life(std::make_shared<Life>()) {}
    virtual ~Object() { life->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<Life>& LifeToken() const { return life; }
    // True until the object is destroyed at the end of the frame in which Destroy was called.
    bool IsAlive() const { return life->alive; }

protected:
    void MarkDead() { life->alive = false; }

private:
    std::shared_ptr<Life> life;
};

} // namespace engine
