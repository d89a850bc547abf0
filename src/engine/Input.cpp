/*
 * Answers queries from one shared input frame, which stays the same until the engine replaces it
 * or Reset clears it.
 */
#include "engine/Input.h"

#include "engine/GameObject.h"

#include <algorithm>

namespace engine {

bool Input::GetKeyDown(KeyCode key) {
    return std::any_of(current.keysDown.begin(), current.keysDown.end(),
                       [key](const KeyEvent& e) { return e.key == key; });
}

bool Input::AnyKeyDown() { return !current.keysDown.empty() || current.pointerWentDown; }

Touch Input::GetTouch(int index) {
    // Checked before the cast, which would turn a negative index into a huge one.
    if (index < 0 || index >= TouchCount()) return {};
    return current.touches[static_cast<size_t>(index)];
}

void Input::SetSelectedElement(GameObject* element) { selected = Ref<GameObject>(element); }

void Input::Reset() {
    current = {};
    selected.Reset();
}

} // namespace engine
