#pragma once

#include "engine/KeyCode.h"

#include <string>
#include <vector>

namespace orbeat {

// A key pressed when the song's audio position reaches a time.
struct ScriptedPress {
    double seconds = 0.0;
    engine::KeyCode key = engine::KeyCode::None;
};

// Reads an inputs file: one press per line, "<seconds of audio position> <key>" (key names as
// engine::KeyCodeFromName knows them: space, return, up, a, ...); "#" starts a comment, blank lines are
// skipped.
class InputsFile {
public:
    // The presses of text, or an empty list and error naming the line that is wrong.
    static std::vector<ScriptedPress> Parse(const std::string& text, std::string& error);
};

} // namespace orbeat
