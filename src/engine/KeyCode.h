#pragma once

#include <optional>
#include <string>

namespace engine {

// Keys the game can read. Letters and digits are contiguous so that they can be computed.
enum class KeyCode {
    None,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Return, Escape, Space, Backspace, Tab, Delete,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Other,
};

// Lower-case key names as scripts and the command line write them ("space", "return", "up", "a", "1").
std::optional<KeyCode> KeyCodeFromName(const std::string& name);
std::string KeyCodeName(KeyCode key);
// The text a key types on its own (letters lower case, digits, " " for space, "\n" for return, "\b" for
// backspace), empty for keys that type nothing.
std::string KeyTypedText(KeyCode key);

} // namespace engine
