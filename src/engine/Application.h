#pragma once

namespace engine {

enum class SystemLanguage { Korean, English, Other };

// The running application: quitting and the device's language.
class Application {
public:
    // Asks the frame loop to end after the current frame.
    static void Quit() { quitting = true; }
    static bool IsQuitting() { return quitting; }
    // Clears a quit request (a new run in the same process, as tests do).
    static void ResetQuit() { quitting = false; }
    // The language of the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, first one set): Korean for
    // "ko…", English for "en…", otherwise Other.
    static SystemLanguage GetSystemLanguage();

private:
    static inline bool quitting = false;
};

} // namespace engine
