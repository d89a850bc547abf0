/*
 * Holds the player's record in memory and mirrors it to one JSON file. Initialize sets the path
 * and loads; Load adopts the parsed record, repairs it or starts a fresh one. The getters reach
 * their slot through FindSlot, and the public setters change gameData and then call SaveData, the
 * one place where the file is written. Initialize has to run before the rest, since Load and
 * SaveData both work on the path it sets.
 */
#include "persistence/UserDataManager.h"

#include "persistence/BackupCopy.h"
#include "persistence/RecordFormatError.h"
#include "persistence/RecordJson.h"

#include "engine/Files.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

namespace orbeat {

namespace {

constexpr const char* fileName = "GameData.json";
constexpr const char* backupStem = "GameData";

// Bounds a loop by the shorter of the list and its nominal count. A list loaded with 52 slots
// where 50 are expected is kept whole, but counts as 50.
size_t CountedSlots(const std::vector<StageData>& slots, int slotCount) {
    return std::min(slots.size(), static_cast<size_t>(slotCount));
}

} // namespace

void UserDataManager::Initialize() {
    file = StoredFile(engine::Files::PersistentDataPath() / fileName);
    allSlotCount = songSlotCount + tutorialSlotCount;
    Load();
}

// Sizes all three lists to their nominal counts, so that every expected track number has a slot;
// the slots hold StageData's defaults.
GameData UserDataManager::FreshGameData() {
    GameData fresh;
    fresh.stageDatas.resize(songSlotCount);
    fresh.tutorialDatas.resize(tutorialSlotCount);
    fresh.specialDatas.resize(specialSlotCount);
    return fresh;
}

// Ends in one of four ways: no file gives a fresh one, an exact record is adopted, a faulty file
// with a backup is replaced, and a faulty file without a backup stays untouched while the game
// runs from memory.
void UserDataManager::Load() {
    if (!engine::Files::Exists(file.Path())) {
        MakeNewFile();
        return;
    }
    std::vector<std::string> problems;
    std::optional<GameData> loaded;
    std::string reason;
    try {
        const auto text = engine::Files::ReadAllText(file.Path());
        // Sends an unreadable file down the same path as a parse error: the catch below fills
        // reason and loaded stays empty.
        if (!text) throw RecordFormatError("the file cannot be read");
        loaded = RecordJson::ReadGameData(*text, problems);
    } catch (const std::exception& error) {
        reason = error.what();
    }
    if (loaded && !IsUsable(*loaded)) {
        reason = "a slot list is too short while another is too long";
        // From here on an empty loaded stands for both a failed parse and a refused record, so the
        // branches below test nothing else.
        loaded.reset();
    }
    if (loaded && problems.empty()) {
        GameDataValidation(std::move(*loaded));
        return;
    }
    // What is on disk is not exactly the record: it is set aside, byte for byte, before anything replaces it.
    if (loaded) std::cerr << "orbeat: " << file.Path().string() << " is not exactly a progress file (" << RecordFormatError::Summary(problems) << ")\n";
    else std::cerr << "orbeat: " << file.Path().string() << " cannot be loaded (" << reason << ")\n";
    const std::filesystem::path backup = BackupCopy::Make(file.Path(), backupStem);
    if (backup.empty()) {
        std::cerr << "orbeat: no backup of it could be made, so it is left as it is; progress made in this "
                     "session will not be saved\n";
        // Has to be set before GameDataValidation, whose repairs call SaveData and would otherwise
        // overwrite the file.
        isSavingHeldBack = true;
        if (loaded) GameDataValidation(std::move(*loaded));
        else gameData = FreshGameData();
        return;
    }
    std::cerr << "orbeat: the file as it was is kept as " << backup.string()
              << (loaded ? "; the game goes on with what could be read\n" : "; the game starts without progress\n");
    if (!loaded) {
        MakeNewFile();
        return;
    }
    GameDataValidation(std::move(*loaded));
    // Writes even when validation repaired nothing, because the file on disk still has the
    // problems found while parsing.
    SaveData();
}

// GameDataValidation copies the loaded lists into lists of nominal size once one is short, and a
// long list would not fit there. With 50 stages and 5 tutorials expected, 48 and 5 can be rebuilt,
// 52 and 5 is taken as it is, and 48 and 7 is refused.
bool UserDataManager::IsUsable(const GameData& loaded) {
    const bool isShort = loaded.stageDatas.size() < songSlotCount || loaded.tutorialDatas.size() < tutorialSlotCount ||
                         loaded.specialDatas.size() < specialSlotCount;
    const bool isLong = loaded.stageDatas.size() > songSlotCount || loaded.tutorialDatas.size() > tutorialSlotCount ||
                        loaded.specialDatas.size() > specialSlotCount;
    return !(isShort && isLong);
}

void UserDataManager::GameDataValidation(GameData loaded) {
    bool isChanged = ValueValidation(loaded.stageDatas);
    // The call stands left of the || so that it runs even when isChanged is already true; the
    // other way round, these slots would go unrepaired.
    isChanged = ValueValidation(loaded.tutorialDatas) || isChanged;
    isChanged = ValueValidation(loaded.specialDatas) || isChanged;

    const size_t stages = loaded.stageDatas.size();
    const size_t tutorials = loaded.tutorialDatas.size();
    const size_t specials = loaded.specialDatas.size();
    const bool isShort = stages < songSlotCount || tutorials < tutorialSlotCount || specials < specialSlotCount;
    // Lists longer than expected pass here uncut.
    if (!isShort) {
        gameData = std::move(loaded);
        if (isChanged) SaveData();
        return;
    }
    GameData rebuilt = FreshGameData();
    // IsUsable has ruled out a long list beside a short one, so each copy fits and the slots after
    // it keep their defaults.
    std::copy(loaded.stageDatas.begin(), loaded.stageDatas.end(), rebuilt.stageDatas.begin());
    std::copy(loaded.tutorialDatas.begin(), loaded.tutorialDatas.end(), rebuilt.tutorialDatas.begin());
    std::copy(loaded.specialDatas.begin(), loaded.specialDatas.end(), rebuilt.specialDatas.begin());
    // Members outside the lists are carried over one by one; one not named here would come out of
    // a rebuild with its default.
    rebuilt.gameProgress = loaded.gameProgress;
    rebuilt.isFOC = loaded.isFOC;
    rebuilt.isFOS = loaded.isFOS;
    gameData = std::move(rebuilt);
    SaveData();
}

bool UserDataManager::ValueValidation(std::vector<StageData>& slots) {
    bool isChanged = false;
    const auto repair = [&isChanged](auto& value, auto replacement) {
        value = replacement;
        isChanged = true;
    };
    for (StageData& slot : slots) {
        if (slot.stars < 0) repair(slot.stars, 0);
        else if (slot.stars > 5) repair(slot.stars, 5);

        // Play time is clamped before clear time because it is the upper bound of it: 70000 played
        // and 65000 to the clear both become 59940.
        if (slot.playSecond < 0.0f) repair(slot.playSecond, 0.0f);
        else if (slot.playSecond > maxSeconds) repair(slot.playSecond, maxSeconds);

        if (slot.clearSecond < 0.0f) repair(slot.clearSecond, 0.0f);
        else if (slot.clearSecond > slot.playSecond) repair(slot.clearSecond, slot.playSecond);

        // A speed record means something just for a cleared slot, so slots without a star keep
        // theirs unchecked. The floor of 10 is normal speed in tenths.
        if (slot.stars >= 1) {
            if (slot.speedRecord < 10) repair(slot.speedRecord, 10);
            else if (slot.speedRecord > maxSongSpeed) repair(slot.speedRecord, maxSongSpeed);
        }
    }
    return isChanged;
}

void UserDataManager::MakeNewFile() {
    gameData = FreshGameData();
    SaveData();
}

// While saving is held back, the setters still change the record in memory and this does nothing.
void UserDataManager::SaveData() {
    if (isSavingHeldBack) return;
    file.Replace(RecordJson::Write(gameData));
}

std::vector<StageData>* UserDataManager::SelectSlots(TrackType trackType) {
    switch (trackType) {
    case TrackType::Tutorial:
        return &gameData.tutorialDatas;
    case TrackType::Special:
        return &gameData.specialDatas;
    default:
        return &gameData.stageDatas;
    }
}

const std::vector<StageData>* UserDataManager::SelectSlots(TrackType trackType) const {
    return const_cast<UserDataManager*>(this)->SelectSlots(trackType);
}

// Gives null for a number outside the list, which the getters turn into 0. The bound is the list's
// actual length, not the nominal count.
const StageData* UserDataManager::FindSlot(int stageNumber, TrackType trackType) const {
    const std::vector<StageData>* slots = SelectSlots(trackType);
    if (stageNumber < 0 || static_cast<size_t>(stageNumber) >= slots->size()) return nullptr;
    return &(*slots)[static_cast<size_t>(stageNumber)];
}

float UserDataManager::GetStagePlayMinutes(int stageNumber, TrackType trackType) const {
    const StageData* slot = FindSlot(stageNumber, trackType);
    return slot ? slot->playSecond / 60.0f : 0.0f;
}

float UserDataManager::GetStageClearMinutes(int stageNumber, TrackType trackType) const {
    const StageData* slot = FindSlot(stageNumber, trackType);
    return slot ? slot->clearSecond / 60.0f : 0.0f;
}

int UserDataManager::GetStageStars(int stageNumber, TrackType trackType) const {
    const StageData* slot = FindSlot(stageNumber, trackType);
    return slot ? slot->stars : 0;
}

int UserDataManager::GetSpeedRecord(int stageNumber, TrackType trackType) const {
    const StageData* slot = FindSlot(stageNumber, trackType);
    return slot ? slot->speedRecord : 0;
}

// Slots with 5, 3 and 0 stars give green 2 and yellow 6: the sum of 8 less one star for each
// cleared slot.
void UserDataManager::GetAllStarsCount(int& greenStars, int& yellowStars) {
    int green = 0;
    int sum = 0;
    const auto count = [&](const std::vector<StageData>& slots, int slotCount) {
        for (size_t i = 0; i < CountedSlots(slots, slotCount); ++i) {
            if (slots[i].stars == 0) continue;
            ++green;
            sum += slots[i].stars;
        }
    };
    count(gameData.stageDatas, songSlotCount);
    count(gameData.tutorialDatas, tutorialSlotCount);
    lastCheckGreenStars = green;
    lastCheckYellowStars = sum - green;
    greenStars = lastCheckGreenStars;
    yellowStars = lastCheckYellowStars;
}

void UserDataManager::SetStagePlayTime(int stageNumber, float seconds, TrackType trackType) {
    std::vector<StageData>* slots = SelectSlots(trackType);
    if (stageNumber < 0 || static_cast<size_t>(stageNumber) >= slots->size()) return;
    // The negated comparison also turns away NaN, which would otherwise spread into the stored
    // total.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) return;
    StageData& slot = (*slots)[static_cast<size_t>(stageNumber)];
    slot.playSecond = std::min(maxSeconds, slot.playSecond + seconds);
}

void UserDataManager::SetStageClearInfomation(int stageNumber, int stars, float thisRoundPlaySecond, int songSpeed,
                                              TrackType trackType) {
    std::vector<StageData>* slots = SelectSlots(trackType);
    if (stageNumber < 0 || static_cast<size_t>(stageNumber) >= slots->size()) return;
    // The time goes in before the first-clear test, and that test before the stars are raised.
    // After 120 seconds of defeats, a first clear of 60 sets both times to 180; another 60 makes
    // the play time 240 and leaves the clear time at 180.
    SetStagePlayTime(stageNumber, thisRoundPlaySecond, trackType);
    StageData& slot = (*slots)[static_cast<size_t>(stageNumber)];
    if (slot.stars <= 0) slot.clearSecond = slot.playSecond;
    if (slot.stars < stars) slot.stars = stars;
    if (slot.speedRecord < songSpeed) slot.speedRecord = songSpeed;
    SaveData();
}

void UserDataManager::SetStageDefeatInfomation(int stageNumber, float thisRoundPlaySecond, TrackType trackType) {
    const std::vector<StageData>* slots = SelectSlots(trackType);
    // Checked here as well as in SetStagePlayTime, so that a wrong number causes no write either.
    if (stageNumber < 0 || static_cast<size_t>(stageNumber) >= slots->size()) return;
    SetStagePlayTime(stageNumber, thisRoundPlaySecond, trackType);
    SaveData();
}

void UserDataManager::SetGameProgressIfNecessary(orbeat::GameProgress doneProgress) {
    const int32_t current = static_cast<int32_t>(gameData.gameProgress);
    const int32_t done = static_cast<int32_t>(doneProgress);
    // Keeps just the bits that are new: current 0101 and done 0110 leave 0010, so the result
    // becomes 0111 and is written.
    if ((done & ~current) == 0) return;
    gameData.gameProgress = static_cast<orbeat::GameProgress>(current | done);
    SaveData();
}

void UserDataManager::ResetAllUserData() { MakeNewFile(); }

void UserDataManager::AddPlayTimeAllStages(float time) {
    for (size_t i = 0; i < CountedSlots(gameData.stageDatas, songSlotCount); ++i)
        if (gameData.stageDatas[i].stars < 1) SetStagePlayTime(static_cast<int>(i), time, TrackType::Stage);
    // SetStagePlayTime does not write, so the whole loop costs one write.
    SaveData();
}

void UserDataManager::SetForcedOpenStages() {
    gameData.isFOS = !gameData.isFOS;
    SaveData();
}

void UserDataManager::SetForcedOpenChars() {
    gameData.isFOC = !gameData.isFOC;
    SaveData();
}

} // namespace orbeat
