#pragma once

#include "core/GameTypes.h"
#include "core/PersistentService.h"

#include "engine/Event.h"

#include <optional>
#include <string>
#include <unordered_map>

namespace orbeat {

// The texts the game shows, in the current language, read from the packaged table at tablePath (key, Korean,
// English). Holds one language at a time and tells every label when the language changes.
class LocalizationManager : public PersistentService<LocalizationManager> {
public:
    // Makes the instance on first use: a bare object named "LocalizationManager".
    static void CreateInstance() { CreateBare("LocalizationManager"); }

    // Resource path of the table.
    static constexpr const char* tablePath = "Localization/Localization_csv";

    // Raised after a language change, once the texts of the new language are in place.
    engine::Event<> OnLocalizationChangeEvent;

    // Replaces the texts with those of language (its number is the table's column). A table that is missing
    // leaves no texts; malformed rows are skipped. Both are reported on standard error.
    void LocalizationCSVRead(orbeat::Language language);
    // LocalizationCSVRead(language), then OnLocalizationChangeEvent.
    void LocalizationChange(orbeat::Language language);
    // The text of key, or nothing when the table lacks it.
    std::optional<std::string> GetString(const std::string& key) const;
    // The same through text; false (text untouched) when the key is missing.
    bool GetString(const std::string& key, std::string& text) const;
    bool HasKey(const std::string& key) const { return localizedTextDict.contains(key); }
    // The key of a text that tells the player how to press: key itself on the desktop (any key; mouse
    // buttons are no presses), key + "M" on a phone build (a tap on the screen).
    static std::string ControlsKey(const std::string& key);

protected:
    // Reads the table in the settings' language: Korean when the stored language is 1, English otherwise.
    void Initialize() override;

private:
    std::unordered_map<std::string, std::string> localizedTextDict;
};

} // namespace orbeat
