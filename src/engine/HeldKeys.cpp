/*
 * Keeps the held keys in a list without duplicates, since Down adds a key only when it is absent.
 */
#include "engine/HeldKeys.h"

#include <algorithm>

namespace engine {

bool HeldKeys::Down(int key) {
    if (IsDown(key)) return false;
    held.push_back(key);
    return true;
}

void HeldKeys::Up(int key) { std::erase(held, key); }

bool HeldKeys::IsDown(int key) const { return std::find(held.begin(), held.end(), key) != held.end(); }

} // namespace engine
