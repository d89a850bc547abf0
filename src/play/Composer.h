#pragma once

#include "core/GameTypes.h"
#include "core/SceneSingleton.h"
#include "play/JudgedPress.h"

#include "engine/Animator.h"
#include "engine/ClipPlayer.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Quaternion.h"
#include "engine/Ref.h"
#include "engine/Rigidbody.h"
#include "engine/Routine.h"
#include "engine/TextLabel.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace orbeat {

class NoteParams;

// The play scene's judge. Every frame it compares the song distance at the moment of each press of the frame
// (and the frame's own for the note passing by) with the distance of the next note in NoteParams::noteList,
// and rates it
// Perfect, Early, Late, Too Early or Too Late. It keeps the hearts and the short invincibility after a miss,
// starts and ends freezes and holds, reveals the stones shortly before they arrive, moves the character and
// the camera from stone to stone, and plays the success and defeat sequences. Distances are song distance
// (distance units); times are scaled (song) seconds unless a member says otherwise.
class Composer : public SceneSingleton<Composer> {
public:
    // What the judge asks of and tells the play flow (the play flow builds on the judge, so the judge does not
    // know it); the play scene wires these. An empty entry does nothing (isStartCountEnd: not yet begun).
    struct PlayFlowLinks {
        // True once the countdown's last count has shown: presses and misses are judged from then on.
        std::function<bool()> isStartCountEnd;
        // The last note is consumed; the five counts of the attempt.
        std::function<void(int perfect, int late, int early, int tooLate, int tooEarly)> successUIOn;
        // A miss came with no heart left; the play is lost.
        std::function<void(int late, int early, int tooLate, int tooEarly)> defeatUIOn;
    };
    PlayFlowLinks playFlow;
    // Raised for every press the judge rates (Perfect, Early, Late, Too Early; a press ignored during
    // invincibility is not rated) and for every note auto-play takes, before the note is consumed.
    static inline engine::Event<const JudgedPress&> OnPressJudged;
    // What the judge shows on the overlay (which builds on the judge); the scene builder wires these. An empty
    // entry does nothing.
    struct OverlayLinks {
        // The info box's count of taken notes.
        std::function<void(int takenNotes)> noteCountUp;
        // The red flash of a miss.
        std::function<void()> playMissAnim;
    };
    OverlayLinks overlay;

    // Scene content, set by the scene builder before the first frame.
    std::shared_ptr<engine::Mesh> perfectMesh;   // the five judgement meshes shown on a note's mark
    std::shared_ptr<engine::Mesh> earlyMesh;
    std::shared_ptr<engine::Mesh> lateMesh;
    std::shared_ptr<engine::Mesh> tooEarlyMesh;
    std::shared_ptr<engine::Mesh> tooLateMesh;
    engine::Ref<engine::Transform> motherPlanet;      // carries every stone
    engine::Ref<engine::Transform> cameraTrans;       // the play camera, child of cameraParentTrans
    engine::Ref<engine::Transform> cameraParentTrans; // follows playerParentTrans
    engine::Ref<engine::Transform> playerParentTrans; // glides from stone to stone
    engine::Ref<engine::ClipPlayer> playerAddAnim;    // container of the character; its clip is the hit jump
    engine::Ref<engine::GameObject> heartsParentObj;  // the heart display, hidden in the modes without hearts
    std::array<engine::Ref<engine::MeshFilter>, 3> playerHearts; // heart i is full while more than i hearts are left
    std::shared_ptr<engine::Mesh> filledHeart;
    std::shared_ptr<engine::Mesh> emptyHeart;
    engine::Ref<engine::TextLabel> addHeartText;      // "+{0}": the hearts above three

    // Retry within the scene, after the note list has been rebuilt: stops every routine of the judge, puts
    // character, camera, hearts and planet back and sets the ready state again.
    void ResetToReadyState();
    // Moves the camera to the zoom setting's position, unless the success camera move has begun.
    void SetCameraZoom();

    int32_t PerfectCount() const { return perfectCount; }
    int32_t EarlyCount() const { return earlyCount; }
    int32_t LateCount() const { return lateCount; }
    int32_t TooEarlyCount() const { return tooEarlyCount; }
    int32_t TooLateCount() const { return tooLateCount; }
    // Hearts left: 0 means none left but the play goes on; below 0 the play is lost.
    int32_t HeartCount() const { return heartCount; }
    // Index in noteList of the next note to judge (1 at the start; the list's size once it is cleared).
    int32_t UpcomingNoteNumber() const { return upcomingNoteNumber; }
    // The next note to judge, or nullptr once the last one has been consumed.
    NoteParams* UpcomingNoteParams() const;
    // Half-widths of the hit window, of the Perfect window and of the hit window before the Perfect-only
    // narrowing, in distance units.
    float JudgementDistance() const { return judgementDistance; }
    float PerfectDistance() const { return perfectDistance; }
    float OriginalJudgementDistance() const { return originalJudgementDistance; }
    // Half a second after each miss: a press before the hit window is then ignored.
    bool IsInvincible() const { return isInvincible; }
    // A freeze note holds the path.
    bool IsFreezing() const { return isFreezing; }
    // The freeze record of the current or next freeze: (freeze note's distance, unfreeze distance, length).
    engine::Vector3 FreezeDistance() const { return freezeDistance; }
    // The planet's world position at the start of the attempt and after the last hold.
    engine::Vector3 HoldOnBasePos() const { return holdOnBasePos; }
    bool IsSuccessCameraMoveStarted() const { return isSuccessCameraMoveStarted; }
    // The character model made at the first frame, its trigger animator and its rigid body.
    engine::Transform* PlayerTrans() const { return playerTrans.Get(); }
    engine::Animator* PlayerAnimator() const { return playerAnimator.Get(); }
    engine::Rigidbody* PlayerBody() const { return playerBody.Get(); }

    // Routine names, for stopping them by name.
    static constexpr const char* holdOnPosChangeName = "HoldOnPosChange";
    static constexpr const char* naturalMoveName = "NaturalMove";
    static constexpr const char* invincibleTimeOverName = "InvincibleTimeOver";
    static constexpr const char* successCharacterRotateName = "SuccessCharacterRotate";
    static constexpr const char* successCameraMoveName = "SuccessCameraMove";
    static constexpr const char* successEndName = "SuccessEnd";
    static constexpr const char* successMarksAwayName = "SuccessMarksAway";
    static constexpr const char* defeatEndName = "DefeatEnd";
    // How long the judgement marks take to shrink away once the last note is taken, seconds of scaled time.
    static constexpr float marksAwaySeconds = 0.2f;

protected:
    void Awake() override;
    // Makes the character, the hit windows and the ready state.
    void Start() override;
    // Judges this frame: releases a freeze, reveals stones, then takes the presses, each at the song
    // distance of its own moment, with the passing note before each (or once at the frame's distance when
    // there is no press).
    void Update() override;
    void OnDestroy() override;

private:
    // Judge.
    void ComputeHitWindows();
    // The note passing by: Too Late once song distance d is beyond its window.
    void TooLateCheck(float d);
    // A press made at song distance d (the judged press's offset from its note is d − noteDistance).
    void HitNoteByPlayer(float d);
    void HitNoteIfAuto();
    void HitNote();
    void NoteDequeue();
    void SetUpcomingMark(const std::shared_ptr<engine::Mesh>& mesh);
    // Raises OnPressJudged for a press at song distance pressDistance on the note at noteDistance.
    void ReportPress(PressJudgement judgement, float pressDistance, float noteDistance, bool isAutoPlay) const;
    NoteParams* NoteAt(int index) const;

    // Hearts.
    void SetStartHeart();
    bool HeartMinus();
    void HeartPlusIfTake();
    void MissAnimAndInvincible();
    engine::Routine InvincibleTimeOver();
    void ShowAddHeartText(int32_t extraHearts);
    void SetHeartMesh(int index, const std::shared_ptr<engine::Mesh>& mesh);

    // Freeze and hold.
    void SpecialNoteAction();
    void UnfreezeIfNeccesary();
    void TakeNextFreezeRecord();
    void SpringScaleDownOnFreezeStone(float distance);
    void SetMotherPlanetHoldOnBasePos();
    engine::Routine HoldOnPosChange();
    void UnitHoldOnPosChange(const NoteParams& target, float distance);

    // Character and camera.
    void SetToReadyState();
    void SetBasePos();
    void StoneOnStraightForCamera();
    void StoneOnCircleForCamera();
    // The song distance at which a note's stone reaches its place: its real distance, which takes a freeze's
    // length only when the freeze begins, plus the freezes still to come before it.
    float ArrivalDistance(const NoteParams& note) const;
    // Switches a note's stone on; a stone that a freeze already holds is first put where the freeze holds it.
    static void ShowStone(NoteParams& note);
    void CharacterCountStartOnBeat();
    void PlayerHitAnimPlay();
    void PlayerMovements();
    void StopMotion();
    engine::Routine NaturalMove(engine::Ref<NoteParams> target);
    engine::Routine SuccessCharacterRotate();
    engine::Routine SuccessCameraMove();
    engine::Routine SuccessEnd();
    engine::Routine SuccessMarksAway();
    engine::Routine DefeatEnd();
    void MaterialChangeToFade();
    bool ChangeConnectLineMaterialIfExist(NoteParams* validParent, NoteParams* validSetParent);

    int32_t perfectCount = 0;
    int32_t earlyCount = 0;
    int32_t lateCount = 0;
    int32_t tooEarlyCount = 0;
    int32_t tooLateCount = 0;
    int32_t upcomingNoteNumber = 1;
    engine::Ref<NoteParams> upcomingNoteParams;
    float judgementDistance = 0.0f;
    float perfectDistance = 0.0f;
    float originalJudgementDistance = 0.0f;
    bool isInvincible = false;
    bool isFreezing = false;
    PlayMode playMode = PlayMode::Normal; // the settings' play mode, read at every ready state

    int32_t heartCount = 0;
    const engine::WaitForSeconds waitForHalfSeconds{0.5f};

    engine::Vector3 freezeDistance;
    int32_t currentFreezeNoteIndexIfExist = 0;
    engine::Vector3 holdOnBasePos;

    engine::Ref<engine::Transform> playerTrans;
    engine::Ref<engine::Animator> playerAnimator;
    engine::Ref<engine::Rigidbody> playerBody;
    engine::Vector3 posAdjust;
    engine::Vector3 heartParentInitPos;
    engine::Quaternion heartParentInitRot;
    // The heart display's renderers and their materials as placed, put back on a retry after a fade.
    std::vector<std::pair<engine::Ref<engine::MeshRenderer>, std::shared_ptr<engine::Material>>> heartMaterials;
    int32_t stoneOnStraightIndex = 0;
    int32_t stoneOnCircleIndex = 0;
    bool isSuccessCameraMoveStarted = false;
};

} // namespace orbeat
