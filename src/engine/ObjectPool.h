#pragma once

#include <cstddef>

namespace engine {

// The memory of game objects, components and their liveness tokens. A path of notes makes and frees them by
// the hundred thousand; the pool hands out blocks of a few sizes from large slabs and keeps freed blocks for
// the next object of their size, so that making and freeing them is a few pointer moves and never makes the
// general allocator merge its free lists. Blocks larger than largestBlock come from the general allocator.
// Used on the engine's thread only. Under the address sanitizer a freed block is poisoned until it is
// handed out again, so that a stale pointer into it is still reported.
class ObjectPool {
public:
    static void* Allocate(std::size_t size);
    // Takes back block, made by Allocate with the same size.
    static void Release(void* block, std::size_t size) noexcept;

    static constexpr std::size_t largestBlock = 1024;
    static constexpr std::size_t granularity = 16;
};

} // namespace engine
