/*
 * Loads the packaged table for one language into a map and answers lookups from it. Initialize
 * takes the language from SettingManager, LocalizationChange from its caller. Both go through
 * LocalizationCSVRead, which has LocalizationTable parse the text and then copies the result.
 */
#include "persistence/LocalizationManager.h"

#include "persistence/LocalizationTable.h"
#include "persistence/SettingManager.h"

#include "engine/Application.h"
#include "engine/ResourceError.h"
#include "engine/Resources.h"

#include <iostream>

namespace orbeat {

std::string LocalizationManager::ControlsKey(const std::string& key) {
    return engine::Application::IsMobilePlatform() ? key + "M" : key;
}

namespace {

void ReportLines(const char* what, const std::vector<int>& lines) {
    if (lines.empty()) return;
    std::cerr << "orbeat: " << LocalizationManager::tablePath << ": " << what << " on line";
    if (lines.size() > 1) std::cerr << 's';
    for (int line : lines) std::cerr << ' ' << line;
    std::cerr << '\n';
}

} // namespace

void LocalizationManager::Initialize() {
    localizedTextDict.clear();
    // A stored value other than Korean falls back to English, so the column number is one of these
    // two.
    const orbeat::Language language = SettingManager::Ins()->Language() == orbeat::Language::Korean
                                          ? orbeat::Language::Korean
                                          : orbeat::Language::English;
    LocalizationCSVRead(language);
}

void LocalizationManager::LocalizationCSVRead(orbeat::Language language) {
    // Cleared before the load, so a failed load leaves an empty map instead of the former
    // language's texts.
    localizedTextDict.clear();
    std::string table;
    try {
        table = engine::Resources::LoadText(tablePath);
    } catch (const engine::ResourceError& error) {
        std::cerr << "orbeat: " << error.what() << "; no texts can be shown\n";
        return;
    }
    LocalizationTable read(table, static_cast<int>(language));
    ReportLines("malformed row skipped", read.MalformedLines());
    ReportLines("repeated key ignored", read.DuplicateLines());
    localizedTextDict = read.Texts();
}

void LocalizationManager::LocalizationChange(orbeat::Language language) {
    LocalizationCSVRead(language);
    // Raised after the read, so that listeners calling GetString get the new texts; it is raised
    // after a failed load too.
    OnLocalizationChangeEvent.Invoke();
}

std::optional<std::string> LocalizationManager::GetString(const std::string& key) const {
    const auto found = localizedTextDict.find(key);
    if (found == localizedTextDict.end()) return std::nullopt;
    return found->second;
}

bool LocalizationManager::GetString(const std::string& key, std::string& text) const {
    const auto found = localizedTextDict.find(key);
    if (found == localizedTextDict.end()) return false;
    text = found->second;
    return true;
}

} // namespace orbeat
