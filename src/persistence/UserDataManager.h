#pragma once

#include "core/GameTypes.h"
#include "core/PersistentService.h"
#include "persistence/StoredFile.h"

#include <filesystem>
#include <vector>

namespace orbeat {

// The player's progress: one result slot per stage, tutorial and the special stage, the progress flags and
// the two forced-open flags, kept in GameData.json in the persistent data folder. The file is read once at
// creation, repaired where values are out of range, set aside as a numbered backup ("GameData_BackUp_{0}.json"
// in the application data folder) when it cannot be loaded or is not exactly the record (a member missing or
// unknown), in which case what can be read is kept, and rewritten whole after every change. Times
// are stored in seconds and handed out in minutes.
//
// Track types pick the slots: Tutorial the tutorial slots, Special the special slot, every other type the
// stage slots; the slot index is the track number.
class UserDataManager : public PersistentService<UserDataManager> {
public:
    // Makes the instance on first use: a bare object named "UserDataManager".
    static void CreateInstance() { CreateBare("UserDataManager"); }

    static constexpr int songSlotCount = stageTrackCount;
    static constexpr int tutorialSlotCount = tutorialTrackCount;
    static constexpr int specialSlotCount = specialTrackCount;
    // Upper bound of a speed record, tenths of normal speed.
    static constexpr int maxSongSpeed = 1000;
    // Upper bound of a stored time, seconds (999 minutes).
    static constexpr float maxSeconds = 59940.0f;

    orbeat::GameProgress GameProgress() const { return gameData.gameProgress; }
    // All stages forced open; all characters forced open.
    bool IsFOS() const { return gameData.isFOS; }
    bool IsFOC() const { return gameData.isFOC; }
    // Stage and tutorial slots (55); the special slot is not counted.
    int AllSlotCount() const { return allSlotCount; }
    // Star totals of the latest GetAllStarsCount; 0 before the first call.
    int LastCheckGreenStars() const { return lastCheckGreenStars; }
    int LastCheckYellowStars() const { return lastCheckYellowStars; }
    // The record in memory, as the file holds it after the latest write.
    const GameData& Data() const { return gameData; }
    // False while the progress in memory is not in the file: since a write failed (until one succeeds), or
    // for the whole run when a damaged file could not be backed up and is left as it is.
    bool IsSaved() const { return file.IsSaved() && !isSavingHeldBack; }
    const std::filesystem::path& FilePath() const { return file.Path(); }

    // Minutes played on the track, clears and defeats together; 0 for a slot number outside the slots.
    float GetStagePlayMinutes(int stageNumber, TrackType trackType = TrackType::Stage) const;
    // Minutes played up to and including the first clear (0 until then, and outside the slots).
    float GetStageClearMinutes(int stageNumber, TrackType trackType = TrackType::Stage) const;
    // Best stars 1 to 5, 0 = never cleared (and outside the slots).
    int GetStageStars(int stageNumber, TrackType trackType = TrackType::Stage) const;
    // Highest song speed of any clear, tenths of normal speed (0 outside the slots).
    int GetSpeedRecord(int stageNumber, TrackType trackType = TrackType::Stage) const;
    // Over the 50 stage and 5 tutorial slots: green = cleared slots, yellow = their stars beyond the first.
    // Both are kept for LastCheckGreenStars and LastCheckYellowStars.
    void GetAllStarsCount(int& greenStars, int& yellowStars);

    // A clear of thisRoundPlaySecond seconds (scaled play time of the attempt) with stars 1 to 5 at songSpeed
    // (tenths): adds the time, fixes the clear time at the first clear, keeps the best stars and the highest
    // speed, writes. A slot number outside the slots does nothing.
    void SetStageClearInfomation(int stageNumber, int stars, float thisRoundPlaySecond, int songSpeed,
                                 TrackType trackType = TrackType::Stage);
    // A defeat or an abandoned play: adds the time (when positive) and writes, even when nothing was added.
    void SetStageDefeatInfomation(int stageNumber, float thisRoundPlaySecond, TrackType trackType = TrackType::Stage);
    // Adds the flags of doneProgress that are not set yet, and writes only then.
    void SetGameProgressIfNecessary(orbeat::GameProgress doneProgress);
    // Replaces all progress with a fresh record and writes.
    void ResetAllUserData();
    // Adds time seconds to every stage slot without a star (tutorials and the special stage untouched), writes.
    void AddPlayTimeAllStages(float time);
    // Toggle the forced-open flags and write.
    void SetForcedOpenStages();
    void SetForcedOpenChars();

protected:
    void Initialize() override;

private:
    void Load();
    // A record can be used unless a short slot list stands next to a long one.
    static bool IsUsable(const GameData& loaded);
    // Takes a usable record, repairs it and rebuilds short lists, writing when that changed something.
    void GameDataValidation(GameData loaded);
    // Repairs every slot into its range; true when something changed.
    static bool ValueValidation(std::vector<StageData>& slots);
    void MakeNewFile();
    void SaveData();
    std::vector<StageData>* SelectSlots(TrackType trackType);
    const std::vector<StageData>* SelectSlots(TrackType trackType) const;
    const StageData* FindSlot(int stageNumber, TrackType trackType) const;
    // Adds seconds (when positive) to the slot's play time, capped at maxSeconds; no write.
    void SetStagePlayTime(int stageNumber, float seconds, TrackType trackType);

    static GameData FreshGameData();

    int allSlotCount = songSlotCount + tutorialSlotCount;
    int lastCheckGreenStars = 0;
    int lastCheckYellowStars = 0;
    StoredFile file;
    GameData gameData;
    // Set when a damaged file could not be backed up: the store then never writes over it in this run.
    bool isSavingHeldBack = false;
};

} // namespace orbeat
