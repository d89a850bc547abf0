#pragma once

#include "engine/Component.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The components one frame phase walks, in registration order (each component's Component::order). A
// component joins when it may need the phase and leaves when the walk finds it has nothing to do there;
// while the list is walked, one that joins ahead of the walk is reached in the same walk, one that joins
// behind it is not. Leaving leaves a hole, swept by Compact.
class StepList {
public:
    // bit marks the components in this list (Component::listed); one bit for each list.
    explicit StepList(uint8_t bit) : bit(bit) {}

    // Adds c at its place by order; nothing when it is there already.
    void Add(Component* c);
    // Takes c out; nothing when it is not there.
    void Remove(Component* c);

    // Which components a walk reaches besides those registered before it began.
    enum class Reach {
        RegisteredBefore, // only those: components registered during the walk wait for the next one
        Everything,       // also those registered during the walk
    };
    // Calls visit(c) for every component in the list, in order, including those that join during the walk
    // ahead of it. visit returns false to take c out.
    template <class Visit>
    void Walk(Reach reach, Visit&& visit);

    // Sweeps the holes; not during a walk.
    void Compact();
    void Clear();
    size_t Size() const { return entries.size() - holes; }

    // Registration order of the next component (one counter for every list).
    static uint64_t NextOrder() { return nextOrder++; }

private:
    struct Entry {
        uint64_t order;
        Component* component; // nullptr once it has left
    };
    // First entry whose order is not below order.
    size_t LowerBound(uint64_t order) const;

    const uint8_t bit;
    std::vector<Entry> entries;
    size_t holes = 0;
    size_t cursor = 0;     // the entry the walk is at
    bool walking = false;

    static inline uint64_t nextOrder = 0;
};

template <class Visit>
void StepList::Walk(Reach reach, Visit&& visit) {
    const uint64_t limit = reach == Reach::RegisteredBefore ? nextOrder : UINT64_MAX;
    walking = true;
    for (cursor = 0; cursor < entries.size() && entries[cursor].order < limit; ++cursor) {
        Component* c = entries[cursor].component;
        if (!c || visit(c)) continue;
        // The cursor follows c through what joined before it during the visit.
        if (entries[cursor].component == c) {
            entries[cursor].component = nullptr;
            c->listed &= static_cast<uint8_t>(~bit);
            ++holes;
        } else {
            Remove(c);
        }
    }
    walking = false;
}

} // namespace engine
