#pragma once

#include "engine/ObjectPool.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <utility>

namespace engine {

// A list that keeps its first inlineCount items inside itself and only a longer one in a block of the
// ObjectPool: an object's components and a node's children are a few, most of the time, and a path makes
// and frees them by the hundred thousand, so keeping them in the object saves a block and a fetch of it at
// every walk. Items stay in their order; iterators are pointers and every change may move the items (a
// longer list moves them into a new block). Neither copied nor moved: its owner stays where it is made.
template <class T, std::size_t inlineCount>
class SmallList {
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;
    using reverse_iterator = std::reverse_iterator<T*>;
    using const_reverse_iterator = std::reverse_iterator<const T*>;

    SmallList() = default;
    ~SmallList() {
        clear();
        if (!IsInline()) ObjectPool::Release(items, capacity_ * sizeof(T));
    }
    SmallList(const SmallList&) = delete;
    SmallList& operator=(const SmallList&) = delete;

    iterator begin() { return items; }
    iterator end() { return items + size_; }
    const_iterator begin() const { return items; }
    const_iterator end() const { return items + size_; }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t capacity() const { return capacity_; }
    T& operator[](std::size_t index) { return items[index]; }
    const T& operator[](std::size_t index) const { return items[index]; }

    void reserve(std::size_t count) {
        if (count > capacity_) MoveTo(count);
    }
    void push_back(T value) {
        if (size_ == capacity_) MoveTo(capacity_ * 2);
        ::new (static_cast<void*>(items + size_)) T(std::move(value));
        ++size_;
    }
    // Puts value before position; returns where it stands.
    iterator insert(const_iterator position, T value) {
        const std::size_t index = static_cast<std::size_t>(position - items);
        push_back(std::move(value));
        std::rotate(items + index, items + size_ - 1, items + size_);
        return items + index;
    }
    iterator erase(const_iterator first, const_iterator last) {
        iterator from = items + (first - items);
        iterator to = items + (last - items);
        iterator newEnd = std::move(to, end(), from);
        std::destroy(newEnd, end());
        size_ -= static_cast<uint32_t>(to - from);
        return from;
    }
    iterator erase(const_iterator position) { return erase(position, position + 1); }
    // Removes the items for which remove is true, keeping the order of the others.
    template <class Predicate>
    std::size_t EraseIf(Predicate remove) {
        iterator kept = std::remove_if(begin(), end(), remove);
        const std::size_t removed = static_cast<std::size_t>(end() - kept);
        erase(kept, end());
        return removed;
    }
    void clear() {
        std::destroy(begin(), end());
        size_ = 0;
    }

private:
    bool IsInline() const { return items == reinterpret_cast<const T*>(inlineItems); }
    void MoveTo(std::size_t count) {
        T* block = static_cast<T*>(ObjectPool::Allocate(count * sizeof(T)));
        std::uninitialized_move(begin(), end(), block);
        std::destroy(begin(), end());
        if (!IsInline()) ObjectPool::Release(items, capacity_ * sizeof(T));
        items = block;
        capacity_ = static_cast<uint32_t>(count);
    }

    alignas(T) std::byte inlineItems[inlineCount * sizeof(T)];
    T* items = reinterpret_cast<T*>(inlineItems);
    uint32_t size_ = 0;
    uint32_t capacity_ = inlineCount;
};

} // namespace engine
