/*
 * Keeps components sorted by registration order in one vector, with a bit in each component's
 * listed field telling membership. Remove only blanks an entry, so positions hold during a walk
 * until Compact erases the blanks.
 */
#include "engine/StepList.h"

namespace engine {

size_t StepList::LowerBound(uint64_t order) const {
    const auto it = std::lower_bound(entries.begin(), entries.end(), order,
                                     [](const Entry& e, uint64_t value) { return e.order < value; });
    return static_cast<size_t>(it - entries.begin());
}

void StepList::Add(Component* c) {
    if (c->listed & bit) return;
    c->listed |= bit;
    if (entries.empty() || entries.back().order < c->order) {
        entries.push_back({c->order, c});
        return;
    }
    const size_t at = LowerBound(c->order);
    // With the bit clear, an entry of this order is a hole to refill.
    if (at < entries.size() && entries[at].order == c->order) {
        entries[at].component = c;
        --holes;
        return;
    }
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), Entry{c->order, c});
    // The entry being visited moved up one: inserting at 2 with the cursor at 3 makes it 4.
    if (walking && at <= cursor) ++cursor;
}

void StepList::Remove(Component* c) {
    if (!(c->listed & bit)) return;
    c->listed &= static_cast<uint8_t>(~bit);
    entries[LowerBound(c->order)].component = nullptr;
    ++holes;
}

void StepList::Compact() {
    if (holes == 0) return;
    std::erase_if(entries, [](const Entry& e) { return e.component == nullptr; });
    holes = 0;
}

void StepList::Clear() {
    for (const Entry& e : entries)
        if (e.component) e.component->listed &= static_cast<uint8_t>(~bit);
    entries.clear();
    holes = 0;
}

} // namespace engine
