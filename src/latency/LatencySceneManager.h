#pragma once

#include "core/SceneSingleton.h"

#include "engine/Animator.h"
#include "engine/ClipPlayer.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/TextLabel.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace orbeat {

class TextChanger;

// The latency test: a metronome song at 92 beats per minute, a row of stones leading away from the
// camera and a line sweeping a box once per beat. Each press hops the character to the next stone and
// leaves a stop line where the sweeping line was; the press's offset from the beat it belongs to is its
// song time since that beat (song seconds, from -0.05 to one beat - 0.05). After 16 presses the mean of the
// offsets without the largest and the smallest is stored as the player's latency when their spread is
// small enough; otherwise, or when the song runs out first, the test fails and a press starts it again.
// The scene singleton of "LatencyScene".
class LatencySceneManager : public SceneSingleton<LatencySceneManager> {
public:
    static constexpr int howManyChecks = 16;
    // The test tempo in hundreds of beats per minute; also the character animator's "bPM".
    static constexpr float bPM = 0.92f;
    // The largest accepted spread of the trimmed offsets, seconds squared.
    static constexpr float varThreshold = 0.001f;
    // How early (song seconds) a press may come and still belong to the coming beat.
    static constexpr float minusThreshold = 0.05f;
    // Half the width of the sweep box in the line box's local units.
    static constexpr float boxHalfWidth = 0.81f;
    // One beat, song seconds.
    static constexpr float qSecond = 0.6f / bPM;
    // How fast the sweeping line crosses the box, local units per song second.
    static constexpr float unitLineMovePerSec = 2.0f * boxHalfWidth / qSecond;
    // The sweeping line's place before the test starts.
    static constexpr engine::Vector3 initLinePosVector3{boxHalfWidth - minusThreshold, 0.0f, 0.0f};
    // Beats of song that must remain beyond the presses still to make.
    static constexpr int spareBeats = 20;
    // Seconds (scaled) from the end of a test to the hint that a press goes on.
    static constexpr float endDelaySeconds = 1.5f;
    // The failure's fall: the force along the character's down, and how long it pulls (scaled seconds).
    static constexpr float fallForce = 40.0f;
    static constexpr float fallSeconds = 5.0f;
    static constexpr const char* zeroMS = "000ms";
    static constexpr const char* lT_Start = "LT_Start";
    static constexpr const char* lT_Touch = "LT_Touch";
    static constexpr const char* lT_Long = "LT_Long";
    static constexpr const char* lT_NConst = "LT_NConst";
    static constexpr const char* lT_Fin = "LT_Fin";
    static constexpr const char* pL_GoRetry = "PL_GoRetry";
    static constexpr const char* pL_GoHome = "PL_GoHome";
    static constexpr const char* cO_None = "CO_None";

    // Scene content, set by the scene builder.
    engine::Ref<engine::TextLabel> currentText; // the last press's offset
    engine::Ref<engine::TextLabel> avgText;     // the average so far
    engine::Ref<TextChanger> guideText;
    engine::Ref<TextChanger> additionalText;    // its object also has the clip player of its appear clip
    engine::Ref<engine::Transform> playerParentTrans; // stands on the stone the character is on
    engine::Ref<engine::Transform> cameraParentTrans; // follows the player node
    engine::Ref<engine::Transform> cameraTrans;       // local position = zoom, local rotation = tilt
    engine::Ref<engine::ClipPlayer> playerAddAnim;    // its node carries the character; its clip is the hop
    engine::Template stoneParentPrefab;               // carries a LatencyStoneParams
    engine::Template finishLinePrefab;
    engine::Ref<engine::Transform> lineBox;           // the sweep box; the stop lines are made under it
    engine::Template stopLinePrefab;
    std::vector<engine::Template> normalSinglePrefabs; // the stones drawn from for the row
    engine::Ref<engine::Transform> movingLine;        // the sweeping line, a child of lineBox

    // What follows the press after a success; empty: the world map loads.
    static inline std::function<void()> leaveAfterSuccess;

    // Puts the camera at the zoom of the settings (not once the success camera move has begun).
    void SetCameraZoom();
    // Starts the test over: the character back on the first stone, the song back at its start, waiting for
    // the first press. Called after a failure and by the pause menu's retry.
    void ResetToReadyState();

    // Presses counted so far, their offsets (song seconds) and the average shown.
    int CheckCount() const { return checkCount; }
    const std::array<float, howManyChecks>& EachChecks() const { return eachChecks; }
    float CurrentAvg() const { return currentAvg; }
    // The stop lines (index = press) and the stone places (index = stone, 0 under the character at the start).
    const std::array<engine::Ref<engine::GameObject>, howManyChecks>& StopLines() const { return stopLines; }
    const std::array<engine::Ref<engine::GameObject>, howManyChecks + 1>& StoneParentObjs() const { return stoneParentObjs; }
    // The character model.
    engine::Transform* PlayerModel() const { return playerTrans.Get(); }
    // Why the scene could not start (its song missing or damaged); empty when it started.
    const std::string& SetupError() const { return setupError; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetupFailed(const std::string& message);
    engine::Routine WaitForTestStart();
    void EachLatencyCheck(float x);
    void TestEnd();
    void TestFailed(const char* key);
    engine::Routine NaturalMove();
    engine::Routine SuccessCharacterRotate();
    engine::Routine SuccessCameraMove();
    engine::Routine TestFailedRoutine();
    engine::Routine TestSuccessEndAfterDelay();
    engine::Routine TestFailedEndAfterDelay();
    void MaterialChangeToFade();

    int checkCount = 0;
    float minValue = 0.0f;
    float maxValue = 0.0f;
    float addingChecks = 0.0f;
    float currentAvg = 0.0f;
    std::array<float, howManyChecks> eachChecks{};
    std::array<engine::Ref<engine::GameObject>, howManyChecks> stopLines;
    std::array<engine::Ref<engine::GameObject>, howManyChecks + 1> stoneParentObjs;
    bool isSuccessCameraMoveStarted = false;
    engine::Vector3 cameraInitPos;
    engine::Quaternion cameraInitRot;
    engine::Ref<engine::Transform> playerTrans;
    engine::Ref<engine::Animator> playerAnimator;
    engine::Ref<engine::ClipPlayer> additionalTextAnim;
    std::string setupError;
};

} // namespace orbeat
