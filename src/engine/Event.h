#pragma once

#include "engine/PoolAllocator.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

// A callback list. Invoke calls the callbacks registered when the invocation began, in registration
// order; adding, removing or clearing inside a callback takes effect from the next invocation.
//
// Every operation costs what it touches, not the whole list: an invocation copies no entries, removing an
// owner's callbacks touches only those, and removed entries are swept out in one pass once no invocation is
// running and they make up half the list. The list stays in the order of the tokens, so removing by token is a
// search, not a walk.
template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;
    using Token = uint64_t;

    // Registers callback; the token (and owner, when given) can remove it later.
    Token Add(Callback callback, const void* owner = nullptr) {
        auto entry = std::allocate_shared<Entry>(PoolAllocator<Entry>(), Entry{nextToken++, owner, std::move(callback)});
        entries.push_back({entry->token, entry});
        if (owner) byOwner[owner].push_back(entry);
        return entry->token;
    }
    void Remove(Token token) {
        const auto found = std::lower_bound(entries.begin(), entries.end(), token,
                                            [](const Slot& slot, Token wanted) { return slot.token < wanted; });
        if (found != entries.end() && found->token == token && !found->entry->removedAt) MarkRemoved(*found->entry);
        SweepIfIdle();
    }
    // Removes every callback that owner added.
    void RemoveOwner(const void* owner) {
        const auto found = byOwner.find(owner);
        if (found == byOwner.end()) return;
        for (const auto& entry : found->second)
            if (!entry->removedAt) MarkRemoved(*entry);
        byOwner.erase(found);
        SweepIfIdle();
    }
    void Clear() {
        for (const Slot& slot : entries)
            if (!slot.entry->removedAt) MarkRemoved(*slot.entry);
        byOwner.clear();
        SweepIfIdle();
    }
    size_t Count() const { return entries.size() - removedCount; }

    void Invoke(Args... args) const {
        // The entries of this invocation: those present now, including any removed while it runs.
        const uint64_t invocation = ++invocations;
        const size_t count = entries.size();
        ++running;
        for (size_t i = 0; i < count; ++i) {
            const std::shared_ptr<Entry> entry = entries[i].entry; // kept alive while it runs
            if (entry->removedAt && entry->removedAt <= invocation) continue;
            entry->callback(args...);
        }
        --running;
        SweepIfIdle();
    }

private:
    struct Entry {
        Token token;
        const void* owner;
        Callback callback;
        // The number of the invocations when it was removed (taking effect from the next one); 0 while it
        // is registered.
        uint64_t removedAt = 0;
    };

    void MarkRemoved(Entry& entry) {
        entry.removedAt = invocations + 1;
        ++removedCount;
    }
    // Drops the removed entries once no invocation runs and they are at least half of the list.
    void SweepIfIdle() const {
        if (running > 0 || removedCount == 0 || removedCount * 2 < entries.size()) return;
        std::erase_if(entries, [](const Slot& slot) { return slot.entry->removedAt != 0; });
        for (auto it = byOwner.begin(); it != byOwner.end();) {
            std::erase_if(it->second, [](const auto& e) { return e->removedAt != 0; });
            it = it->second.empty() ? byOwner.erase(it) : std::next(it);
        }
        removedCount = 0;
    }

    // An entry with its token beside it, for the search by token.
    struct Slot {
        Token token;
        std::shared_ptr<Entry> entry;
    };

    // Mutable for the sweep at the end of an invocation, which changes nothing that can be seen.
    using EntryList = std::vector<std::shared_ptr<Entry>, PoolAllocator<std::shared_ptr<Entry>>>;
    mutable std::vector<Slot, PoolAllocator<Slot>> entries;
    mutable std::unordered_map<const void*, EntryList, std::hash<const void*>, std::equal_to<>,
                               PoolAllocator<std::pair<const void* const, EntryList>>>
        byOwner;
    mutable size_t removedCount = 0;
    Token nextToken = 1;
    mutable uint64_t invocations = 0;
    mutable int running = 0;
};

} // namespace engine
