/*
 * Keeps one settings record in memory, mirrors it to a JSON file and pushes the display part of it
 * into the engine. Start-up reads or creates the file first and applies quality, presentation and
 * window mode afterwards, so the engine is set from the loaded values. A step on a settings row
 * changes the record, saves it and, for the display rows, passes the new value to the engine.
 * Numbers from the file can lie outside an enumeration or table, so several methods check the
 * range at the point of use, and some of them repair the record and save it even though they look
 * like plain getters.
 */
#include "persistence/SettingManager.h"

#include "persistence/BackupCopy.h"
#include "persistence/LocalizationManager.h"
#include "persistence/RecordFormatError.h"
#include "persistence/RecordJson.h"

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/QualitySettings.h"
#include "engine/Screen.h"

#include <cmath>
#include <iostream>
#include <filesystem>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace orbeat {

namespace {

constexpr const char* fileName = "SettingData.json";
constexpr const char* backupStem = "SettingData";
constexpr const char* none = "";
constexpr const char* bar = "-";

// One render-resolution choice: the factor given to the engine and the text shown for it.
struct DPIRow {
    float factor;
    const char* text;
};
// The position in the table is the stored number of the DPI row, so reordering it changes what
// existing files mean: 1 selects 0.5 and "720p".
constexpr DPIRow dpiTable[] = {{0.375f, "540p"}, {0.5f, "720p"}, {0.75f, "1080p"}, {1.0f, "1440p"}};
// Must equal the number of rows in dpiTable, because it is the only bound checked before the table
// is indexed.
constexpr int dpiCount = 4;
constexpr int qualityCount = 4;
constexpr int characterCount = 4;

// Guards the engine call made after a quality change: a stored count such as 3 is not passed on.
bool IsAntiAliasingStep(int32_t samples) { return samples == 0 || samples == 2 || samples == 4 || samples == 8; }

// Gives the number behind an enumeration value, also when that number names no enumerator, so that
// callers can compare it with a count before trusting it.
template <class Enum>
int Index(Enum value) {
    return static_cast<int>(value);
}

} // namespace

// The order matters: Load needs the path held by file, and InitDisplaySettings applies and may
// repair the record that Load has filled.
void SettingManager::Initialize() {
    file = StoredFile(engine::Files::PersistentDataPath() / fileName);
    defaultGraphicQuality = GraphicQuality::High;
    Load();
    InitDisplaySettings();
}

void SettingManager::Load() {
    if (!engine::Files::Exists(file.Path())) {
        MakeNewFile();
        return;
    }
    // Collects what was wrong with single members; damage to the text as a whole arrives as an
    // exception instead.
    std::vector<std::string> problems;
    try {
        const auto text = engine::Files::ReadAllText(file.Path());
        // An unreadable file is turned into the same error as a malformed one, so both take the
        // single recovery path below.
        if (!text) throw RecordFormatError("the file cannot be read");
        // The new-file values serve as the fallback, so a member the text lacks or damages already
        // holds a usable value when the record comes back.
        userSetting = RecordJson::ReadSettingData(*text, NewFileValues(), problems);
    } catch (const RecordFormatError& error) {
        std::cerr << "orbeat: " << file.Path().string() << " cannot be loaded (" << error.what() << ")\n";
        KeepAsBackup("; starting with new settings");
        MakeNewFile();
        return;
    }
    // A file that reads without problems is not rewritten at start-up.
    if (problems.empty()) return;
    // A member that is missing or damaged takes the value a new file has; the rest stays as the player set it.
    std::cerr << "orbeat: " << file.Path().string() << " is not exactly a settings file ("
              << RecordFormatError::Summary(problems) << ")\n";
    // The repaired record is written only once a copy of the old text exists; otherwise the
    // damaged file keeps its content until a later save.
    if (KeepAsBackup("; what is missing or damaged takes the value of new settings")) SaveUserSetting();
}

// Reports the outcome on standard error, adding consequence to the success message to say what
// happens next. An empty path from BackupCopy::Make means that no copy was made.
bool SettingManager::KeepAsBackup(const char* consequence) {
    const std::filesystem::path backup = BackupCopy::Make(file.Path(), backupStem);
    if (backup.empty()) {
        std::cerr << "orbeat: no backup of it could be made, so it is left as it is until a setting changes\n";
        return false;
    }
    std::cerr << "orbeat: the file as it was is kept as " << backup.string() << consequence << "\n";
    return true;
}

// Only the window mode and the language depend on the device; the other values are the defaults of
// SettingData. Load uses the result as its fallback and the display reset copies its fields from
// it, so a changed default reaches both.
SettingData SettingManager::NewFileValues() {
    SettingData values;
    values.isWindowMode = !engine::Application::IsMobilePlatform();
    values.language = engine::Application::GetSystemLanguage() == engine::SystemLanguage::Korean ? orbeat::Language::Korean
                                                                                                : orbeat::Language::English;
    return values;
}

void SettingManager::MakeNewFile() {
    userSetting = NewFileValues();
    SaveUserSetting();
}

// Writes the complete record each time. The result of Replace is not passed on: after a failed
// write the change stays in memory and IsSaved tells callers about it.
void SettingManager::SaveUserSetting() { file.Replace(RecordJson::Write(userSetting)); }

// Checks the stored quality before it reaches the engine. A value outside 0 to 3 is replaced in
// the record and saved, so the repair is not needed again at the next start.
void SettingManager::InitDisplaySettings() {
    const int quality = Index(userSetting.graphicQuality);
    if (quality >= 0 && quality < qualityCount) {
        SetQualityLevelExceptSomeElements(quality);
    } else {
        SetQualityLevelExceptSomeElements(Index(defaultGraphicQuality));
        userSetting.graphicQuality = defaultGraphicQuality;
        SaveUserSetting();
    }
    ApplyWindowMode();
}

// SetLevel has to come first, since the calls after it restore settings that the level may have
// changed. GetDPIFactor can write the file here if it has to repair the stored row.
void SettingManager::SetQualityLevelExceptSomeElements(int q) {
    engine::QualitySettings::SetLevel(q);
    ApplyPresentation();
    engine::QualitySettings::SetRenderScale(GetDPIFactor());
    if (IsAntiAliasingStep(userSetting.antiAliasing))
        engine::QualitySettings::SetAntiAliasing(userSetting.antiAliasing);
}

void SettingManager::ApplyPresentation() const {
    engine::QualitySettings::SetVSyncCount(userSetting.isVsync ? 1 : 0);
    // Zero and negative limits all reach the engine as 0, so noFPSLimit (-1) becomes 0 while 60
    // stays 60.
    engine::QualitySettings::SetTargetFrameRate(userSetting.fPSLimit > 0 ? userSetting.fPSLimit : 0);
}

void SettingManager::ApplyWindowMode() const {
    const bool fullScreen = !userSetting.isWindowMode;
    if (engine::Screen::FullScreen() != fullScreen) engine::Screen::SetFullScreen(fullScreen);
}

// With a count of 4, next after 3 gives 0 and previous before 0 gives 3.
int SettingManager::GetNextOrPreviousEnumIndex(int index, int count, bool isNext) {
    if (isNext) return index < count - 1 ? index + 1 : 0;
    return index > 0 ? index - 1 : count - 1;
}

// With a count of 4, next at 3 stays 3 and previous at 0 stays 0, which lets the caller detect
// that nothing changed.
int SettingManager::GetNextOrPreviousEnumIndexNoRotate(int index, int count, bool isNext) {
    if (isNext) return index < count - 1 ? index + 1 : count - 1;
    return index > 0 ? index - 1 : 0;
}

// The simple rows change the record and save it here; rows with bounds, irregular steps or effects
// on other services go to a Step method. The literal counts passed below set the length of each
// cycle, so a value added at the end of an enumeration is not reached by stepping until its count
// is raised.
void SettingManager::SetOptionIndex(OptionItem optionItem, bool isNext) {
    switch (optionItem) {
    case OptionItem::PlayMode:
        userSetting.playMode = PlayMode{GetNextOrPreviousEnumIndex(Index(userSetting.playMode), 4, isNext)};
        SaveUserSetting();
        break;
    case OptionItem::ExtraHeartRate:
        // With two values both directions lead to the other one, so this row acts as a switch.
        userSetting.extraHeartRate =
            ExtraHeartRate{GetNextOrPreviousEnumIndex(Index(userSetting.extraHeartRate), 2, isNext)};
        SaveUserSetting();
        break;
    case OptionItem::Zoom:
        userSetting.zoom = Zoom{GetNextOrPreviousEnumIndex(Index(userSetting.zoom), 3, isNext)};
        SaveUserSetting();
        break;
    case OptionItem::MonsterFreq:
        userSetting.monsterFreq = MonsterFreq{GetNextOrPreviousEnumIndex(Index(userSetting.monsterFreq), 5, isNext)};
        SaveUserSetting();
        break;
    case OptionItem::Latency:
        StepLatency(isNext);
        break;
    case OptionItem::MusicPreview:
        userSetting.isMusicPreview = !userSetting.isMusicPreview;
        SaveUserSetting();
        break;
    case OptionItem::SlowMove:
        userSetting.isSlowMove = !userSetting.isSlowMove;
        SaveUserSetting();
        break;
    case OptionItem::HitErrorBar:
        userSetting.isHitErrorBar = !userSetting.isHitErrorBar;
        SaveUserSetting();
        break;
    case OptionItem::Language:
        StepLanguage(isNext);
        break;
    case OptionItem::AntiAliasing:
        StepAntiAliasing(isNext);
        break;
    case OptionItem::GraphicQuality:
        StepGraphicQuality(isNext);
        break;
    case OptionItem::DPIFactor:
        StepDPIFactor(isNext);
        break;
    case OptionItem::VolumeMusic:
        StepVolume(userSetting.volumeMusic, isNext);
        break;
    case OptionItem::VolumeSFX:
        StepVolume(userSetting.volumeSFX, isNext);
        break;
    case OptionItem::WindowMode:
        userSetting.isWindowMode = !userSetting.isWindowMode;
        SaveUserSetting();
        ApplyWindowMode();
        break;
    case OptionItem::Vsync:
        userSetting.isVsync = !userSetting.isVsync;
        SaveUserSetting();
        ApplyPresentation();
        break;
    case OptionItem::FPSLimit:
        StepFPSLimit(isNext);
        break;
    default:
        break;
    }
}

// A value brought back into range by a step is written like any other change; only a step that changes
// nothing leaves the file alone.
void SettingManager::StepLatency(bool isNext) {
    // Works on the member itself through a reference; before keeps the old value for the
    // comparison at the end. One step is 0.01 seconds, so 0.15 goes to about 0.16 or 0.14.
    float& latency = userSetting.latency;
    const float before = latency;
    if (isNext) {
        // The sum is capped as well, so 0.995 becomes 1.0 and not 1.005.
        latency = latency >= 1.0f ? 1.0f : std::fmin(latency + 0.01f, 1.0f);
    } else if (latency <= 0.0f) {
        latency = 0.0f;
    } else {
        latency -= 0.01f;
        // A remainder smaller than one step, such as 0.005, ends at exactly zero instead of going
        // negative.
        if (latency <= 0.0f) latency = 0.0f;
    }
    if (latency != before) SaveUserSetting();
}

void SettingManager::StepFPSLimit(bool isNext) {
    // The steps in order, none last; a stored value between two steps goes to the neighbour on its side.
    constexpr int lowest = fpsLimitSteps[0];
    // Taking the last element as the highest relies on fpsLimitSteps being in ascending order, as
    // do both loops below.
    constexpr int highest = fpsLimitSteps[std::size(fpsLimitSteps) - 1];
    const int32_t current = userSetting.fPSLimit;
    int32_t next = current;
    if (isNext) {
        // None is the result unless a larger step is found: 100 goes to 120, 240 goes to none, and
        // none stays none.
        next = noFPSLimit;
        if (current != noFPSLimit) {
            for (const int step : fpsLimitSteps) {
                if (step > current) {
                    next = step;
                    break;
                }
            }
        }
    } else if (current == noFPSLimit || current > highest) {
        // Going back from none, or from a limit above the table, lands on 240.
        next = highest;
    } else {
        // The last step below the current value wins, so 100 goes to 60. At 30 no step is smaller
        // and the result stays 30, which ends in the early return.
        next = lowest;
        for (const int step : fpsLimitSteps)
            if (step < current) next = step;
    }
    if (next == current) return;
    userSetting.fPSLimit = next;
    SaveUserSetting();
    ApplyPresentation();
}

void SettingManager::StepLanguage(bool isNext) {
    // The language numbers start at 1 while the cycle helper counts from 0, hence the shift down
    // here and back up below: English 2 becomes index 1, steps to 0 and is stored as Korean 1.
    const int index = GetNextOrPreviousEnumIndex(Index(userSetting.language) - 1, 2, isNext);
    userSetting.language = orbeat::Language{index + 1};
    // Absent only while a template is being built; it then reads the new language when it is made.
    if (LocalizationManager* localization = LocalizationManager::Ins())
        localization->LocalizationChange(userSetting.language);
    SaveUserSetting();
}

// Moves along 0, 2, 4, 8 and stops at both ends. A stored count outside these matches no branch,
// so the method returns without touching the engine or the file.
void SettingManager::StepAntiAliasing(bool isNext) {
    const int32_t current = userSetting.antiAliasing;
    int32_t next = current;
    if (isNext) {
        if (current == 0) next = 2;
        else if (current == 2) next = 4;
        else if (current == 4) next = 8;
    } else {
        if (current == 8) next = 4;
        else if (current == 4) next = 2;
        else if (current == 2) next = 0;
    }
    if (next == current) return;
    userSetting.antiAliasing = next;
    engine::QualitySettings::SetAntiAliasing(next);
    SaveUserSetting();
}

void SettingManager::StepGraphicQuality(bool isNext) {
    // Steps from the level the engine reports, not from the stored one, and reads the level back
    // afterwards, so the record takes what the engine actually has. If that equals the stored
    // quality, nothing is written.
    SetQualityLevelExceptSomeElements(engine::QualitySettings::Level() + (isNext ? 1 : -1));
    const int level = engine::QualitySettings::Level();
    if (level == Index(userSetting.graphicQuality)) return;
    userSetting.graphicQuality = GraphicQuality{level};
    SaveUserSetting();
}

void SettingManager::StepDPIFactor(bool isNext) {
    // Does not wrap: 2 (1080p) steps up to 3 (1440p) and stays there on a further step, in which
    // case the render scale is not set again.
    const int next = GetNextOrPreviousEnumIndexNoRotate(Index(userSetting.dPIFactor), dpiCount, isNext);
    if (next != Index(userSetting.dPIFactor)) {
        userSetting.dPIFactor = DPIFactor{next};
        SaveUserSetting();
        engine::QualitySettings::SetRenderScale(GetDPIFactor());
    }
    SaveUserSetting();
}

// Takes the member by reference so that the music and effects rows share the same bounds. Next
// turns 9 into 10 and anything above 9 into 10; previous turns zero or a negative value into 0.
void SettingManager::StepVolume(int32_t& volume, bool isNext) {
    const int32_t before = volume;
    if (isNext) volume = volume > 9 ? 10 : volume + 1;
    else volume = volume <= 0 ? 0 : volume - 1;
    if (volume != before) SaveUserSetting();
}

int SettingManager::GetCurrentOptionIndexForText(OptionItem optionItem) const {
    switch (optionItem) {
    case OptionItem::PlayMode:
        return Index(userSetting.playMode);
    case OptionItem::ExtraHeartRate:
        return Index(userSetting.extraHeartRate);
    case OptionItem::Zoom:
        return Index(userSetting.zoom);
    case OptionItem::MonsterFreq:
        return Index(userSetting.monsterFreq);
    case OptionItem::DPIFactor:
        return Index(userSetting.dPIFactor);
    case OptionItem::VolumeMusic:
        return userSetting.volumeMusic;
    case OptionItem::VolumeSFX:
        return userSetting.volumeSFX;
    case OptionItem::Latency: {
        // nearbyint rounds halves to the even neighbour in the default rounding mode.
        const float milliseconds = std::nearbyint(userSetting.latency * 1000.0f);
        // Converting a NaN or an out-of-range float to int is undefined behaviour, so these cases
        // are answered before the cast. The bound is 2147483648 because a float holds that power
        // of two exactly, but not the largest int.
        if (std::isnan(milliseconds)) return 0;
        if (milliseconds < -2147483648.0f) return std::numeric_limits<int>::min();
        if (milliseconds >= 2147483648.0f) return std::numeric_limits<int>::max();
        return static_cast<int>(milliseconds);
    }
    case OptionItem::MusicPreview:
        return userSetting.isMusicPreview ? 1 : 0;
    case OptionItem::SlowMove:
        return userSetting.isSlowMove ? 1 : 0;
    case OptionItem::HitErrorBar:
        return userSetting.isHitErrorBar ? 1 : 0;
    case OptionItem::WindowMode:
        return userSetting.isWindowMode ? 1 : 0;
    case OptionItem::Vsync:
        return userSetting.isVsync ? 1 : 0;
    case OptionItem::GraphicQuality:
        // Reports the level in use by the engine, the same source StepGraphicQuality steps from.
        return engine::QualitySettings::Level();
    default:
        return 0;
    }
}

std::string SettingManager::GetCurrentOptionStringForText(OptionItem optionItem) {
    switch (optionItem) {
    case OptionItem::Resolution: {
        const auto& resolutions = engine::Screen::ResolutionTexts();
        // The sign is tested before the cast to size_t, which would turn a negative index into a
        // huge one.
        if (virtualResIndex >= 0 && static_cast<size_t>(virtualResIndex) < resolutions.size())
            return resolutions[static_cast<size_t>(virtualResIndex)];
        return none;
    }
    case OptionItem::FPSLimit:
        return userSetting.fPSLimit == -1 ? bar : std::to_string(userSetting.fPSLimit);
    case OptionItem::AntiAliasing:
        return userSetting.antiAliasing == 0 ? bar : std::to_string(userSetting.antiAliasing) + "x";
    case OptionItem::DPIFactor: {
        const int index = Index(userSetting.dPIFactor);
        // Only displays: an index outside the table gives "Unknown" and leaves the record alone,
        // whereas GetDPIFactor replaces it.
        return index >= 0 && index < dpiCount ? dpiTable[index].text : "Unknown";
    }
    default:
        return none;
    }
}

// Without isApply the defaults are already in memory but not in the file; the next save of any
// setting writes them too.
void SettingManager::SetToDefaultGeneralValue(bool isApply) {
    userSetting.playMode = PlayMode::Normal;
    userSetting.extraHeartRate = ExtraHeartRate::ClearTime;
    userSetting.monsterFreq = MonsterFreq::Normal;
    userSetting.zoom = Zoom::Normal;
    userSetting.isMusicPreview = false;
    userSetting.isSlowMove = false;
    userSetting.isHitErrorBar = true;
    if (isApply) SaveUserSetting();
}

void SettingManager::SetToDefaultDisAndAudValue(bool isApply) {
    // Built afresh so that the window mode follows the platform; the language in it is
    // deliberately not copied.
    const SettingData defaults = NewFileValues();
    userSetting.isWindowMode = defaults.isWindowMode;
    userSetting.isVsync = defaults.isVsync;
    userSetting.fPSLimit = defaults.fPSLimit;
    userSetting.antiAliasing = defaults.antiAliasing;
    userSetting.graphicQuality = defaults.graphicQuality;
    userSetting.dPIFactor = defaults.dPIFactor;
    userSetting.volumeMusic = defaults.volumeMusic;
    userSetting.volumeSFX = defaults.volumeSFX;
    if (!isApply) return;
    // Applied before the save, so a value repaired on the way is part of the final write.
    InitDisplaySettings();
    SaveUserSetting();
}

void SettingManager::SetLatency(float latency) {
    // JSON has no notation for NaN or infinity, so such a value could not be stored as a number.
    // Finite values are taken as they are, without the 0 to 1 range that StepLatency steps within.
    if (!std::isfinite(latency)) {
        std::cerr << "orbeat: a latency that is not a number was not stored\n";
        return;
    }
    userSetting.latency = latency;
    SaveUserSetting();
}

void SettingManager::SetToDefaultLatency() {
    // Exact comparison of floats is enough here, since a reset stores this very constant.
    if (userSetting.latency == defaultLatency) return;
    userSetting.latency = defaultLatency;
    SaveUserSetting();
}

Character SettingManager::SetCharacter(bool isNext) {
    // GetCharacter repairs an invalid value first, so the step starts from 0 to 3; next after 3
    // gives 0.
    const Character current = GetCharacter();
    userSetting.character = Character{GetNextOrPreviousEnumIndex(Index(current), characterCount, isNext)};
    SaveUserSetting();
    return userSetting.character;
}

// Not a pure getter: it can change the record and write the file, which is why it is not const.
Character SettingManager::GetCharacter() {
    const int index = Index(userSetting.character);
    if (index < 0 || index >= characterCount) {
        userSetting.character = Character::BrownGirl;
        SaveUserSetting();
    }
    return userSetting.character;
}

Character SettingManager::GetCharacter(bool isNext) {
    // The neighbour is only returned, but the inner GetCharacter may still repair and save the
    // current choice.
    return Character{GetNextOrPreviousEnumIndex(Index(GetCharacter()), characterCount, isNext)};
}

void SettingManager::SetToDefaultCharacter() {
    userSetting.character = Character::BrownGirl;
    SaveUserSetting();
}

float SettingManager::GetDPIFactor() {
    const int index = Index(userSetting.dPIFactor);
    if (index >= 0 && index < dpiCount) return dpiTable[index].factor;
    userSetting.dPIFactor = DPIFactor::DPI1_000;
    SaveUserSetting();
    // The same factor as the last row of dpiTable.
    return 1.0f;
}

// A stored zoom that is neither Out nor In gets the default position, without a repair of the
// record.
engine::Vector3 SettingManager::GetCameraPosBySightOption() const {
    switch (userSetting.zoom) {
    case Zoom::Out:
        return {0.0f, 6.3f, -3.6f};
    case Zoom::In:
        return {0.0f, 4.5f, -2.25f};
    default:
        return defaultCameraPos;
    }
}

engine::Vector3 SettingManager::GetCameraPosDiffBetweenNormalBySightOption() const {
    // For Zoom::In this gives (0, 1.0, -0.75), for Zoom::Out (0, -0.8, 0.6), and for the default
    // position zero.
    return defaultCameraPos - GetCameraPosBySightOption();
}

} // namespace orbeat
