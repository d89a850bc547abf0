#include "core/InputManager.h"

#include "engine/Input.h"

#include <map>

namespace orbeat {

namespace {
std::map<int, std::function<bool()>>& BlockingPanels() {
    static std::map<int, std::function<bool()>> panels;
    return panels;
}
int nextToken = 1;

// Typed characters, counted as characters rather than bytes (UTF-8 continuation bytes are not counted).
int CharacterCount(const std::string& text) {
    int count = 0;
    for (const unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}
} // namespace

int InputManager::AddBlockingPanel(std::function<bool()> isOpen) {
    const int token = nextToken++;
    BlockingPanels()[token] = std::move(isOpen);
    return token;
}

void InputManager::RemoveBlockingPanel(int token) { BlockingPanels().erase(token); }

int InputManager::InputLength() {
    for (const auto& [token, isOpen] : BlockingPanels())
        if (isOpen()) return 0;
    using engine::Input;
    using engine::KeyCode;
    int count = CharacterCount(Input::InputString());
    for (KeyCode key : {KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow})
        if (Input::GetKeyDown(key)) ++count;
    if (Input::SelectedElement()) return 0;
    for (int i = 0; i < Input::TouchCount(); ++i)
        if (Input::GetTouch(i).phase == engine::TouchPhase::Began) ++count;
    return count;
}

} // namespace orbeat
