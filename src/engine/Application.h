#pragma once

namespace engine {

enum class SystemLanguage { Korean, English, Other };

// The running application: quitting, the device's language and kind.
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
    // A phone build: touch first, always full screen, no window or presentation settings. False on the
    // desktop build; tests set it to see the phone's layouts.
    static bool IsMobilePlatform() { return mobilePlatform; }
    static void SetMobilePlatform(bool value) { mobilePlatform = value; }

private:
    static inline bool quitting = false;
    static inline int exitCode = 0;
#if defined(__ANDROID__)
    static inline bool mobilePlatform = true;
#else
    static inline bool mobilePlatform = false;
#endif
};

} // namespace engine
