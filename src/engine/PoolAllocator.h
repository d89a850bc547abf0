#pragma once

#include "engine/ObjectPool.h"

#include <cstddef>

namespace engine {

// A standard-library allocator over the ObjectPool, for the small lists that scene objects and callback lists
// keep (an object's components, a node's children, a callback's entry): they come and go with the objects,
// by the hundred thousand on a long path. Engine thread only, as the pool is.
template <class T>
class PoolAllocator {
public:
    using value_type = T;

    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) { return static_cast<T*>(ObjectPool::Allocate(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) noexcept { ObjectPool::Release(block, count * sizeof(T)); }

    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

} // namespace engine
