#pragma once

namespace engine {

enum class SystemLanguage { Korean, English, Other };

// The running application: quitting and the device's language.
class Application {
public:
    // Asks the frame loop to end after the current frame; the process then exits with exitCode.
    static void Quit(int code = 0) {
        quitting = true;
        exitCode = code;
    }
    static bool IsQuitting() { return quitting; }
    static int ExitCode() { return exitCode; }
    // Clears a quit request (a new run in the same process, as tests do).
    static void ResetQuit() {
        quitting = false;
        exitCode = 0;
    }
    // The language of the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, first one set): Korean for
    // "ko…", English for "en…", otherwise Other.
    static SystemLanguage GetSystemLanguage();

private:
    static inline bool quitting = false;
    static inline int exitCode = 0;
};

} // namespace engine
