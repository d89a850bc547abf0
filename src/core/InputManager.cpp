/*
 * Turns one engine input frame into a list of press ages; the press count is the length of that
 * list, so both answers follow the same rules. Registered panels are asked first, and an open one
 * empties the result. Nothing is cached, so a second call in the same frame does the work again.
 */
#include "core/InputManager.h"

#include "engine/Input.h"

#include <algorithm>
#include <map>

namespace orbeat {

namespace {
std::map<int, std::function<bool()>>& BlockingPanels() {
    static std::map<int, std::function<bool()>> panels;
    return panels;
}
// Tokens count up and are not reused, so a late removal cannot hit a newer panel.
int nextToken = 1;

// Typed characters, counted as characters rather than bytes (UTF-8 continuation bytes are not counted).
int CharacterCount(const std::string& text) {
    // A two-byte character such as é adds one: its second byte, 0xA9, masks to 0x80.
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

int InputManager::InputLength() { return static_cast<int>(PressAges().size()); }

std::vector<double> InputManager::PressAges() {
    for (const auto& [token, isOpen] : BlockingPanels())
        if (isOpen()) return {};
    using engine::Input;
    using engine::KeyCode;
    const engine::InputFrame& frame = Input::Frame();
    std::vector<double> times = frame.typedTimestamps;
    // A backend that types without saying when: at the frame's moment.
    times.resize(static_cast<size_t>(CharacterCount(frame.typedText)), frame.timestamp);
    for (KeyCode key : {KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow})
        for (const engine::KeyEvent& down : frame.keysDown)
            if (down.key == key) {
                times.push_back(down.timestamp);
                break;
            }
    if (Input::SelectedElement()) return {};
    for (const engine::Touch& touch : frame.touches)
        if (touch.phase == engine::TouchPhase::Began) times.push_back(touch.timestamp);
    // The list was gathered source by source, so it needs sorting into time order; ties stay
    // typed, arrow, touch.
    std::stable_sort(times.begin(), times.end());
    std::vector<double> ages;
    ages.reserve(times.size());
    for (const double at : times) ages.push_back(std::max(frame.timestamp - at, 0.0));
    return ages;
}

} // namespace orbeat
