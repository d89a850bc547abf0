#include "engine/ObjectPool.h"

#include <array>
#include <memory>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ORBEAT_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define ORBEAT_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define ORBEAT_POISON(address, size) ((void)(address), (void)(size))
#define ORBEAT_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace engine {

namespace {

constexpr std::size_t slabBytes = 64 * 1024;
constexpr std::size_t classCount = ObjectPool::largestBlock / ObjectPool::granularity;

struct FreeBlock {
    FreeBlock* next;
};

// One size of block: the freed ones, and the untouched rest of the newest slab.
struct SizeClass {
    FreeBlock* freed = nullptr;
    std::byte* fresh = nullptr;
    std::byte* freshEnd = nullptr;
};

// Slabs start on a cache line, so that a block of a multiple of its size takes no more lines than it must.
constexpr std::align_val_t slabAlignment{64};

struct SlabDelete {
    void operator()(std::byte* slab) const { ::operator delete(slab, slabAlignment); }
};

struct Pool {
    std::array<SizeClass, classCount> classes{};
    // Slabs live as long as the program: a freed block may be handed out again at any time.
    std::vector<std::unique_ptr<std::byte, SlabDelete>> slabs;

    std::byte* NewSlab() {
        slabs.emplace_back(static_cast<std::byte*>(::operator new(slabBytes, slabAlignment)));
        std::byte* slab = slabs.back().get();
        ORBEAT_POISON(slab, slabBytes);
        return slab;
    }
};

Pool& ThePool() {
    // Never destroyed: objects of static lifetime may give their blocks back after the pool would have gone.
    static Pool* pool = new Pool();
    return *pool;
}

std::size_t BlockSize(std::size_t size) {
    return (size + ObjectPool::granularity - 1) / ObjectPool::granularity * ObjectPool::granularity;
}

} // namespace

void* ObjectPool::Allocate(std::size_t size) {
    if (size == 0) size = 1;
    if (size > largestBlock) return ::operator new(size);
    const std::size_t block = BlockSize(size);
    SizeClass& sizeClass = ThePool().classes[block / granularity - 1];
    void* result;
    if (FreeBlock* freed = sizeClass.freed) {
        ORBEAT_UNPOISON(freed, block);
        sizeClass.freed = freed->next;
        // The next block of this size was freed long ago, most likely, and is out of the cache: start
        // fetching it now rather than when it is asked for.
        if (sizeClass.freed) __builtin_prefetch(sizeClass.freed);
        result = freed;
    } else {
        if (sizeClass.fresh == sizeClass.freshEnd) {
            sizeClass.fresh = ThePool().NewSlab();
            sizeClass.freshEnd = sizeClass.fresh + slabBytes / block * block;
        }
        result = sizeClass.fresh;
        sizeClass.fresh += block;
        ORBEAT_UNPOISON(result, block);
    }
    return result;
}

void ObjectPool::Release(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0) size = 1;
    if (size > largestBlock) {
        ::operator delete(block);
        return;
    }
    const std::size_t bytes = BlockSize(size);
    SizeClass& sizeClass = ThePool().classes[bytes / granularity - 1];
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = sizeClass.freed;
    sizeClass.freed = freed;
    ORBEAT_POISON(freed, bytes);
}

} // namespace engine
