/*
 * Translates between key names, key codes and typed text. Both name directions consult the same
 * table first and then compute letters, digits and function keys from their contiguous codes, so
 * reordering those ranges in the enum would break the arithmetic.
 */
#include "engine/KeyCode.h"

#include <array>
#include <utility>

namespace engine {

namespace {

constexpr std::array<std::pair<const char*, KeyCode>, 17> NamedKeys{{
    {"up", KeyCode::UpArrow},         {"down", KeyCode::DownArrow},
    {"left", KeyCode::LeftArrow},     {"right", KeyCode::RightArrow},
    {"return", KeyCode::Return},      {"escape", KeyCode::Escape},
    {"space", KeyCode::Space},        {"backspace", KeyCode::Backspace},
    {"tab", KeyCode::Tab},            {"delete", KeyCode::Delete},
    {"leftshift", KeyCode::LeftShift}, {"rightshift", KeyCode::RightShift},
    {"leftcontrol", KeyCode::LeftControl}, {"rightcontrol", KeyCode::RightControl},
    {"leftalt", KeyCode::LeftAlt},    {"rightalt", KeyCode::RightAlt},
    {"other", KeyCode::Other},
}};

} // namespace

std::optional<KeyCode> KeyCodeFromName(const std::string& name) {
    for (const auto& [keyName, key] : NamedKeys)
        if (name == keyName) return key;
    // Accepted on input only; KeyCodeName gives "return" for this key.
    if (name == "enter") return KeyCode::Return;
    if (name.size() == 1) {
        const char c = name[0];
        // "c" gives A + 2, which is C.
        if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
    }
    // "f" alone was already taken as the letter above. For "f12", n goes 1, then 12, giving F1 +
    // 11; "f0" and "f13" fail the range check and end as no key.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
        int n = 0;
        for (size_t i = 1; i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9') return std::nullopt;
            n = n * 10 + (name[i] - '0');
        }
        if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
    }
    return std::nullopt;
}

std::string KeyCodeName(KeyCode key) {
    for (const auto& [keyName, k] : NamedKeys)
        if (k == key) return keyName;
    const int value = static_cast<int>(key);
    if (key >= KeyCode::A && key <= KeyCode::Z) return std::string(1, static_cast<char>('a' + value - static_cast<int>(KeyCode::A)));
    if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9)
        return std::string(1, static_cast<char>('0' + value - static_cast<int>(KeyCode::Alpha0)));
    if (key >= KeyCode::F1 && key <= KeyCode::F12) {
        std::string name(1, 'f');
        name += std::to_string(value - static_cast<int>(KeyCode::F1) + 1);
        return name;
    }
    // Also the result for KeyCode::None; KeyCodeFromName does not accept this word, so it does not
    // convert back.
    return "none";
}

std::string KeyTypedText(KeyCode key) {
    if (key == KeyCode::Space) return " ";
    if (key == KeyCode::Return) return "\n";
    if (key == KeyCode::Backspace) return "\b";
    // For letters and digits the key's name is the very character it types.
    if ((key >= KeyCode::A && key <= KeyCode::Z) || (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9))
        return KeyCodeName(key);
    return {};
}

} // namespace engine
