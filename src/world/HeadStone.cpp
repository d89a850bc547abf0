/*
 * Fills a headstone's texts and stars from the tile it stands under. GetStoneInfo finds the tile
 * and its song; Start writes every line once, using the star count to tell whether the stage is
 * cleared. It then listens for changes of the item ratio, after which ResetPlayOrClearTimeInfo
 * rebuilds the time line alone. OnDestroy ends the listening.
 */
#include "world/HeadStone.h"

#include "chart/StageInfo.h"
#include "core/StaticVariables.h"
#include "persistence/SettingManager.h"
#include "persistence/TextChanger.h"
#include "persistence/TextFormat.h"
#include "persistence/UserDataManager.h"
#include "world/MapTileParams.h"
#include "world/WorldMapManager.h"
#include "world/WorldMapUIManager.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

#include <string>

namespace orbeat {

namespace {

std::string F1(double value) { return TextFormat::Number(value, StaticVariables::f1); }

} // namespace

// Returns null, with the three outputs untouched, when there is no parent or the parent has no
// MapTileParams; callers must stop then, since key may still be null.
const MapTileParams* HeadStone::GetStoneInfo(const char*& key, TrackType& type, SongInfo& song) const {
    engine::Transform* parent = GetTransform()->Parent();
    const MapTileParams* tile = parent ? parent->GetGameObject()->GetComponent<MapTileParams>() : nullptr;
    if (!tile) return nullptr;
    const StageInfo& info = *StageInfo::Ins();
    switch (tile->GetTrackType()) {
    case TrackType::Tutorial:
        key = StaticVariables::mP_Tutor;
        type = TrackType::Tutorial;
        song = info.GetTutorialSongInfo(tile->StageNumber());
        break;
    case TrackType::Special:
        key = StaticVariables::mP_Special;
        type = TrackType::Special;
        song = info.GetSpecialSongInfo(tile->StageNumber());
        break;
    // Every other track type is treated as a normal stage, and type is set to match, so later
    // look-ups use the same track as the song.
    default:
        key = StaticVariables::mP_Stage;
        type = TrackType::Stage;
        song = info.GetSongInfo(tile->StageNumber());
        break;
    }
    return tile;
}

void HeadStone::Start() {
    const char* key = nullptr;
    TrackType type = TrackType::Stage;
    SongInfo song;
    const MapTileParams* tile = GetStoneInfo(key, type, song);
    if (!tile) return;
    // Stage numbers count from 0 in the data and from 1 on the stone: stage 0 is shown as 1.
    if (stageNumberText) stageNumberText->TextChange(key, {std::to_string(tile->StageNumber() + 1)});
    if (songNameTMP) songNameTMP->SetText(song.songName);
    if (addInfoText) addInfoText->TextChange(song.songGenreString, {std::to_string(song.bPM)});
    const int stars = UserDataManager::Ins()->GetStageStars(tile->StageNumber(), type);
    SetPlayOrClearTimeInfo(*tile, type, stars == 0);
    // With no stars the speed line and the star meshes stay as they were set in the scene.
    if (stars != 0) SetSpeedRecordAndStarMesh(*tile, type, stars);
    if (WorldMapUIManager* overlay = WorldMapUIManager::Ins())
        overlay->OnItemRatioChangeEvent.Add([this] { ResetPlayOrClearTimeInfo(); }, this);
}

void HeadStone::OnDestroy() {
    if (WorldMapUIManager* overlay = WorldMapUIManager::Ins()) overlay->OnItemRatioChangeEvent.RemoveOwner(this);
}

void HeadStone::SetPlayOrClearTimeInfo(const MapTileParams& tile, TrackType type, bool isntClearYet) {
    const SettingData settings = SettingManager::Ins()->UserSetting();
    const UserDataManager& store = *UserDataManager::Ins();
    // An uncleared stage has no clear time to show, so it uses the play time whatever the setting;
    // a cleared one does so only under TryTime.
    const bool isPlayTime = isntClearYet || settings.extraHeartRate == ExtraHeartRate::TryTime;
    const float minutes = isPlayTime ? store.GetStagePlayMinutes(tile.StageNumber(), type)
                                     : store.GetStageClearMinutes(tile.StageNumber(), type);
    if (!itemChanceText) return;
    // Outside the normal play mode, and on tutorials, the line gives the time without a heart
    // chance.
    if (settings.playMode != PlayMode::Normal || type == TrackType::Tutorial) {
        itemChanceText->TextChange(isPlayTime ? StaticVariables::mP_JPlayT : StaticVariables::mP_JClearT, {F1(minutes)});
        return;
    }
    itemChanceText->TextChange(isPlayTime ? StaticVariables::mP_PlayT : StaticVariables::mP_ClearT,
                               {F1(minutes), F1(StageInfo::Ins()->HeartRate(minutes) * 100.0)});
}

void HeadStone::SetSpeedRecordAndStarMesh(const MapTileParams& tile, TrackType type, int stars) {
    if (speedRecordText)
        speedRecordText->TextChange(StaticVariables::mP_SRec, {F1(UserDataManager::Ins()->GetSpeedRecord(tile.StageNumber(), type) / 10.0)});
    const WorldMapManager* map = WorldMapManager::Ins();
    if (!map) return;
    if (firstStar) firstStar->SetSharedMesh(map->GreenStar());
    // The first star is not in this list, hence stars - 1: three stars turn otherStars[0] and [1]
    // yellow. The size test covers a shorter list.
    for (int i = 0; i < stars - 1 && i < static_cast<int>(otherStars.size()); ++i)
        if (otherStars[static_cast<size_t>(i)]) otherStars[static_cast<size_t>(i)]->SetSharedMesh(map->YellowStar());
}

void HeadStone::ResetPlayOrClearTimeInfo() {
    const char* key = nullptr;
    TrackType type = TrackType::Stage;
    SongInfo song;
    const MapTileParams* tile = GetStoneInfo(key, type, song);
    if (!tile) return;
    // Read again, because a stage cleared since Start changes which time is shown.
    const int stars = UserDataManager::Ins()->GetStageStars(tile->StageNumber(), type);
    SetPlayOrClearTimeInfo(*tile, type, stars == 0);
}

} // namespace orbeat
