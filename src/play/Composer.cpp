/*
 * Runs one play of a stage by comparing the song's distance with the distance of the upcoming
 * note. Update shows stones that come into sight, then passes each press through TooLateCheck and
 * HitNoteByPlayer; a note that is taken or missed leaves through HitNote, which reads it before
 * NoteDequeue moves on to the next. Motion, fades and end scenes are named routines, so that they
 * can be stopped singly or together. Start finds the references and computes the windows once, and
 * SetToReadyState then prepares a play. ResetToReadyState undoes what a play changed and prepares
 * the next.
 */
#include "play/Composer.h"

#include "chart/ConnectLine.h"
#include "chart/MidiManager.h"
#include "chart/NoteParams.h"
#include "chart/NoteStoneFreeze.h"
#include "chart/StageInfo.h"
#include "core/Common.h"
#include "core/InputManager.h"
#include "core/ResourceManager.h"
#include "core/StaticVariables.h"
#include "music/MusicManager.h"
#include "persistence/SettingManager.h"
#include "persistence/UserDataManager.h"
#include "play/MonsterManager.h"

#include "engine/MeshRenderer.h"
#include "engine/Random.h"
#include "engine/ResourceError.h"
#include "engine/Time.h"

#include <cmath>
#include <string>

namespace orbeat {

using engine::Quaternion;
using engine::Vector3;

namespace {

// Critically damped step toward target from a standing start, over this frame's scaled time.
Vector3 SmoothStep(Vector3 current, Vector3 target, float smoothTime) {
    Vector3 velocity;
    return Vector3::SmoothDamp(current, target, velocity, smoothTime, engine::Time::DeltaTime());
}

// For code that cannot go on without the music; Update and OnDestroy test the instance themselves
// and carry on quietly.
MusicManager& Music() {
    MusicManager* music = MusicManager::Ins();
    if (!music) throw engine::MissingReference();
    return *music;
}

void SetMeshRendererMaterials(engine::GameObject* root, const std::shared_ptr<engine::Material>& material) {
    if (!root) return;
    for (engine::MeshRenderer* renderer : root->GetComponentsInChildren<engine::MeshRenderer>(true))
        renderer->SetSharedMaterial(material);
}

} // namespace

void Composer::Awake() { Register(); }

void Composer::OnDestroy() {
    // The beat handler captures this, so it must not stay subscribed after the object is gone.
    if (MusicManager* music = MusicManager::Ins()) music->OnBeatImpulseEvent.RemoveOwner(this);
    Unregister();
}

NoteParams* Composer::UpcomingNoteParams() const { return upcomingNoteParams.Get(); }

// Null both for an index outside the list and for an entry whose note no longer exists, so callers
// need a single test.
NoteParams* Composer::NoteAt(int index) const {
    if (!Common::ArrayIndexValidCheck(index, NoteParams::noteList)) return nullptr;
    return NoteParams::noteList[static_cast<size_t>(index)].Get();
}

// Everything SetToReadyState reads has to be in place before it is called at the end: the
// character's nodes, the hit windows, the hearts' rest pose and posAdjust.
void Composer::Start() {
    const std::vector<engine::Template>& characters = ResourceManager::Ins()->CharacterPrefabs();
    const int character = static_cast<int>(SettingManager::Ins()->GetCharacter());
    if (!Common::ArrayIndexValidCheck(character, characters))
        throw engine::ResourceError("Managers/ResourceManager", "no template for character " + std::to_string(character));
    engine::GameObject* model = characters[static_cast<size_t>(character)].Instantiate(playerAddAnim->GetGameObject());
    playerTrans = model->GetTransform();
    playerAnimator = model->GetComponentInChildren<engine::Animator>(true);
    playerBody = model->GetComponentInChildren<engine::Rigidbody>(true);

    ComputeHitWindows();
    // Recorded before SuccessEnd can move the display; SetBasePos puts it back to this pose.
    heartParentInitPos = heartsParentObj->GetTransform()->LocalPosition();
    heartParentInitRot = heartsParentObj->GetTransform()->LocalRotation();
    // MaterialChangeToFade overwrites these materials at a defeat, and ResetToReadyState restores
    // them from this list.
    for (engine::MeshRenderer* renderer : heartsParentObj->GetComponentsInChildren<engine::MeshRenderer>(true))
        heartMaterials.emplace_back(renderer, renderer->SharedMaterial());
    posAdjust = {0.0f, StageInfo::Ins()->radius, 0.0f};
    SetToReadyState();
}

// Converts half the window from song seconds to distance. Above normal speed (10) it widens with
// the speed, so that the player keeps the same real time. A half length of 0.1 at speed 15 with
// factor 10 gives 0.15 and then 1.5 units, the Perfect window being 0.75; at speed 8 the 0.1 is
// not stretched.
void Composer::ComputeHitWindows() {
    const StageInfo& info = *StageInfo::Ins();
    float halfLength = info.JudgementTimeHalfLength();
    if (info.songSpeed > 10) halfLength = halfLength * static_cast<float>(info.songSpeed) * 0.1f;
    judgementDistance = halfLength * MidiManager::Ins()->SpeedFactor();
    perfectDistance = judgementDistance * 0.5f;
    // Kept because Star5 narrows judgementDistance, and the next play in another mode needs the
    // full value again.
    originalJudgementDistance = judgementDistance;
}

void Composer::Update() {
    const MusicManager* clock = MusicManager::Ins();
    if (!clock || !clock->IsPlaying() || !upcomingNoteParams) return;
    const MusicManager& music = *clock;
    // Comes first so that the sight checks below work with the freeze record as it stands in this
    // frame.
    if (isFreezing) UnfreezeIfNeccesary();
    StoneOnStraightForCamera();
    StoneOnCircleForCamera();
    // Stones already appear during the count-in, but nothing is judged until the callback reports
    // its end; with no callback set, nothing is judged at all.
    if (!playFlow.isStartCountEnd || !playFlow.isStartCountEnd()) return;

    if (StageInfo::Ins()->IsAutoPlay()) {
        // Half a mean frame step of lead picks the nearest frame: with a note at 10 and a half
        // step of 0.05, the first frame at 9.95 or later takes it.
        if (music.SongModifiedDistance() >= upcomingNoteParams->noteDistance - music.MeanHalfDeltaSongDist())
            HitNoteIfAuto();
        return;
    }
    // Each press at its own moment, in the order they were made, with the note passing by before it.
    const std::vector<double> pressAges = InputManager::PressAges();
    // The current distance is used just when nothing was pressed. Otherwise a note could count as
    // missed although a press made earlier in this frame still reached it.
    if (pressAges.empty()) TooLateCheck(music.SongModifiedDistance());
    for (const double age : pressAges) {
        const float pressDistance = music.SongDistanceAgo(age);
        TooLateCheck(pressDistance);
        HitNoteByPlayer(pressDistance);
    }
}

// Handles at most one note per call. A miss costs a heart, and if the play goes on the note is
// passed through HitNote like a taken one, but without the hit animation. At a defeat the note
// stays the upcoming one.
void Composer::TooLateCheck(float d) {
    NoteParams* upcoming = upcomingNoteParams.Get();
    if (!upcoming) return;
    if (d <= upcoming->noteDistance + judgementDistance) return;
    // In Star5 the window is the narrow Perfect one, so a note that slips past it is counted as
    // late, not as too late.
    if (playMode == PlayMode::Star5) {
        ++lateCount;
        SetUpcomingMark(lateMesh);
    } else {
        ++tooLateCount;
        SetUpcomingMark(tooLateMesh);
    }
    MissAnimAndInvincible();
    if (HeartMinus()) {
        HitNote();
    } else if (NoteParams* note = NoteAt(upcomingNoteNumber)) {
        note->DetectionSpriteOn();
    }
}

void Composer::HitNoteByPlayer(float d) {
    const MusicManager& music = Music();
    NoteParams* upcoming = upcomingNoteParams.Get();
    // Tested anew for each press, because the late check or an earlier press of the same frame may
    // have taken the last note.
    if (!music.IsPlaying() || !upcoming) return;
    const float x = upcoming->noteDistance;
    if (d < x - judgementDistance) {
        // Right after a miss, further early presses cost nothing and are neither counted nor
        // reported.
        if (isInvincible) return;
        // Tells apart, in Star5, a press inside the full window from one before it: both fail, but
        // the first counts as early.
        if (playMode == PlayMode::Star5 && d >= x - originalJudgementDistance) {
            ++earlyCount;
            SetUpcomingMark(earlyMesh);
            ReportPress(PressJudgement::Early, d, x, false);
        } else {
            ++tooEarlyCount;
            SetUpcomingMark(tooEarlyMesh);
            ReportPress(PressJudgement::TooEarly, d, x, false);
        }
        if (NoteParams* note = NoteAt(upcomingNoteNumber)) note->DetectionSpriteOn();
        MissAnimAndInvincible();
        // The result is not needed, since the note stays upcoming whether or not the play goes on.
        HeartMinus();
        return;
    }
    if (d < x - perfectDistance) {
        ++earlyCount;
        SetUpcomingMark(earlyMesh);
        ReportPress(PressJudgement::Early, d, x, false);
    } else if (d > x + perfectDistance) {
        ++lateCount;
        SetUpcomingMark(lateMesh);
        ReportPress(PressJudgement::Late, d, x, false);
    } else {
        ++perfectCount;
        SetUpcomingMark(perfectMesh);
        ReportPress(PressJudgement::Perfect, d, x, false);
    }
    // The animation and the heart item both depend on the upcoming note, so they come before
    // HitNote replaces it.
    PlayerHitAnimPlay();
    HeartPlusIfTake();
    HitNote();
}

// Reports an offset of zero by passing the note's own distance twice, whichever frame takes it.
void Composer::HitNoteIfAuto() {
    // Auto-play presses at the moment the note is heard; the frame nearest to that moment takes it.
    if (const NoteParams* upcoming = upcomingNoteParams.Get())
        ReportPress(PressJudgement::Perfect, upcoming->noteDistance, upcoming->noteDistance, true);
    PlayerHitAnimPlay();
    ++perfectCount;
    HeartPlusIfTake();
    HitNote();
}

// The order matters: the first two steps read the upcoming note, and NoteDequeue then advances.
// The overlay gets the number of the note just passed; after note 1 the counter stands at 2 and
// the overlay receives 1.
void Composer::HitNote() {
    SpecialNoteAction();
    PlayerMovements();
    NoteDequeue();
    if (overlay.noteCountUp) overlay.noteCountUp(upcomingNoteNumber - 1);
}

// Moves on to the next note, or starts the success scene when the list is exhausted.
void Composer::NoteDequeue() {
    if (NoteParams* upcoming = upcomingNoteParams.Get()) upcoming->HitNote();
    ++upcomingNoteNumber;
    if (Common::ArrayIndexValidCheck(upcomingNoteNumber, NoteParams::noteList)) {
        upcomingNoteParams = NoteParams::noteList[static_cast<size_t>(upcomingNoteNumber)];
        return;
    }
    if (playerAnimator) playerAnimator->SetTrigger(StaticVariables::danceTrigger);
    StartRoutine(SuccessCharacterRotate(), successCharacterRotateName);
    StartRoutine(SuccessCameraMove(), successCameraMoveName);
    StartRoutine(SuccessEnd(), successEndName);
    StartRoutine(SuccessMarksAway(), successMarksAwayName);
    // An empty reference is what stops Update from judging any further.
    upcomingNoteParams.Reset();
    // Drops the handlers of every subscriber, not just the one added here.
    Music().OnBeatImpulseEvent.Clear();
    if (playFlow.successUIOn) playFlow.successUIOn(perfectCount, lateCount, earlyCount, tooLateCount, tooEarlyCount);
}

void Composer::SetUpcomingMark(const std::shared_ptr<engine::Mesh>& mesh) {
    const NoteParams* upcoming = upcomingNoteParams.Get();
    engine::GameObject* mark = upcoming ? upcoming->Detection() : nullptr;
    if (!mark) return;
    // Compares first, so that a mark which already has the right mesh is left untouched.
    if (engine::MeshFilter* filter = mark->GetComponentInChildren<engine::MeshFilter>(true))
        if (filter->SharedMesh() != mesh) filter->SetSharedMesh(mesh);
}

// Negative offsets are early. With factor 10 and pitch 1.5 a millisecond is 0.015 units, so a
// press 0.3 units before the note is reported as -20 ms.
void Composer::ReportPress(PressJudgement judgement, float pressDistance, float noteDistance, bool isAutoPlay) const {
    // Distance units to heard milliseconds: speedFactor units per song second, pitch song seconds per second.
    const float unitsPerMs = MidiManager::Ins()->SpeedFactor() * Music().Pitch() * 0.001f;
    // Guards the divisions below; with a pitch of zero there is no report.
    if (!(unitsPerMs > 0.0f)) return;
    OnPressJudged.Invoke({judgement, (pressDistance - noteDistance) / unitsPerMs, judgementDistance / unitsPerMs,
                          perfectDistance / unitsPerMs, isAutoPlay});
}

// Star4 and Star5 start with 0 hearts, so their first miss already ends the play. Other plays
// start with 3, except a tutorial without a star, which can start with more.
void Composer::SetStartHeart() {
    if (playMode == PlayMode::Star4 || playMode == PlayMode::Star5) {
        heartCount = 0;
        heartsParentObj->SetActive(false);
        return;
    }
    heartCount = 3;
    const StageInfo& info = *StageInfo::Ins();
    if (info.GetTrackType() != TrackType::Tutorial || playMode == PlayMode::Star3) return;
    const UserDataManager& progress = *UserDataManager::Ins();
    if (progress.GetStageStars(info.trackNumber, TrackType::Tutorial) != 0) return;
    // One more heart for every 15 seconds already spent on this tutorial, never more than its notes.
    const float minutes = progress.GetStagePlayMinutes(info.trackNumber, TrackType::Tutorial);
    const int32_t noteCount = MidiManager::Ins()->NoteCount();
    // Minutes times 4 counts the quarter minutes: 1.3 minutes give 5.2, so 5 extra hearts and 8 in
    // all, or 6 if the tutorial has just 6 notes.
    const float bonus = std::isfinite(minutes) && minutes > 0.0f ? std::floor(minutes * 4.0f) : 0.0f;
    const float wanted = 3.0f + bonus;
    heartCount = wanted > static_cast<float>(noteCount) ? noteCount : static_cast<int32_t>(wanted);
    if (heartCount >= 4) ShowAddHeartText(heartCount - 3);
}

// Returns whether the play goes on. A count of 0 still does: from 3 hearts, three misses empty the
// hearts 2, 1 and 0, and the fourth brings -1 and the defeat. Above that, going from 5 to 4 shows
// +1 and from 4 to 3 hides the text.
bool Composer::HeartMinus() {
    --heartCount;
    if (overlay.playMissAnim) overlay.playMissAnim();
    ResourceManager::Ins()->SFXPlay(SFXIndex::Wrong);
    if (heartCount >= 0 && heartCount <= 2) {
        SetHeartMesh(heartCount, emptyHeart);
        return true;
    }
    if (heartCount == 3) {
        if (engine::TextLabel* text = addHeartText.Get()) text->GetGameObject()->SetActive(false);
        return true;
    }
    if (heartCount >= 4) {
        ShowAddHeartText(heartCount - 3);
        return true;
    }
    if (playerAnimator) playerAnimator->SetTrigger(StaticVariables::dieTrigger);
    StartRoutine(DefeatEnd(), defeatEndName);
    Music().SmoothStop();
    if (playFlow.defeatUIOn) playFlow.defeatUIOn(lateCount, earlyCount, tooLateCount, tooEarlyCount);
    return false;
}

// Going from 2 to 3 hearts refills heart index 2; going from 3 to 4 shows +1 instead, as there are
// three heart meshes.
void Composer::HeartPlusIfTake() {
    NoteParams* upcoming = upcomingNoteParams.Get();
    if (!upcoming || !upcoming->isItemable) return;
    if (engine::GameObject* item = upcoming->monster.Get())
        if (engine::Animator* animator = item->GetComponentInChildren<engine::Animator>(true))
            animator->SetTrigger(StaticVariables::getTrigger);
    // Lets go of the item once it is taken, so that the note no longer refers to it.
    upcoming->monster.Reset();
    ++heartCount;
    if (heartCount >= 1 && heartCount <= 3) SetHeartMesh(heartCount - 1, filledHeart);
    else ShowAddHeartText(heartCount - 3);
}

void Composer::MissAnimAndInvincible() {
    if (playerAnimator) playerAnimator->SetTrigger(StaticVariables::missTrigger);
    isInvincible = true;
    // A second miss within the half second starts the time afresh; the old timer would otherwise
    // end the protection too soon.
    StopRoutine(invincibleTimeOverName);
    StartRoutine(InvincibleTimeOver(), invincibleTimeOverName);
}

engine::Routine Composer::InvincibleTimeOver() {
    co_await waitForHalfSeconds;
    isInvincible = false;
}

void Composer::ShowAddHeartText(int32_t extraHearts) {
    engine::TextLabel* text = addHeartText.Get();
    if (!text) return;
    text->SetText("+" + std::to_string(extraHearts));
    text->GetGameObject()->SetActive(true);
}

// The index is not checked here, so callers have to keep it within playerHearts.
void Composer::SetHeartMesh(int index, const std::shared_ptr<engine::Mesh>& mesh) {
    if (engine::MeshFilter* heart = playerHearts[static_cast<size_t>(index)].Get()) heart->SetSharedMesh(mesh);
}

// Prepares what a freeze note or the end of a hold needs. It must run while the upcoming note is
// still the one being passed.
void Composer::SpecialNoteAction() {
    const NoteParams* upcoming = upcomingNoteParams.Get();
    if (!upcoming) return;
    if (upcoming->isFreezeNote) {
        isFreezing = true;
        // Shared with the notes through a static member, and set from the record taken in advance
        // by TakeNextFreezeRecord.
        NoteParams::currentFreezingDistance = freezeDistance;
        // Remembered separately because the upcoming number moves on, while the spring of this
        // stone keeps shrinking until the freeze ends.
        currentFreezeNoteIndexIfExist = upcomingNoteNumber;
    } else if (upcoming->isHoldOff) {
        // The start of a hold is taken to be the note directly before its end.
        const NoteParams* holdOn = NoteAt(upcomingNoteNumber - 1);
        if (!holdOn) return;
        // The planet ends exactly one hold length below where it stood, whatever the frames added up to.
        const float length = upcoming->noteDistance - holdOn->noteDistance;
        const Vector3 up = playerParentTrans->LocalRotation() * Vector3::Up();
        motherPlanet->SetPosition(holdOnBasePos - up * length);
        // The corrected place becomes the base for the next hold, so that its length is measured
        // from here.
        SetMotherPlanetHoldOnBasePos();
    }
}

// The y of the record is the song distance at which the freeze ends; until then the spring gets
// the distance still to go.
void Composer::UnfreezeIfNeccesary() {
    const float d = Music().SongModifiedDistance();
    if (d >= freezeDistance.y) {
        isFreezing = false;
        NoteParams::UnfreezeAction.Invoke();
        TakeNextFreezeRecord();
        // Sets the spring to its end state exactly, even when the frame jumped past the end of the
        // freeze.
        SpringScaleDownOnFreezeStone(0.0f);
    } else {
        SpringScaleDownOnFreezeStone(freezeDistance.y - d);
    }
}

void Composer::TakeNextFreezeRecord() {
    if (NoteParams::freezeDistanceQueue.empty()) {
        // The zero record adds nothing in ArrivalDistance, so an empty queue needs no case of its
        // own there.
        freezeDistance = Vector3::Zero();
        return;
    }
    freezeDistance = NoteParams::freezeDistanceQueue.front();
    NoteParams::freezeDistanceQueue.pop_front();
}

void Composer::SpringScaleDownOnFreezeStone(float distance) {
    const NoteParams* note = NoteAt(currentFreezeNoteIndexIfExist);
    engine::Transform* stone = note ? note->stoneTrans.Get() : nullptr;
    if (!stone) return;
    if (NoteStoneFreeze* spring = stone->GetGameObject()->GetComponentInChildren<NoteStoneFreeze>(true))
        spring->SpringScaleDown(distance);
}

void Composer::SetMotherPlanetHoldOnBasePos() { holdOnBasePos = motherPlanet->Position(); }

// Follows a hold until StopMotion ends it or the note disappears. The copy of the reference keeps
// the hold note after NoteDequeue has moved the member on.
engine::Routine Composer::HoldOnPosChange() {
    const engine::Ref<NoteParams> target = upcomingNoteParams;
    if (!target) co_return;
    // The first step makes up for the offset of the press: 0.2 after the note lifts by 0.2, and an
    // early press gives a negative distance.
    UnitHoldOnPosChange(*target, Music().SongModifiedDistance() - target->noteDistance);
    co_await engine::NextFrame{};
    while (const NoteParams* note = target.Get()) {
        UnitHoldOnPosChange(*note, Music().DeltaSongDistance());
        co_await engine::NextFrame{};
    }
}

// Lifts the player by this step's distance, then eases it toward the exact place, so that small
// errors do not pile up. For a note at 20 and a song distance of 22, that place is 2 units above
// targetPos. The planet sinks by the same step, and SpecialNoteAction corrects its sum at the end
// of the hold.
void Composer::UnitHoldOnPosChange(const NoteParams& target, float distance) {
    const Vector3 up = target.targetRot * Vector3::Up();
    const float d = Music().SongModifiedDistance();
    engine::Transform& player = *playerParentTrans;
    engine::Transform& camera = *cameraParentTrans;
    const Vector3 lifted = player.LocalPosition() + up * distance;
    player.SetLocalPosition(SmoothStep(lifted, target.targetPos + up * (d - target.noteDistance), 0.03f));
    player.SetLocalRotation(Common::QuaternionSmoothDamp(player.LocalRotation(), target.targetRot, 0.05f));
    // Comes after the player has moved, so the camera eases toward this frame's position and not
    // the last one's.
    camera.SetLocalPosition(SmoothStep(camera.LocalPosition(), player.LocalPosition(), 0.03f));
    camera.SetLocalRotation(player.LocalRotation());
    motherPlanet->SetPosition(motherPlanet->Position() - up * distance);
}

void Composer::SetToReadyState() {
    // Read first, because the hearts and the hit window below both depend on the mode.
    playMode = SettingManager::Ins()->UserSetting().playMode;
    cameraTrans->SetLocalEulerAngles({45.01f, 0.0f, 0.0f});
    SetStartHeart();
    if (playerAnimator) playerAnimator->SetTrigger(StaticVariables::sDanceOppTrigger);
    MusicManager& music = Music();
    // Removing before adding keeps a single handler, however often a play is reset before its
    // first beat.
    music.OnBeatImpulseEvent.RemoveOwner(this);
    music.OnBeatImpulseEvent.Add([this] { CharacterCountStartOnBeat(); }, this);

    // Note 0 is the stone the character stands on at the start, so the first one to judge is 1.
    upcomingNoteNumber = 1;
    upcomingNoteParams = NoteAt(1);
    TakeNextFreezeRecord();
    // The Perfect-only mode narrows the window; every other mode plays with the whole window again.
    judgementDistance = playMode == PlayMode::Star5 ? perfectDistance : originalJudgementDistance;

    SetBasePos();
    // Hides every stone, after which the two scans show those already within sight. The scans go
    // on from their indexes, which therefore have to be 0 here.
    for (const engine::Ref<NoteParams>& note : NoteParams::noteList)
        if (const NoteParams* actor = note.Get())
            if (engine::Transform* pivot = actor->StonePivotTrans()) pivot->GetGameObject()->SetActive(false);
    StoneOnStraightForCamera();
    StoneOnCircleForCamera();
}

// The two parents get posAdjust as local position, and the camera, character and hearts have it
// subtracted from theirs. With radius 3 and a base height of 5, the camera's local y is 2 and its
// parent's is 3.
void Composer::SetBasePos() {
    const Vector3 base = SettingManager::Ins()->GetCameraPosBySightOption();
    cameraTrans->SetLocalPosition(base - posAdjust);
    playerTrans->SetLocalPosition(-posAdjust);
    cameraParentTrans->SetLocalPosition(posAdjust);
    playerParentTrans->SetLocalPosition(posAdjust);
    engine::Transform* hearts = heartsParentObj->GetTransform();
    hearts->SetLocalPosition(heartParentInitPos - posAdjust);
    hearts->SetLocalRotation(heartParentInitRot);
    hearts->SetLocalScale(Vector3::One());
    motherPlanet->SetLocalPosition(StageInfo::Ins()->IsPlane() ? Vector3::Zero() : -posAdjust);
    // Has to follow the placing of the planet, because it stores the position found there.
    SetMotherPlanetHoldOnBasePos();
}

void Composer::SetCameraZoom() {
    // SuccessCameraMove steers the camera from its start on, and a new position set here would
    // disturb that move.
    if (isSuccessCameraMoveStarted) return;
    const Vector3 base = SettingManager::Ins()->GetCameraPosBySightOption();
    cameraTrans->SetLocalPosition({base.x, base.y - StageInfo::Ins()->radius, base.z});
}

// The stones come into sight by when they will stand at their place, not by their real distance alone: a
// freeze still to come holds a stone beyond it still for the freeze's length, so its real distance (less
// the lengths of the freezes before it until each begins) would show it that much earlier than its sight.
void Composer::StoneOnStraightForCamera() {
    const float d = Music().SongModifiedDistance();
    const float sight = StageInfo::Ins()->StoneOnIfStraight();
    const int count = static_cast<int>(NoteParams::noteList.size());
    for (; stoneOnStraightIndex < count; ++stoneOnStraightIndex) {
        NoteParams* note = NoteAt(stoneOnStraightIndex);
        if (!note || note->comeType != Coordinate::Straight) continue;
        // With an arrival at 50 and a sight of 15, the stone waits at song distance 30 and is
        // shown at 35. The stones after it wait for their turn.
        if (ArrivalDistance(*note) - d > sight) break;
        ShowStone(*note);
    }
}

void Composer::StoneOnCircleForCamera() {
    const float d = Music().SongModifiedDistance();
    const StageInfo& info = *StageInfo::Ins();
    const int count = static_cast<int>(NoteParams::noteList.size());
    for (; stoneOnCircleIndex < count; ++stoneOnCircleIndex) {
        NoteParams* note = NoteAt(stoneOnCircleIndex);
        if (!note || note->comeType == Coordinate::Straight) continue;
        // Also the sight for a note type that the switch does not name.
        float sight = info.StoneOnFFRIfCircle();
        switch (note->noteType) {
        case NoteType::Left: sight = info.StoneOnLeftIfCircle(); break;
        case NoteType::Right: sight = info.StoneOnRightIfCircle(); break;
        case NoteType::FrontFromLeft: sight = info.StoneOnFFLIfCircle(); break;
        case NoteType::FrontFromRight: sight = info.StoneOnFFRIfCircle(); break;
        }
        if (ArrivalDistance(*note) - d > sight) break;
        ShowStone(*note);
    }
}

// For a note at 35 with real distance 36, a next freeze at 10 of length 5 and a queued one at 30
// of length 4 give 45. While the first freeze runs, just the queued 4 is added. A freeze on the
// note's own distance does not count.
float Composer::ArrivalDistance(const NoteParams& note) const {
    // A freeze is to come for the notes after its freeze note (x is that note's distance). While no freeze
    // runs, the record taken is the next one (the zero record when none is left); the queue holds the rest
    // in chart order.
    float arrival = note.noteRealDistance;
    if (!isFreezing && freezeDistance.x < note.noteDistance) arrival += freezeDistance.z;
    for (const Vector3& freeze : NoteParams::freezeDistanceQueue) {
        if (freeze.x >= note.noteDistance) break;
        arrival += freeze.z;
    }
    return arrival;
}

// The position is put right before the stone is switched on, so that it first appears where it
// belongs.
void Composer::ShowStone(NoteParams& note) {
    engine::Transform* pivot = note.StonePivotTrans();
    if (!pivot) return;
    // A hidden stone does not follow the song, and a freeze that began while it was hidden left it where it was.
    if (note.isFreezing && !note.isStop) note.HoldWhereTheFreezeEnds();
    pivot->GetGameObject()->SetActive(true);
}

// Runs on the first beat after a reset and then unsubscribes itself.
void Composer::CharacterCountStartOnBeat() {
    if (engine::Animator* animator = playerAnimator.Get()) {
        animator->SetFloat(StaticVariables::bPMString, MidiManager::Ins()->BPM());
        animator->SetTrigger(StaticVariables::startTrigger);
    }
    Music().OnBeatImpulseEvent.RemoveOwner(this);
}

// Has to run before the note is dequeued, since the note decides whether the character jumps.
void Composer::PlayerHitAnimPlay() {
    const int r = engine::Random::Range(0, 2);
    if (playerAnimator)
        playerAnimator->SetTrigger(r == 0 ? StaticVariables::hitTrigger : StaticVariables::hit2Trigger);
    engine::ClipPlayer& jump = *playerAddAnim;
    // Stopping first makes a quick second hit start the jump from its beginning.
    jump.Stop();
    const NoteParams* upcoming = upcomingNoteParams.Get();
    if (upcoming && !upcoming->isConnected && !upcoming->isHoldOn) jump.Play();
    else jump.GetTransform()->SetLocalPosition(Vector3::Zero());
}

// Turns the character to the side its note comes from, then replaces the running motion by one
// toward that note.
void Composer::PlayerMovements() {
    const NoteParams* upcoming = upcomingNoteParams.Get();
    Quaternion facing = Quaternion::Identity();
    if (upcoming && upcoming->noteType == NoteType::Left) facing = Quaternion::Euler(0.0f, -90.0f, 0.0f);
    if (upcoming && upcoming->noteType == NoteType::Right) facing = Quaternion::Euler(0.0f, 90.0f, 0.0f);
    playerTrans->SetLocalRotation(facing);
    if (!upcoming) return;
    // Both motion routines write the same player and camera transforms, so just one may run at a
    // time.
    StopMotion();
    if (upcoming->isHoldOn) StartRoutine(HoldOnPosChange(), holdOnPosChangeName);
    else StartRoutine(NaturalMove(upcomingNoteParams), naturalMoveName);
}

void Composer::StopMotion() {
    StopRoutine(holdOnPosChangeName);
    StopRoutine(naturalMoveName);
}

// Has no end of its own: it keeps holding the player at the target until StopMotion, or until the
// note is gone. The camera copies the player exactly here, whereas in a hold it trails.
engine::Routine Composer::NaturalMove(engine::Ref<NoteParams> target) {
    while (const NoteParams* note = target.Get()) {
        engine::Transform& player = *playerParentTrans;
        engine::Transform& camera = *cameraParentTrans;
        player.SetLocalPosition(SmoothStep(player.LocalPosition(), note->targetPos, 0.03f));
        player.SetLocalRotation(Common::QuaternionSmoothDamp(player.LocalRotation(), note->targetRot));
        camera.SetLocalPosition(player.LocalPosition());
        camera.SetLocalRotation(player.LocalRotation());
        co_await engine::NextFrame{};
    }
}

engine::Routine Composer::SuccessCharacterRotate() {
    const NoteParams* last = NoteAt(static_cast<int>(NoteParams::noteList.size()) - 1);
    const NoteType type = last ? last->noteType : NoteType::FrontFromRight;
    const bool isFront = type == NoteType::FrontFromLeft || type == NoteType::FrontFromRight;
    // The turn ends at 180 degrees in each case. A character facing left stands at -90 and needs
    // 90 more about the down axis; one facing front needs the full 180.
    const float threshold = isFront ? 180.0f : 90.0f;
    const Vector3 axis = (type == NoteType::Left || type == NoteType::FrontFromLeft) ? Vector3::Down() : Vector3::Up();
    const float rate = MidiManager::Ins()->BPM() * 75.0f;
    float total = 0.0f;
    while (engine::Transform* player = playerTrans.Get()) {
        const float step = engine::Time::DeltaTime() * rate;
        total += step;
        if (total >= threshold) {
            // Sets the final angle outright, which removes the overshoot of the last frame.
            player->SetLocalRotation(Quaternion::AngleAxis(180.0f, axis));
            co_return;
        }
        player->SetLocalRotation(player->LocalRotation() * Quaternion::AngleAxis(step, axis));
        co_await engine::NextFrame{};
    }
}

engine::Routine Composer::SuccessCameraMove() {
    isSuccessCameraMoveStarted = true;
    // Relative to where the camera is at the start, so the value has to be taken before the loop
    // moves it.
    const Vector3 destination = cameraTrans->LocalPosition() + Vector3(0.0f, -4.5f, 0.0f) +
                                SettingManager::Ins()->GetCameraPosDiffBetweenNormalBySightOption();
    while (engine::Transform* camera = cameraTrans.Get()) {
        camera->SetLocalPosition(SmoothStep(camera->LocalPosition(), destination, 0.1f));
        camera->SetLocalRotation(Common::QuaternionSmoothDamp(camera->LocalRotation(), Quaternion::Identity(), 0.1f));
        if (camera->LocalPosition() == destination && camera->LocalRotation() == Quaternion::Identity()) co_return;
        co_await engine::NextFrame{};
    }
}

engine::Routine Composer::SuccessEnd() {
    const Vector3 position{0.0f, 0.2f - posAdjust.y, -1.25f};
    const Vector3 scale{0.5f, 0.5f, 0.5f};
    while (engine::GameObject* display = heartsParentObj.Get()) {
        engine::Transform& hearts = *display->GetTransform();
        hearts.SetLocalPosition(SmoothStep(hearts.LocalPosition(), position, 0.1f));
        hearts.SetLocalScale(SmoothStep(hearts.LocalScale(), scale, 0.1f));
        hearts.SetLocalRotation(Common::QuaternionSmoothDamp(hearts.LocalRotation(), Quaternion::Identity(), 0.1f));
        if (hearts.LocalPosition() == position && hearts.LocalScale() == scale &&
            hearts.LocalRotation() == Quaternion::Identity())
            break;
        co_await engine::NextFrame{};
    }
    co_await waitForHalfSeconds;
    // The motion toward the last stone runs on until the hearts have settled and half a second has
    // passed.
    StopMotion();
}

// The camera comes down to the character, where the marks of the last stones would stand huge in front of
// the success panel: they shrink into their stones and are switched off. The counts are already made.
engine::Routine Composer::SuccessMarksAway() {
    std::vector<std::pair<engine::Ref<engine::Transform>, Vector3>> marks;
    for (const engine::Ref<NoteParams>& note : NoteParams::noteList)
        if (const NoteParams* actor = note.Get())
            if (engine::GameObject* mark = actor->Detection(); mark && mark->ActiveSelf())
                marks.emplace_back(mark->GetTransform(), mark->GetTransform()->LocalScale());
    for (float time = 0.0f; time < marksAwaySeconds; time += engine::Time::DeltaTime()) {
        const float left = 1.0f - time / marksAwaySeconds;
        for (const auto& [mark, scale] : marks)
            if (engine::Transform* node = mark.Get()) node->SetLocalScale(scale * (left * left));
        co_await engine::NextFrame{};
    }
    for (const auto& [mark, scale] : marks) {
        engine::Transform* node = mark.Get();
        if (!node) continue;
        // Switched off before the scale is restored, so the full size is not seen, yet the next
        // play finds it intact.
        node->GetGameObject()->SetActive(false);
        node->SetLocalScale(scale);
    }
}

// Fades the hearts and the last stone, hides them, then lets the character go under a force for
// five seconds.
engine::Routine Composer::DefeatEnd() {
    MaterialChangeToFade();
    const ResourceManager& resources = *ResourceManager::Ins();
    engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    while (color.a > 0.0f) {
        // The fade takes one second of scaled time. The last step can take alpha below zero, which
        // is why CharacterShadow clamps it.
        color.a -= engine::Time::DeltaTime();
        if (resources.FadeMaterial()) resources.FadeMaterial()->SetColor(color);
        if (resources.FadeMaterial2()) resources.FadeMaterial2()->SetColor(color);
        if (engine::TextLabel* text = addHeartText.Get()) text->SetColor(color.r, color.g, color.b, color.a);
        co_await engine::NextFrame{};
    }
    heartsParentObj->SetActive(false);
    // The same stone that CharacterShadow follows, so hiding it also removes the shadow.
    if (const NoteParams* last = NoteAt(upcomingNoteNumber - 1))
        if (engine::Transform* middle = last->StoneMiddlePivotTrans()) middle->GetGameObject()->SetActive(false);
    co_await waitForHalfSeconds;

    // The running motion would otherwise keep steering the player's parent while the body is moved
    // by physics.
    StopMotion();
    engine::Transform* player = playerTrans.Get();
    engine::Rigidbody* body = playerBody.Get();
    if (!player || !body) co_return;
    const Vector3 upAxis = player->Rotation() * Vector3::Up();
    const MonsterManager* monsters = MonsterManager::Ins();
    // Without a monster manager the force is zero.
    const float gravity = monsters ? monsters->gravity : 0.0f;
    body->SetKinematic(false);
    float time = 0.0f;
    while (time < 5.0f) {
        time += engine::Time::DeltaTime();
        // Acts along the character's own up axis, which on a tilted stone differs from the
        // world's.
        body->AddForce(upAxis * gravity * engine::Time::DeltaTime(), engine::ForceMode::Force);
        co_await engine::NextFrame{};
    }
    body->SetKinematic(true);
    player->GetGameObject()->SetActive(false);
}

void Composer::MaterialChangeToFade() {
    const ResourceManager& resources = *ResourceManager::Ins();
    SetMeshRendererMaterials(heartsParentObj.Get(), resources.FadeMaterial2());
    NoteParams* last = NoteAt(upcomingNoteNumber - 1);
    if (!last) return;
    if (engine::Transform* stone = last->stoneTrans.Get())
        SetMeshRendererMaterials(stone->GetGameObject(), resources.FadeMaterial());
    if (engine::GameObject* mark = last->Detection())
        if (engine::MeshRenderer* renderer = mark->GetComponentInChildren<engine::MeshRenderer>(true))
            renderer->SetSharedMaterial(resources.FadeMaterial());
    // The lines of the neighbours are touched just when the last stone is itself connected.
    if (!ChangeConnectLineMaterialIfExist(last, last)) return;
    if (NoteParams* next = NoteAt(upcomingNoteNumber)) ChangeConnectLineMaterialIfExist(next, last);
    // The test keeps the index of the note before the last one from falling below 0.
    if (upcomingNoteNumber > 1)
        if (NoteParams* before = NoteAt(upcomingNoteNumber - 2)) ChangeConnectLineMaterialIfExist(before, last);
}

// Returns whether the note is connected, even if no line was found to change. Moving the line
// under the last stone's middle pivot makes it vanish with that stone in DefeatEnd.
bool Composer::ChangeConnectLineMaterialIfExist(NoteParams* validParent, NoteParams* validSetParent) {
    if (!validParent || !validParent->isConnected) return false;
    ConnectLine* line = validParent->GetGameObject()->GetComponentInChildren<ConnectLine>(true);
    engine::Transform* newParent = validSetParent ? validSetParent->StoneMiddlePivotTrans() : nullptr;
    if (line && newParent) {
        line->GetTransform()->SetParent(newParent, true);
        SetMeshRendererMaterials(line->GetGameObject(), ResourceManager::Ins()->FadeMaterial2());
    }
    return true;
}

void Composer::ResetToReadyState() {
    // Comes first, since a routine still running would go on changing what is reset below.
    StopAllRoutines();
    isSuccessCameraMoveStarted = false;
    // The timer that clears this flag has just been stopped, so it is cleared by hand.
    isInvincible = false;
    isFreezing = false;
    stoneOnStraightIndex = 0;
    stoneOnCircleIndex = 0;
    perfectCount = earlyCount = lateCount = tooEarlyCount = tooLateCount = 0;
    currentFreezeNoteIndexIfExist = 0;
    playerTrans->SetLocalRotation(Quaternion::Identity());
    cameraParentTrans->SetLocalRotation(Quaternion::Identity());
    playerParentTrans->SetLocalRotation(Quaternion::Identity());
    if (engine::Rigidbody* body = playerBody.Get()) {
        body->SetKinematic(true);
        body->SetVelocity(Vector3::Zero());
    }
    playerTrans->GetGameObject()->SetActive(true);
    playerAddAnim->Stop();
    playerAddAnim->GetTransform()->SetLocalPosition(Vector3::Zero());
    for (size_t i = 0; i < playerHearts.size(); ++i) SetHeartMesh(static_cast<int>(i), filledHeart);
    for (const auto& [renderer, material] : heartMaterials)
        if (engine::MeshRenderer* live = renderer.Get()) live->SetSharedMaterial(material);
    // Shown before SetToReadyState, which hides the display again in the modes without hearts.
    heartsParentObj->SetActive(true);
    if (engine::TextLabel* text = addHeartText.Get()) {
        text->GetGameObject()->SetActive(false);
        // The fade of a defeat leaves the text transparent; SetStartHeart may show it again right
        // after this.
        text->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
    SetToReadyState();
}

} // namespace orbeat
