#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// A callback list. Invoke calls the callbacks registered when the invocation began, in registration
// order; adding, removing or clearing inside a callback takes effect from the next invocation.
template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;
    using Token = uint64_t;

    // Registers callback; the token (and owner, when given) can remove it later.
    Token Add(Callback callback, const void* owner = nullptr) {
        auto entry = std::make_shared<Entry>(Entry{nextToken++, owner, std::move(callback)});
        entries.push_back(entry);
        return entry->token;
    }
    void Remove(Token token) {
        std::erase_if(entries, [token](const auto& e) { return e->token == token; });
    }
    // Removes every callback that owner added.
    void RemoveOwner(const void* owner) {
        std::erase_if(entries, [owner](const auto& e) { return e->owner == owner; });
    }
    void Clear() { entries.clear(); }
    size_t Count() const { return entries.size(); }

    void Invoke(Args... args) const {
        const std::vector<std::shared_ptr<Entry>> snapshot = entries;
        for (const auto& entry : snapshot) entry->callback(args...);
    }

private:
    struct Entry {
        Token token;
        const void* owner;
        Callback callback;
    };
    std::vector<std::shared_ptr<Entry>> entries;
    Token nextToken = 1;
};

} // namespace engine
