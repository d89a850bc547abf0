/*
 * Picks the language by prefix from the first locale variable that holds text.
 */
#include "engine/Application.h"

#include <cstdlib>
#include <string>

namespace engine {

SystemLanguage Application::GetSystemLanguage() {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset; LANGUAGE=fr with LANG=ko_KR still gives Other, since
        // the first value decides.
        if (!value || !*value) continue;
        const std::string language(value);
        if (language.rfind("ko", 0) == 0) return SystemLanguage::Korean;
        if (language.rfind("en", 0) == 0) return SystemLanguage::English;
        return SystemLanguage::Other;
    }
    return SystemLanguage::Other;
}

} // namespace engine
