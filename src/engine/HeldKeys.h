#pragma once

#include <vector>

namespace engine {

// The keys held down, so that a key counts once however long it is held: a key-down of a key that is
// already down (a held key's repeat, whether or not the platform marks it so) is no new press. Keys are
// the backend's own key numbers.
class HeldKeys {
public:
    // The key went down; true when it was not down already (a new press).
    bool Down(int key);
    void Up(int key);
    // Forgets every key (the window lost the keyboard, so the key-ups will not come).
    void Clear() { held.clear(); }
    bool IsDown(int key) const;

private:
    std::vector<int> held;
};

} // namespace engine
