/*
 * Measures the player's latency by having them press to a beat and averaging how far the presses
 * fall from it. Start builds the row of stones and hands over to WaitForTestStart, which clears
 * the last run's results and plays the music after a first press. Update then sweeps a line and
 * passes presses to EachLatencyCheck, until TestEnd stores the average or TestFailed reports a
 * spread too wide or a song too short. A failed run returns through ResetToReadyState to
 * WaitForTestStart. checkCount ties the steps together: it is both the number of presses counted
 * and the index of the player's stone.
 */
#include "latency/LatencySceneManager.h"

#include "core/Common.h"
#include "core/GameTypes.h"
#include "core/InputManager.h"
#include "core/ResourceManager.h"
#include "core/StaticVariables.h"
#include "environment/BGManager.h"
#include "latency/LatencyStoneParams.h"
#include "music/MusicManager.h"
#include "persistence/LocalizationManager.h"
#include "persistence/SettingManager.h"
#include "persistence/TextChanger.h"
#include "persistence/TextFormat.h"
#include "persistence/UserDataManager.h"
#include "ui/UIManager.h"

#include "engine/Input.h"
#include "engine/MeshRenderer.h"
#include "engine/Random.h"
#include "engine/ResourceError.h"
#include "engine/Rigidbody.h"
#include "engine/Time.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>

namespace orbeat {

using engine::Quaternion;
using engine::Vector3;

namespace {

// NaturalMove is started and stopped by this one name, so that a new move can replace the one
// still running.
const char* const naturalMoveName = "NaturalMove";

// Critically damped step toward target from a standing start, over this frame's scaled time.
Vector3 SmoothStep(Vector3 current, Vector3 target, float smoothTime) {
    Vector3 velocity;
    return Vector3::SmoothDamp(current, target, velocity, smoothTime, engine::Time::DeltaTime());
}

void SetMeshRendererMaterials(engine::GameObject* root, const std::shared_ptr<engine::Material>& material) {
    if (!root) return;
    for (engine::MeshRenderer* renderer : root->GetComponentsInChildren<engine::MeshRenderer>(true))
        renderer->SetSharedMaterial(material);
}

} // namespace

void LatencySceneManager::Awake() {
    Register();
    // The overlay's pause menu and the settings screen reach the test through these; they look the instance
    // up themselves, so they stay safe once the scene is gone.
    UIManager::latencyScene.isPresent = [] { return Ins() != nullptr; };
    UIManager::latencyScene.resetToReadyState = [] {
        if (LatencySceneManager* test = Ins()) test->ResetToReadyState();
    };
}

void LatencySceneManager::OnDestroy() { Unregister(); }

void LatencySceneManager::Start() {
    UserDataManager::Ins()->SetGameProgressIfNecessary(GameProgress::Latency);
    UIManager::Ins()->SetUICanvas(SceneType::Latency);
    // The scene's background: a tutorial sky drawn at random.
    if (BGManager* background = BGManager::Ins()) background->ManualStart(0, TrackType::Latency);

    // The position stored here and the rotation on the next line are what ResetToReadyState puts
    // back.
    SetCameraZoom();
    cameraInitRot = cameraTrans->LocalRotation();

    for (engine::Ref<engine::GameObject>& line : stopLines) line = stopLinePrefab.Instantiate(lineBox->GetGameObject());

    const std::vector<engine::Template>& characters = ResourceManager::Ins()->CharacterPrefabs();
    const int character = static_cast<int>(SettingManager::Ins()->GetCharacter());
    if (!Common::ArrayIndexValidCheck(character, characters))
        throw engine::ResourceError("Managers/ResourceManager", "no template for character " + std::to_string(character));
    // The player hangs under the object whose clip Update plays at a press, so that it moves along
    // with it.
    playerTrans = characters[static_cast<size_t>(character)].Instantiate(playerAddAnim->GetGameObject())->GetTransform();
    playerAnimator = playerTrans->GetGameObject()->GetComponentInChildren<engine::Animator>(true);
    if (playerAnimator) playerAnimator->SetFloat(StaticVariables::bPMString, bPM);
    additionalTextAnim = additionalText->GetComponent<engine::ClipPlayer>();

    if (normalSinglePrefabs.empty()) throw engine::ResourceError("LatencyScene", "no stone templates for the row");
    // One stone more than there are presses, because a press moves the player to the next one:
    // with 10 checks the stones are 0 to 10, and the tenth press lands on stone 10, which carries
    // the finish line.
    for (int j = 0; j <= howManyChecks; ++j) {
        engine::GameObject* parent = stoneParentPrefab.Instantiate();
        parent->GetTransform()->SetPosition({0.0f, 0.0f, static_cast<float>(j)});
        stoneParentObjs[static_cast<size_t>(j)] = parent;
        const LatencyStoneParams* params = parent->GetComponent<LatencyStoneParams>();
        if (!params || !params->StonePivot()) throw engine::MissingReference();
        const int kind = engine::Random::Range(0, static_cast<int>(normalSinglePrefabs.size()));
        engine::Transform* stone = normalSinglePrefabs[static_cast<size_t>(kind)].Instantiate(params->StonePivot()->GetGameObject())->GetTransform();
        // 0 to 3 quarter turns, so the stone is turned by 0, 90, 180 or 270 degrees.
        const int turns = engine::Random::Range(0, 4);
        stone->SetLocalRotation(stone->LocalRotation() * Quaternion::AngleAxis(90.0f * static_cast<float>(turns), Vector3::Up()));
    }
    finishLinePrefab.Instantiate(stoneParentObjs[howManyChecks]->GetComponent<LatencyStoneParams>()->StonePivot()->GetGameObject());

    // A failure here is shown in the guide text instead of leaving Start, and WaitForTestStart is
    // then not started, so presses have no effect.
    try {
        MusicManager* music = MusicManager::Ins();
        if (!music) throw engine::MissingReference();
        // qSecond goes in as whole millionths of a second and as a rate: 0.5 would give 500000 and
        // 4.
        music->ManualStart(-1, 10, 0.0f, static_cast<int>(qSecond * 1000000.0f), 2.0f / qSecond, TrackType::Latency);
    } catch (const std::exception& error) {
        SetupFailed(error.what());
        return;
    }
    StartRoutine(WaitForTestStart(), "WaitForTestStart");
}

void LatencySceneManager::SetupFailed(const std::string& message) {
    setupError = message;
    std::fprintf(stderr, "orbeat: the latency test cannot start: %s\n", message.c_str());
    if (guideText) {
        // The message is plain text and no localization key, so the key is emptied and the label
        // written directly.
        guideText->SetKey({});
        if (engine::TextLabel* label = guideText->GetComponent<engine::TextLabel>()) label->SetText(message);
    }
}

void LatencySceneManager::SetCameraZoom() {
    cameraInitPos = SettingManager::Ins()->GetCameraPosBySightOption();
    // During the closing camera move only the stored position changes, so that the move is not
    // disturbed; the next reset uses the new one.
    if (!isSuccessCameraMoveStarted) cameraTrans->SetLocalPosition(cameraInitPos);
}

engine::Routine LatencySceneManager::WaitForTestStart() {
    if (playerAnimator) playerAnimator->SetTrigger(StaticVariables::worldStartTrigger);
    movingLine->SetLocalPosition(initLinePosVector3);
    for (const engine::Ref<engine::GameObject>& line : stopLines)
        if (line) line->SetActive(false);
    checkCount = 0;
    addingChecks = 0.0f;
    // The extremes start at the opposite ends, so that the first press replaces both. eachChecks
    // needs no clearing, because a run that reaches TestEnd has overwritten it in full.
    minValue = std::numeric_limits<float>::max();
    maxValue = -std::numeric_limits<float>::max();
    currentText->SetText(zeroMS);
    avgText->SetText(zeroMS);

    MusicManager* music = MusicManager::Ins();
    // A failed load must end the wait too, or the guide would never tell of it.
    co_await engine::WaitUntil{[music] { return music->IsAudioLoaded() || music->IsLoadFailed(); }};
    if (!music->IsAudioLoaded()) {
        SetupFailed(music->LoadFailure());
        co_return;
    }
    guideText->TextChange(LocalizationManager::ControlsKey(lT_Start));
    additionalText->TextChange(cO_None);
    while (InputManager::InputLength() == 0) co_await engine::NextFrame{};
    // Lets the frame of the starting press pass before the music plays, since Update counts
    // presses once it is playing.
    co_await engine::NextFrame{};
    guideText->TextChange(lT_Touch);
    music->Play();
}

void LatencySceneManager::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        UIManager::Ins()->PauseButtonClick();
        return;
    }
    MusicManager* music = MusicManager::Ins();
    if (!music || !music->IsPlaying()) return;
    // Folds the song time into one beat, shifted by minusThreshold so that a slightly early press
    // does not wrap round to the end of the beat before. EachLatencyCheck takes the shift off
    // again.
    const float x = std::fmod(music->SongModifiedTime() + minusThreshold, qSecond);
    movingLine->SetLocalPosition({x * unitLineMovePerSec - boxHalfWidth, 0.0f, 0.0f});

    // Gives up once the rest of the song cannot hold the remaining checks and the spare beats:
    // with 10 checks, 4 done and 2 spare, 8 beats are needed, or 4 seconds at a qSecond of 0.5.
    const float beatsNeeded = static_cast<float>(howManyChecks - checkCount + spareBeats);
    if (music->TotalSongLength() - music->SongModifiedTime() < qSecond * beatsNeeded) {
        TestFailed(lT_Long);
        music->SmoothStop();
        return;
    }
    // Several presses in one frame count once, at the first one's moment.
    const std::vector<double> pressAges = InputManager::PressAges();
    if (pressAges.empty()) return;

    // Uses the song time at the moment of the press, not this frame's, so that the wait until the
    // frame does not count as latency. This call comes first because it raises checkCount, which
    // the move and the stone below read as the place to land.
    EachLatencyCheck(std::fmod(music->SongTimeAgo(pressAges.front()) + minusThreshold, qSecond));
    // The former move never ends by itself and would pull the player back towards the previous
    // stone.
    StopRoutine(naturalMoveName);
    StartRoutine(NaturalMove(), naturalMoveName);
    if (LatencyStoneParams* stone = stoneParentObjs[static_cast<size_t>(checkCount)]->GetComponent<LatencyStoneParams>())
        if (engine::ClipPlayer* dip = stone->StoneAnim()) dip->Play();
    playerAddAnim->Stop();
    playerAddAnim->Play();
    if (checkCount < howManyChecks) {
        const bool first = engine::Random::Range(0, 2) == 0;
        if (playerAnimator) playerAnimator->SetTrigger(first ? StaticVariables::hitTrigger : StaticVariables::hit2Trigger);
    } else {
        movingLine->GetGameObject()->SetActive(false);
        TestEnd();
    }
}

void LatencySceneManager::EachLatencyCheck(float x) {
    // The stop line stands where the sweeping line was at the press.
    engine::GameObject* line = stopLines[static_cast<size_t>(checkCount)].Get();
    const Vector3 sweep = movingLine->LocalPosition();
    // The position is reckoned inside lineBox and turned into world space, because SetPosition
    // takes a world position.
    line->GetTransform()->SetPosition(lineBox->TransformPoint({x * unitLineMovePerSec - boxHalfWidth, sweep.y, sweep.z}));
    line->SetActive(true);

    // Seconds after the beat, negative when early. If minusThreshold were 0.1 and qSecond 0.5, a
    // press at 1.97 would fold to 0.07 and give -0.03, and one at 2.03 would give 0.03.
    const float v = x - minusThreshold;
    eachChecks[static_cast<size_t>(checkCount)] = v;
    ++checkCount;
    addingChecks += v;
    maxValue = std::fmax(maxValue, v);
    minValue = std::fmin(minValue, v);
    // From the third press on, the largest and smallest values are left out, so that one slip does
    // not shift the result: 20, 30 and 70 ms average to 30. With two presses this would divide by
    // zero, so they get the plain mean.
    currentAvg = checkCount < 3 ? addingChecks / static_cast<float>(checkCount)
                                : (addingChecks - maxValue - minValue) / static_cast<float>(checkCount - 2);
    currentText->SetText(TextFormat::Milliseconds(v * 1000.0f));
    avgText->SetText(TextFormat::Milliseconds(currentAvg * 1000.0f));
}

void LatencySceneManager::TestEnd() {
    MusicManager::Ins()->SmoothStop();
    // Variance about the trimmed average, without the same two extremes: 20, 30, 40 and 70 ms
    // average to 35, the squares sum to 1500, less 1225 and 225 leaves 50, and divided by 2 gives
    // 25. The code works in seconds, so varThreshold is in seconds squared.
    float squares = 0.0f;
    for (const float v : eachChecks) squares += (v - currentAvg) * (v - currentAvg);
    squares -= (maxValue - currentAvg) * (maxValue - currentAvg);
    squares -= (minValue - currentAvg) * (minValue - currentAvg);
    const float spread = squares / static_cast<float>(howManyChecks - 2);
    if (spread >= varThreshold) {
        TestFailed(lT_NConst);
        return;
    }
    // Stored in seconds, while the text below shows milliseconds.
    SettingManager::Ins()->SetLatency(currentAvg);
    guideText->TextChange(lT_Fin, {TextFormat::Number(currentAvg * 1000.0f, "F0")});
    if (playerAnimator) playerAnimator->SetTrigger(StaticVariables::danceTrigger);
    StartRoutine(SuccessCharacterRotate(), "SuccessCharacterRotate");
    StartRoutine(SuccessCameraMove(), "SuccessCameraMove");
    StartRoutine(TestSuccessEndAfterDelay(), "TestSuccessEndAfterDelay");
}

// Starts the fade and fall side by side with the wait for a retry. Stopping the music is left to
// the callers.
void LatencySceneManager::TestFailed(const char* key) {
    guideText->TextChange(key);
    if (playerAnimator) playerAnimator->SetTrigger(StaticVariables::dieTrigger);
    StartRoutine(TestFailedRoutine(), "TestFailedRoutine");
    StartRoutine(TestFailedEndAfterDelay(), "TestFailedEndAfterDelay");
}

engine::Routine LatencySceneManager::NaturalMove() {
    // The target is read once, so a later change of checkCount does not redirect this move. It
    // loops until stopped by name or by a reset, and keeps the camera's parent on the player's.
    const Vector3 target = stoneParentObjs[static_cast<size_t>(checkCount)]->GetTransform()->Position();
    while (true) {
        playerParentTrans->SetPosition(SmoothStep(playerParentTrans->Position(), target, 0.03f));
        cameraParentTrans->SetPosition(playerParentTrans->Position());
        co_await engine::NextFrame{};
    }
}

engine::Routine LatencySceneManager::SuccessCharacterRotate() {
    float total = 0.0f;
    while (engine::Transform* player = playerTrans.Get()) {
        // Turns bPM × 90 degrees a second, so a bPM of 2 would take one second for the half turn.
        // The last step is replaced by exactly 180 degrees, so that the frame rate leaves no
        // overshoot.
        const float step = engine::Time::DeltaTime() * bPM * 90.0f;
        total += step;
        if (total >= 180.0f) {
            player->SetLocalRotation(Quaternion::AngleAxis(180.0f, Vector3::Up()));
            StopRoutine(naturalMoveName);
            co_return;
        }
        player->SetLocalRotation(player->LocalRotation() * Quaternion::AngleAxis(step, Vector3::Up()));
        co_await engine::NextFrame{};
    }
}

engine::Routine LatencySceneManager::SuccessCameraMove() {
    isSuccessCameraMoveStarted = true;
    // Worked out once from where the camera stands now; reading it anew in the loop would move the
    // goal along with the camera.
    const Vector3 destination = cameraTrans->LocalPosition() + SettingManager::Ins()->GetCameraPosDiffBetweenNormalBySightOption() +
                                Vector3(0.0f, -4.5f, 0.0f);
    while (engine::Transform* camera = cameraTrans.Get()) {
        camera->SetLocalPosition(SmoothStep(camera->LocalPosition(), destination, 0.1f));
        camera->SetLocalRotation(Common::QuaternionSmoothDamp(camera->LocalRotation(), Quaternion::Identity(), 0.1f));
        if (camera->LocalPosition() == destination && camera->LocalRotation() == Quaternion::Identity()) co_return;
        co_await engine::NextFrame{};
    }
}

void LatencySceneManager::MaterialChangeToFade() {
    // checkCount is the stone the player stands on when the test fails.
    SetMeshRendererMaterials(stoneParentObjs[static_cast<size_t>(checkCount)].Get(), ResourceManager::Ins()->FadeMaterial());
}

engine::Routine LatencySceneManager::TestFailedRoutine() {
    MaterialChangeToFade();
    const std::shared_ptr<engine::Material>& fade = ResourceManager::Ins()->FadeMaterial();
    // Starts opaque at each failure, because the shared fade material is left transparent by the
    // one before, and fades over one second.
    float alpha = 1.0f;
    while (true) {
        alpha -= engine::Time::DeltaTime();
        if (alpha <= 0.0f) alpha = 0.0f;
        if (fade) fade->SetColor({1.0f, 1.0f, 1.0f, alpha});
        if (alpha <= 0.0f) break;
        co_await engine::NextFrame{};
    }
    co_await engine::WaitForSeconds{0.5f};

    // The move has to stop before the fall, or it would go on setting the position of the player's
    // parent.
    StopRoutine(naturalMoveName);
    engine::Transform* player = playerTrans.Get();
    engine::Rigidbody* body = player ? player->GetComponent<engine::Rigidbody>() : nullptr;
    if (!body) co_return;
    // Taken before the fall, so that the force keeps its direction even if the body tumbles.
    const Vector3 up = player->Rotation() * Vector3::Up();
    // A kinematic body ignores forces, so it is released for the fall and held again afterwards.
    body->SetKinematic(false);
    for (float time = 0.0f; time < fallSeconds; time += engine::Time::DeltaTime()) {
        body->AddForce(up * -fallForce);
        co_await engine::NextFrame{};
    }
    body->SetKinematic(true);
    player->GetGameObject()->SetActive(false);
}

engine::Routine LatencySceneManager::TestSuccessEndAfterDelay() {
    co_await engine::WaitForSeconds{endDelaySeconds};
    additionalText->TextChange(LocalizationManager::ControlsKey(pL_GoHome));
    if (additionalTextAnim) additionalTextAnim->Play();
    while (InputManager::InputLength() == 0) co_await engine::NextFrame{};
    ResourceManager::Ins()->SFXPlay(SFXIndex::Button);
    // A callback, if set, decides where to go instead of the world map.
    if (leaveAfterSuccess) leaveAfterSuccess();
    else Common::LoadScene(SceneType::WorldMap);
}

engine::Routine LatencySceneManager::TestFailedEndAfterDelay() {
    co_await engine::WaitForSeconds{endDelaySeconds};
    additionalText->TextChange(LocalizationManager::ControlsKey(pL_GoRetry));
    if (additionalTextAnim) additionalTextAnim->Play();
    while (InputManager::InputLength() == 0) co_await engine::NextFrame{};
    ResourceManager::Ins()->SFXPlay(SFXIndex::Button);
    // Stays the last step, since the reset stops the routines of this object, this one among them.
    ResetToReadyState();
}

void LatencySceneManager::ResetToReadyState() {
    // Comes first, so that no move, fade or fall goes on changing what is put back below. It may
    // cut a routine off at any point, so the reset relies on none of them having finished.
    StopAllRoutines();
    isSuccessCameraMoveStarted = false;
    cameraTrans->SetLocalPosition(cameraInitPos);
    cameraTrans->SetLocalRotation(cameraInitRot);

    // Picks a stone that the fade did not touch: after a failure at stone 4 the material comes
    // from stone 0, and after one at stone 0 from stone 1. checkCount must still hold the old
    // run's value here; WaitForTestStart clears it.
    const size_t source = checkCount == 0 ? 1 : 0;
    const engine::MeshRenderer* model =
        stoneParentObjs[source] ? stoneParentObjs[source]->GetComponentInChildren<engine::MeshRenderer>(true) : nullptr;
    if (model) {
        const std::shared_ptr<engine::Material> material = model->SharedMaterial();
        SetMeshRendererMaterials(stoneParentObjs[static_cast<size_t>(checkCount)].Get(), material);
    }

    if (engine::Transform* player = playerTrans.Get()) {
        player->SetLocalRotation(Quaternion::Identity());
        if (auto* body = player->GetComponent<engine::Rigidbody>()) {
            // The fall may have been cut off halfway, so the body is held again and its speed
            // removed before the player is shown and put back.
            body->SetKinematic(true);
            body->SetVelocity(Vector3::Zero());
        }
        player->GetGameObject()->SetActive(true);
        player->SetLocalPosition(Vector3::Zero());
    }
    playerAddAnim->Stop();
    playerAddAnim->GetTransform()->SetLocalPosition(Vector3::Zero());

    for (size_t j = 0; j < stoneParentObjs.size(); ++j) {
        engine::GameObject* parent = stoneParentObjs[j].Get();
        if (!parent) continue;
        if (LatencyStoneParams* stone = parent->GetComponent<LatencyStoneParams>())
            if (engine::ClipPlayer* dip = stone->StoneAnim()) dip->Stop();
        parent->GetTransform()->SetPosition({0.0f, 0.0f, static_cast<float>(j)});
    }

    MusicManager::Ins()->ResetToReadyState();
    if (additionalTextAnim) additionalTextAnim->Stop();
    // The last press of a full run hides the line.
    movingLine->GetGameObject()->SetActive(true);
    // Read after the stones are back in their row, so that the player and camera start from stone
    // 0's proper place.
    const Vector3 first = stoneParentObjs[0]->GetTransform()->Position();
    playerParentTrans->SetPosition(first);
    cameraParentTrans->SetPosition(first);
    StartRoutine(WaitForTestStart(), "WaitForTestStart");
}

} // namespace orbeat
