/*
 * Shows which track is played, with which settings, and how far the player has got. SetInfoBox
 * reads StageInfo and the user settings, hands the mode and monster settings to the two sign
 * methods, resets the counter and works out the bar's step per note. NoteCountUp adds that step on
 * each call, so SetInfoBox must have run first. A reset returns the bar to the size recorded in
 * Awake. Widgets that are not set are skipped.
 */
#include "ui/PlayInfoBox.h"

#include "chart/StageInfo.h"
#include "core/StaticVariables.h"
#include "persistence/SettingManager.h"
#include "persistence/TextChanger.h"
#include "persistence/TextFormat.h"

#include <string>

namespace orbeat {

void PlayInfoBox::Awake() {
    if (!UIManager::OwnsPanel(this)) return;
    Register();
    // Has to be read before any note is counted: NoteCountUp changes this same size, and
    // ResetNoteCount restores the value kept here.
    if (noteProgressBarRect) initProgressBarLength = noteProgressBarRect->SizeDelta();
}

void PlayInfoBox::OnDestroy() { Unregister(); }

void PlayInfoBox::SetInfoBox(int totalNoteCount) {
    StageInfo* stageInfo = StageInfo::Ins();
    const int32_t trackNumber = stageInfo->trackNumber;
    // trackNumber counts from 0, so track 0 is shown as 1.
    if (stageNumberText) stageNumberText->SetText(std::to_string(trackNumber + 1));

    std::string labelKey = "PL_Stage";
    SongInfo song;
    switch (stageInfo->GetTrackType()) {
    case TrackType::Tutorial:
        labelKey = "PL_Tutorial";
        song = stageInfo->GetTutorialSongInfo(trackNumber);
        break;
    case TrackType::Special:
        labelKey = "PL_Special";
        song = stageInfo->GetSpecialSongInfo(trackNumber);
        break;
    default: song = stageInfo->GetSongInfo(trackNumber); break;
    }
    if (stageOrTutorialText) stageOrTutorialText->TextChange(labelKey);
    if (songNameText) songNameText->SetText(song.songName);

    // songSpeed is in tenths: 15 stands for 1.5.
    if (speedText)
        speedText->TextChange("CO_Speed", {TextFormat::Number(stageInfo->songSpeed * 0.1, StaticVariables::f1)});

    const SettingData setting = SettingManager::Ins()->UserSetting();
    ChangeModeSign(setting.playMode);
    ChangeMonsterFreqSign(setting.monsterFreq);

    // The reset comes before the step is computed because room is measured from the bar's current
    // width; a bar already grown would give too small a step.
    ResetNoteCount();
    if (totalNoteText) totalNoteText->SetText(std::to_string(totalNoteCount));
    unitProgressBarLength = {0.0f, 0.0f};
    if (totalNoteCount >= 1 && noteProgressBarRect && noteProgressBarOuterRect) {
        // With a frame 508 wide, a bar placed at 100 and 200 notes, room is 508 - 100 - 8 = 400
        // and each note adds 2 units.
        const float room = noteProgressBarOuterRect->SizeDelta().x - noteProgressBarRect->SizeDelta().x - 8.0f;
        unitProgressBarLength = {room / static_cast<float>(totalNoteCount), 0.0f};
    }
}

void PlayInfoBox::NoteCountUp(int noteCount) {
    if (currentNoteText) currentNoteText->SetText(std::to_string(noteCount));
    // One step per call, whatever noteCount says: number and bar agree only when this is called
    // once for each note.
    if (noteProgressBarRect) noteProgressBarRect->SetSizeDelta(noteProgressBarRect->SizeDelta() + unitProgressBarLength);
    if (noteCountUpAnim) {
        noteCountUpAnim->Stop();
        noteCountUpAnim->Play();
    }
}

void PlayInfoBox::ResetNoteCount() {
    if (currentNoteText) currentNoteText->SetText("0");
    if (noteProgressBarRect) noteProgressBarRect->SetSizeDelta(initProgressBarLength);
}

void PlayInfoBox::ChangeModeSign(PlayMode playMode) {
    const StageInfo* stageInfo = StageInfo::Ins();
    std::shared_ptr<engine::Texture2D> sign = normalModeSp;
    std::string key = "SE_Mode0";
    switch (playMode) {
    case PlayMode::Star3:
        sign = threeStarModeSp;
        key = "SE_Mode1";
        break;
    case PlayMode::Star4:
        sign = fourStarModeSp;
        key = "SE_Mode2";
        break;
    case PlayMode::Star5:
        sign = perfectModeSp;
        key = "SE_Mode3";
        break;
    default:
        // Speed is tested before the track type, so a tutorial at speed 12 gets the three-star
        // sign and SE_Mode0_0, not SE_Mode0_1.
        if (stageInfo->songSpeed > 10) {
            sign = threeStarModeSp;
            key = "SE_Mode0_0";
        } else if (stageInfo->GetTrackType() == TrackType::Tutorial) {
            key = "SE_Mode0_1";
        }
        break;
    }
    if (modeImage) modeImage->SetSprite(sign);
    if (modeText) modeText->TextChange(key);
}

void PlayInfoBox::ChangeMonsterFreqSign(MonsterFreq monsterFreq) {
    std::string key = "SE_Monster0";
    if (StageInfo::Ins()->CornerRatioToTotal() < 0.001f) {
        key = "SE_Monster0_0";
    } else {
        switch (monsterFreq) {
        case MonsterFreq::High: key = "SE_Monster1"; break;
        case MonsterFreq::VeryHigh: key = "SE_Monster2"; break;
        case MonsterFreq::VeryLow: key = "SE_Monster3"; break;
        case MonsterFreq::Low: key = "SE_Monster4"; break;
        default: break;
        }
    }
    if (monsterFreqText) monsterFreqText->TextChange(key);
}

} // namespace orbeat
