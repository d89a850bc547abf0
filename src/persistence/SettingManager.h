#pragma once

#include "core/GameTypes.h"
#include "core/PersistentService.h"
#include "persistence/StoredFile.h"

#include "engine/Vector3.h"

#include <string>

namespace orbeat {

// The player's settings: the record SettingData, its file SettingData.json in the persistent data folder
// (rewritten whole at every change, set aside as a backup before a damaged one is replaced), how each
// settings row steps, what the settings screen shows for a
// row, the graphics quality the settings imply, the character choice and the camera position of each zoom.
// Memory is the truth; the file mirrors it after each write.
class SettingManager : public PersistentService<SettingManager> {
public:
    // Makes the instance on first use: a bare object named "SettingManager".
    static void CreateInstance() { CreateBare("SettingManager"); }

    // A copy of the whole record.
    SettingData UserSetting() const { return userSetting; }
    // False from a failed write of the file until one succeeds: the settings in memory are not in the file.
    bool IsSaved() const { return file.IsSaved(); }
    const std::filesystem::path& FilePath() const { return file.Path(); }
    // The stored text language (normally Korean 1 or English 2; a hand-edited file may hold any number).
    orbeat::Language Language() const { return userSetting.language; }
    // Sound-effect volume 0 to 10; every effect plays at this × 0.1.
    int32_t VolumeSFX() const { return userSetting.volumeSFX; }
    // Music volume 0 to 10; songs play at this × 0.1.
    int32_t VolumeMusic() const { return userSetting.volumeMusic; }

    // Steps one settings row to its next (isNext) or previous value and writes the file whenever the value
    // changed, so that memory and file always agree. The Language row also reloads the texts and tells
    // every label; the display rows take effect at once. The Resolution row only shows a value and, like
    // unknown rows, does nothing.
    void SetOptionIndex(OptionItem optionItem, bool isNext);
    // The number the settings screen shows for a row: the stored number for the enumerations and volumes,
    // the latency in whole milliseconds (halves to even), 1 or 0 for switches, the engine's quality level;
    // 0 for every other row.
    int GetCurrentOptionIndexForText(OptionItem optionItem) const;
    // The text the settings screen shows for a row that is shown as text: the resolution, the frame-rate
    // limit ("-" for none), the anti-aliasing ("-" or "4x"), the DPI row ("720p"); "" for every other row.
    std::string GetCurrentOptionStringForText(OptionItem optionItem);

    // General tab defaults: play mode, heart rate, monsters, zoom 0, preview and slow move off; latency,
    // language and character stay. Writes when isApply.
    void SetToDefaultGeneralValue(bool isApply);
    // Display and audio tab defaults (a window on the desktop, full screen on phones); the resolution stays.
    // When isApply, applies the display settings and writes.
    void SetToDefaultDisAndAudValue(bool isApply);

    // Stores latency (seconds, no bounds) and writes. A value that is not finite is refused.
    void SetLatency(float latency);
    // Back to defaultLatency, writing only when that changes the value.
    void SetToDefaultLatency();
    // Steps the character cyclically over the four, writes, returns the new one.
    Character SetCharacter(bool isNext);
    // The stored character; a value outside the four is first replaced by BrownGirl and written.
    Character GetCharacter();
    // The neighbour of the stored character in the same cycle, not stored.
    Character GetCharacter(bool isNext);
    void SetToDefaultCharacter();
    // Render-resolution factor of the stored DPI row (0.375 to 1.0); a value outside the table is first
    // replaced by DPI1_000 and written.
    float GetDPIFactor();
    // The frame-rate limits the settings row steps through, lowest first; noFPSLimit (none) comes last.
    static constexpr int fpsLimitSteps[] = {30, 60, 120, 144, 240};
    static constexpr int noFPSLimit = -1;

    // The camera's local position for the stored zoom, and defaultCameraPos minus that position.
    engine::Vector3 GetCameraPosBySightOption() const;
    engine::Vector3 GetCameraPosDiffBetweenNormalBySightOption() const;

    // Seconds of delay a new or reset record starts with.
    static constexpr float defaultLatency = 0.15f;
    // The camera's local position for zoom Normal.
    static constexpr engine::Vector3 defaultCameraPos{0.0f, 5.5f, -3.0f};

protected:
    void Initialize() override;

private:
    // Reads the file. One that cannot be loaded is kept as a backup and replaced by a new file; one with
    // members missing, unknown or damaged is kept as a backup and rewritten with the new-file value of each
    // member that is missing or damaged.
    void Load();
    // Keeps the file as it is now as a backup ("SettingData_BackUp_{0}.json"); false when none could be made.
    bool KeepAsBackup(const char* consequence);
    // The values of a new file: the record's defaults, a window on the desktop (full screen on phones), the
    // device's language when it is Korean, else English.
    static SettingData NewFileValues();
    void MakeNewFile();
    void SaveUserSetting();
    // Applies graphicQuality through the engine (with the presentation), repairing a value outside the four
    // levels to High, then the window mode.
    void InitDisplaySettings();
    // Sets the engine's quality level q, then puts back what a level would override: the vertical sync of
    // the settings, the DPI factor, and the anti-aliasing when it is one of 0, 2, 4, 8.
    void SetQualityLevelExceptSomeElements(int q);
    // Vertical sync and the frame-rate limit (none for noFPSLimit or any value below 1).
    void ApplyPresentation() const;
    // Full screen unless isWindowMode; a request only when the screen is in the other mode.
    void ApplyWindowMode() const;
    void StepFPSLimit(bool isNext);
    void StepLanguage(bool isNext);
    void StepLatency(bool isNext);
    void StepAntiAliasing(bool isNext);
    void StepGraphicQuality(bool isNext);
    void StepDPIFactor(bool isNext);
    void StepVolume(int32_t& volume, bool isNext);

    // Cyclic: past the last value is the first, before the first is the last.
    static int GetNextOrPreviousEnumIndex(int index, int count, bool isNext);
    // Bounded: stops at the first and the last value.
    static int GetNextOrPreviousEnumIndexNoRotate(int index, int count, bool isNext);

    SettingData userSetting;
    StoredFile file;
    GraphicQuality defaultGraphicQuality = GraphicQuality::High;
    // Index into the screen's resolution list that the Resolution row shows; nothing changes it.
    int virtualResIndex = 0;
};

} // namespace orbeat
