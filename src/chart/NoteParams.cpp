/*
 * Moves a note's stone towards its resting place as a function of song distance rather than
 * elapsed time, so the same distance gives the same pose. InitSetNotePosOrRotAction binds one of
 * six placement methods; the frame step feeds it the remaining distance until HitNote sets isStop.
 * From then on only a taken hold-on keeps changing, through its column. Taking a freeze note calls
 * the other subscribed notes through the shared FreezeAction, and they read
 * currentFreezingDistance, so that entry must be set first. Neighbours are reached by index in the
 * shared noteList, with range and null checks.
 */
#include "chart/NoteParams.h"

#include "chart/NoteStoneHoldOn.h"
#include "chart/StageInfo.h"
#include "music/MusicManager.h"

namespace orbeat {

using engine::Quaternion;
using engine::Vector3;

namespace {

float UnitAngle() { return StageInfo::Ins()->unitAngleDeg; }

} // namespace

// Call this once per note, after targetPos, targetRot, comeType and noteType are set: a second
// call would add another placement, and both would run on each step.
void NoteParams::InitSetNotePosOrRotAction(float initDistance) {
    const bool isCircle = comeType == Coordinate::Circle;
    switch (noteType) {
    case NoteType::FrontFromLeft:
        if (isCircle) SetNotePosOrRotAction.Add([this](float a) { SetNoteRotationFFL(a); });
        else SetNotePosOrRotAction.Add([this](float a) { SetNotePositionFFL(a); });
        break;
    case NoteType::FrontFromRight:
        if (isCircle) SetNotePosOrRotAction.Add([this](float a) { SetNoteRotationFFR(a); });
        else SetNotePosOrRotAction.Add([this](float a) { SetNotePositionFFR(a); });
        break;
    case NoteType::Left:
    case NoteType::Right:
        if (isCircle) SetNotePosOrRotAction.Add([this](float a) { SetNoteRotationLOR(a); });
        else SetNotePosOrRotAction.Add([this](float a) { SetNotePositionLOR(a); });
        break;
    }
    SetNotePosOrRotAction.Invoke(initDistance);
}

// With noteRealDistance 12 and song distance 10, adjust is -2 and the stone sits 2 units along the
// target's negative x axis. It meets targetPos at adjust 0 and, if not taken, slides on past it.
void NoteParams::SetNotePositionFFL(float adjust) {
    GetTransform()->SetLocalPosition(targetPos + targetRot * Vector3(adjust, 0.0f, 0.0f));
    GetTransform()->SetLocalRotation(targetRot);
}

void NoteParams::SetNotePositionFFR(float adjust) {
    GetTransform()->SetLocalPosition(targetPos + targetRot * Vector3(-adjust, 0.0f, 0.0f));
    GetTransform()->SetLocalRotation(targetRot);
}

void NoteParams::SetNotePositionLOR(float adjust) {
    GetTransform()->SetLocalPosition(targetPos + targetRot * Vector3(0.0f, 0.0f, -adjust));
    GetTransform()->SetLocalRotation(targetRot);
}

// Circle arrivals keep the position fixed and turn the node instead: each unit of adjust is worth
// UnitAngle degrees, reaching targetRot at 0.
void NoteParams::SetNoteRotationFFL(float adjust) {
    GetTransform()->SetLocalPosition(targetPos);
    GetTransform()->SetLocalRotation(targetRot * Quaternion::AngleAxis(UnitAngle() * adjust, Vector3::Forward()));
}

void NoteParams::SetNoteRotationFFR(float adjust) {
    GetTransform()->SetLocalPosition(targetPos);
    GetTransform()->SetLocalRotation(targetRot * Quaternion::AngleAxis(-UnitAngle() * adjust, Vector3::Forward()));
}

void NoteParams::SetNoteRotationLOR(float adjust) {
    GetTransform()->SetLocalPosition(targetPos);
    GetTransform()->SetLocalRotation(targetRot * Quaternion::AngleAxis(UnitAngle() * adjust, Vector3::Right()));
}

bool NoteParams::IsStoneVisible() const {
    const engine::Transform* pivot = stonePivotTrans.Get();
    return pivot && pivot->GetGameObject()->ActiveSelf();
}

void NoteParams::Update() {
    const MusicManager* music = MusicManager::Ins();
    if (!music || !music->IsPlaying()) return;
    FollowSongDistance(music->SongModifiedDistance());
}

void NoteParams::FollowSongDistance(float songModifiedDistance) {
    if (!IsStoneVisible() || isFreezing) return;
    if (!isStop) {
        SetNotePosOrRotAction.Invoke(songModifiedDistance - noteRealDistance);
    } else if (isHoldOn) {
        // Measured from noteDistance, not noteRealDistance, so the column's length is the song
        // distance since the hold was due.
        RaiseHoldColumn(songModifiedDistance - noteDistance);
    }
}

void NoteParams::RaiseHoldColumn(float distance) {
    if (engine::Transform* stone = stoneTrans.Get())
        if (auto* holdOn = stone->GetGameObject()->GetComponentInChildren<NoteStoneHoldOn>(true))
            holdOn->StoneScaleYUp(distance);
    if (engine::GameObject* mark = detection.Get())
        mark->GetTransform()->SetLocalPosition({0.0f, distance + 0.01f, -0.3f});
}

void NoteParams::HitNote() {
    isStop = true;
    GetTransform()->SetLocalPosition(targetPos);
    GetTransform()->SetLocalRotation(targetRot);
    DetectionSpriteOn();
    if (!isConnected && !isHoldOn)
        if (engine::ClipPlayer* anim = noteHitAnim.Get()) anim->Play();
    if (engine::GameObject* carried = monster.Get())
        if (monsters.monsterDieAction) monsters.monsterDieAction(carried);

    const int count = static_cast<int>(noteList.size());
    if (isHoldOn) {
        if (noteIndex + 1 < count) {
            if (NoteParams* next = noteList[noteIndex + 1].Get()) {
                // Taking a hold-on also stops the following note at its place, so later frame
                // steps and freezes no longer move it.
                next->isStop = true;
                next->GetTransform()->SetLocalPosition(next->targetPos);
            }
        }
    } else if (isHoldOff && noteIndex >= 1 && noteIndex - 1 < count) {
        if (NoteParams* holdOn = noteList[noteIndex - 1].Get()) {
            // The final length comes from the two due distances, not the moment of the hit: 40 and
            // 48 give 8. Clearing isHoldOn then ends the growth in FollowSongDistance.
            holdOn->RaiseHoldColumn(noteDistance - holdOn->noteDistance);
            holdOn->isHoldOn = false;
        }
    }

    // With a StoneOffCount of 3, taking note 10 hides note 7; the first notes give a negative
    // index and hide nothing.
    const int offIndex = noteIndex - StageInfo::Ins()->StoneOffCount();
    if (offIndex >= 0 && offIndex < count)
        if (NoteParams* passed = noteList[offIndex].Get())
            if (engine::Transform* pivot = passed->stonePivotTrans.Get()) pivot->GetGameObject()->SetActive(false);

    if (isFreezeNote && FreezeAction.Count() > 0) FreezeAction.Invoke();
}

void NoteParams::DetectionSpriteOn() {
    if (engine::GameObject* mark = detection.Get()) mark->SetActive(true);
}

void NoteParams::NoteFreezing() {
    if (isStop) return;
    isFreezing = true;
    // Delaying the arrival by the freeze length keeps the approach continuous. For a freeze entry
    // (20, 24, 4), an arrival at 26 becomes 30, and 24 - 30 gives the same -6 as 20 - 26 did.
    noteRealDistance += currentFreezingDistance.z;
    if (IsStoneVisible()) HoldWhereTheFreezeEnds();
}

void NoteParams::HoldWhereTheFreezeEnds() {
    // A hold-off is placed by its hold-on's arrival distance as it stands at this moment, so the
    // result depends on whether the hold-on has already been shifted.
    float arrival = noteRealDistance;
    if (isHoldOff && noteIndex >= 1 && noteIndex - 1 < static_cast<int>(noteList.size()))
        if (const NoteParams* holdOn = noteList[noteIndex - 1].Get()) arrival = holdOn->noteRealDistance;
    SetNotePosOrRotAction.Invoke(currentFreezingDistance.y - arrival);
}

void NoteParams::NoteUnfreezing() { isFreezing = false; }

void NoteParams::SubscribeToFreezeActions() {
    if (freezeToken) return; // once: its destruction takes out the entries it holds the tokens of
    freezeToken = FreezeAction.Add([this] { NoteFreezing(); });
    unfreezeToken = UnfreezeAction.Add([this] { NoteUnfreezing(); });
}

void NoteParams::OnDestroy() {
    // The stored actions capture this, so they are dropped with the note.
    SetNotePosOrRotAction.Clear();
    // Nothing is found when the lists were cleared for the next path or the scene's end.
    if (freezeToken) FreezeAction.Remove(freezeToken);
    if (unfreezeToken) UnfreezeAction.Remove(unfreezeToken);
}

} // namespace orbeat
