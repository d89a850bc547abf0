/*
 * Runs a looping show driven by the music clock. Start prepares the scene and subscribes to the
 * beat impulse, StartMusic waits for the clip and plays it, and from then on each impulse advances
 * beatCount through one switch. The switch only starts things: turns, moves, glides and fades are
 * routines that advance by frame time, with speeds derived from the same tempo so that they end on
 * the intended beats. When the song finishes, the counter returns to zero and the music plays
 * again.
 */
#include "ending/EndingSceneManager.h"

#include "core/Common.h"
#include "core/GameTypes.h"
#include "core/ResourceManager.h"
#include "core/StaticVariables.h"
#include "music/MusicManager.h"
#include "persistence/SettingManager.h"
#include "persistence/TextChanger.h"
#include "persistence/UserDataManager.h"
#include "ui/UIManager.h"
#include "ui/UIParticleSystem.h"

#include "engine/Color.h"
#include "engine/Input.h"
#include "engine/Time.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace orbeat {

using engine::Quaternion;
using engine::Vector3;

namespace {

engine::Color White(float alpha) { return engine::Color::White().WithAlpha(alpha); }

} // namespace

void EndingSceneManager::Awake() { Register(); }

// The callbacks added in Start capture this, so they are removed by owner before the object goes
// away.
void EndingSceneManager::OnDestroy() {
    if (MusicManager* music = MusicManager::Ins()) {
        music->OnBeatImpulseEvent.RemoveOwner(this);
        music->OnMusicFinishedEvent.RemoveOwner(this);
    }
    Unregister();
}

void EndingSceneManager::Start() {
    UserDataManager& store = *UserDataManager::Ins();
    const int slots = store.AllSlotCount();
    // Both marks must be recorded before the text setup below, which tests the yellow one; an
    // ending earned on this very visit then changes the texts at once. The yellow threshold is
    // four per slot, so 10 slots would need 40.
    if (store.LastCheckGreenStars() >= slots) store.SetGameProgressIfNecessary(GameProgress::GreenStarEnding);
    if (store.LastCheckYellowStars() >= 4 * slots) store.SetGameProgressIfNecessary(GameProgress::YellowStarEnding);

    // Transparent from the start, so a text stays unseen until its beat fades it in.
    for (const auto& text : texts)
        if (text) text->TextColorChange(White(0.0f));
    if (!texts.empty() && texts.back()) texts.back()->GetGameObject()->SetActive(false);
    if (Common::ArrayIndexValidCheck(2, texts) && texts[2]) texts[2]->TextChange(thankKey);
    if (HasFlag(store.GameProgress(), GameProgress::YellowStarEnding))
        for (int i = 0; i < 2; ++i)
            if (Common::ArrayIndexValidCheck(i, texts) && texts[static_cast<size_t>(i)])
                texts[static_cast<size_t>(i)]->TextChange(yellowKeys[i]);
    if (backButton) backButton->GetTransform()->SetLocalScale(Vector3::One());

    UIManager::Ins()->SetUICanvas(SceneType::Ending);

    for (const auto* animators : {&characterAnimators, &monsterAnimators})
        for (const auto& animator : *animators)
            if (animator) animator->SetFloat(StaticVariables::bPMString, bPM);

    MusicManager* music = MusicManager::Ins();
    if (music) {
        // The handlers are added only after the clock has been prepared, so a throw from
        // ManualStart leaves none registered. Clearing music in the catch then keeps StartMusic
        // from being started.
        try {
            music->ManualStart(0, 10, SettingManager::Ins()->UserSetting().latency, microSecond, bPM / 0.3f,
                               TrackType::Latency);
            music->SetAudioVolume();
            music->OnBeatImpulseEvent.Add([this] { OnBeatImpulseEvent(); }, this);
            music->OnMusicFinishedEvent.Add([this] { OnMusicEndEvent(); }, this);
        } catch (const std::exception& error) {
            // The show stands still without its song; the back button and Escape still lead home.
            std::fprintf(stderr, "orbeat: the ending's song cannot play: %s\n", error.what());
            music = nullptr;
        }
    }

    cameraQuaternions.clear();
    for (const Vector3& angles : cameraEulerAngles) cameraQuaternions.push_back(Quaternion::Euler(angles));
    // Framing 0 is set directly, without a glide, so the show opens on it.
    if (cameraTrans && !cameraPositions.empty() && !cameraQuaternions.empty()) {
        cameraTrans->SetLocalPosition(cameraPositions[0]);
        cameraTrans->SetLocalRotation(cameraQuaternions[0]);
    }
    if (monsterParentTrans) monsterParentTrans->SetPosition(monsterStartPosition);

    if (music) StartRoutine(StartMusic(), "StartMusic");
}

engine::Routine EndingSceneManager::StartMusic() {
    MusicManager* music = MusicManager::Ins();
    // Waiting for either outcome matters: a failed load would otherwise keep this routine waiting
    // forever.
    co_await engine::WaitUntil{[music] { return music->IsAudioLoaded() || music->IsLoadFailed(); }};
    if (music->IsLoadFailed()) {
        std::fprintf(stderr, "orbeat: the ending's song cannot play: %s\n", music->LoadFailure().c_str());
        co_return;
    }
    co_await engine::WaitForSeconds{0.5f};
    music->Play();
}

void EndingSceneManager::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnBackButtonClick();
}

void EndingSceneManager::OnBackButtonClick() {
    // The sound service survives scene loads, so the click is not cut off with this scene.
    ResourceManager::Ins()->SFXPlay(SFXIndex::Button);
    Common::LoadScene(SceneType::WorldMap);
}

void EndingSceneManager::OnBeatImpulseEvent() {
    namespace sv = StaticVariables;
    // The count is tested before it is raised, so the first impulse plays case 0. Turns run at 45°
    // a beat: 180° started on beat 32 ends around beat 36, and 90° started on 94 ends around 96,
    // when the next text begins to fade in.
    switch (beatCount) {
    case 0: TriggerAll(characterAnimators, sv::sDanceTrigger); break;
    case 32:
    case 40: TurnCharacters(180.0f, true, 1.0f); break;
    case 48: TurnCharacters(180.0f, false, 1.0f); break;
    // The factor is 8/7, so this half turn takes 3.5 beats instead of 4.
    case 56: TurnCharacters(180.0f, false, 1.1428572f); break;
    case 64:
        PlayParticles(false);
        FadeInText(0);
        CameraMove(1);
        TriggerAll(characterAnimators, sv::danceTrigger);
        break;
    case 94:
    case 126:
    case 158:
    case 190: TurnCharacters(90.0f, true, 1.0f); break;
    case 96: FadeInText(1); break;
    case 128: FadeInText(2); break;
    case 160: FadeInText(3); break;
    case 220:
        for (const auto& animator : characterAnimators) {
            if (!animator) continue;
            StartRoutine(RotateToTheBeat(animator->GetTransform(), 180.0f, true, 1.0f));
            animator->SetTrigger(sv::danceJustEndTrigger);
        }
        break;
    case 224:
        CameraMove(0);
        TriggerAll(characterAnimators, sv::sDanceTrigger);
        break;
    case 240:
        for (const auto& text : texts)
            if (text) StartRoutine(TextFadeOff(text));
        // 16 units at one unit a beat land the monsters around beat 256, when they start dancing.
        // The matching rise on beat 320 brings them back to their starting height, so repeated
        // loops do not drift.
        MoveMonsters(Vector3::Down());
        break;
    case 252: TurnCharacters(180.0f, true, 1.0f); break;
    case 256:
        PlayParticles(true);
        CameraMove(1);
        TriggerAll(characterAnimators, sv::danceTrigger);
        TriggerAll(monsterAnimators, sv::danceTrigger);
        break;
    case 316: TriggerAll(characterAnimators, sv::danceJustEndTrigger); break;
    case 318: TriggerAll(monsterAnimators, sv::danceJustEndTrigger); break;
    case 320:
        CameraMove(0);
        MoveMonsters(Vector3::Up());
        TriggerAll(characterAnimators, sv::sDanceTrigger);
        break;
    case 349: TriggerAll(characterAnimators, sv::standTrigger); break;
    default: break;
    }
    ++beatCount;
}

// The counter is cleared before Play so that the first impulse of the new round is beat 0. The
// particles are reset here because beat 64 plays them without a reset of its own, unlike beat 256.
void EndingSceneManager::OnMusicEndEvent() {
    beatCount = 0;
    if (UIParticleSystem* particles = UIParticleSystem::Ins()) particles->ResetToReadyState();
    MusicManager* music = MusicManager::Ins();
    music->ResetToReadyState();
    music->Play();
}

void EndingSceneManager::TurnCharacters(float angle, bool isReverse, float speedChangeFactor) {
    for (const auto& animator : characterAnimators)
        if (animator) StartRoutine(RotateToTheBeat(animator->GetTransform(), angle, isReverse, speedChangeFactor));
}

void EndingSceneManager::TriggerAll(const std::vector<engine::Ref<engine::Animator>>& animators,
                                    const std::string& trigger) {
    for (const auto& animator : animators)
        if (animator) animator->SetTrigger(trigger);
}

void EndingSceneManager::CameraMove(int index) {
    // Without this stop, two glides would write the camera in the same frame and pull it towards
    // different framings.
    StopRoutine(cameraMove);
    cameraMove = StartRoutine(CameraMoveRoutine(index));
}

void EndingSceneManager::FadeInText(int index) {
    if (Common::ArrayIndexValidCheck(index, texts) && texts[static_cast<size_t>(index)])
        StartRoutine(TextFadeOn(texts[static_cast<size_t>(index)]));
}

void EndingSceneManager::MoveMonsters(Vector3 axis) {
    if (monsterParentTrans) StartRoutine(PositionChange(monsterParentTrans, axis, monsterMoveDistance));
}

void EndingSceneManager::PlayParticles(bool reset) {
    UIParticleSystem* particles = UIParticleSystem::Ins();
    if (!particles) return;
    if (reset) particles->ResetToReadyState();
    particles->Play();
}

// The reference is taken by value because the routine outlives the call that started it; it is
// tested again each frame in case the node has been destroyed.
engine::Routine EndingSceneManager::RotateToTheBeat(engine::Ref<engine::Transform> trans, float angle, bool isReverse,
                                                    float speedChangeFactor) {
    if (!trans) co_return;
    const Quaternion start = trans->LocalRotation();
    // Degrees per second: 0.97 × 75 = 72.75, which is 45° for each of the 97/60 beats in a second.
    const float rate = bPM * speedChangeFactor * 75.0f;
    const Vector3 axis = isReverse ? Vector3::Down() : Vector3::Up();
    float turned = 0.0f;
    while (trans) {
        const float step = rate * engine::Time::DeltaTime();
        turned += step;
        // The last step would overshoot, so the final pose is computed from the start rotation.
        // This keeps frame-length errors from adding up over many turns.
        if (turned >= angle) {
            trans->SetLocalRotation(start * Quaternion::AngleAxis(angle, axis));
            co_return;
        }
        trans->SetLocalRotation(trans->LocalRotation() * Quaternion::AngleAxis(step, axis));
        co_await engine::NextFrame{};
    }
}

engine::Routine EndingSceneManager::PositionChange(engine::Ref<engine::Transform> trans, Vector3 axis, float moveDistance) {
    if (!trans) co_return;
    const Vector3 start = trans->LocalPosition();
    // Units per second: 0.97 × 5 / 3 is about 1.617, the number of beats in a second. As with the
    // turns, the end point is computed from the start, so the distance is exact.
    const float speed = bPM * 5.0f / 3.0f;
    float moved = 0.0f;
    while (trans) {
        const float step = speed * engine::Time::DeltaTime();
        moved += step;
        if (moved >= moveDistance) {
            trans->SetLocalPosition(start + axis * moveDistance);
            co_return;
        }
        trans->SetLocalPosition(trans->LocalPosition() + axis * step);
        co_await engine::NextFrame{};
    }
}

engine::Routine EndingSceneManager::CameraMoveRoutine(int index) {
    // An index outside either list ends the routine and leaves the camera where it is. The
    // rotations exist only once Start has converted the Euler angles.
    if (!Common::ArrayIndexValidCheck(index, cameraPositions) || !Common::ArrayIndexValidCheck(index, cameraQuaternions))
        co_return;
    const Vector3 targetPosition = cameraPositions[static_cast<size_t>(index)];
    const Quaternion targetRotation = cameraQuaternions[static_cast<size_t>(index)];
    while (cameraTrans) {
        const Vector3 position = cameraTrans->LocalPosition();
        const Quaternion rotation = cameraTrans->LocalRotation();
        // The rotation counts as reached within roughly 0.16°, since smoothing only creeps towards
        // its target; without an end test the routine would keep running.
        if (position == targetPosition && Quaternion::Dot(rotation, targetRotation) > 0.999999f) co_return;
        // Declared inside the loop, so no speed is carried from one frame to the next.
        Vector3 velocity;
        cameraTrans->SetLocalPosition(
            Vector3::SmoothDamp(position, targetPosition, velocity, cameraSmoothTime, engine::Time::DeltaTime()));
        cameraTrans->SetLocalRotation(Common::QuaternionSmoothDamp(rotation, targetRotation, cameraSmoothTime));
        co_await engine::NextFrame{};
    }
}

engine::Routine EndingSceneManager::TextFade(engine::Ref<TextChanger> text, bool isFadeIn) {
    float time = 0.0f;
    while (text) {
        time += engine::Time::DeltaTime();
        // Progress from 0 to 1 in either direction: after one second it is 0.25, giving an opacity
        // of 0.25 fading in or 0.75 fading out. A fade out starts from full opacity whatever the
        // text shows, so the fade in must be over; it lasts about 6.5 beats, and the last one
        // starts 80 beats earlier.
        const float alpha = std::clamp(time * 0.25f, 0.0f, 1.0f);
        text->TextColorChange(White(isFadeIn ? alpha : 1.0f - alpha));
        // Tested after the colour is written, so the text ends exactly opaque or exactly
        // transparent.
        if (alpha >= 1.0f) co_return;
        co_await engine::NextFrame{};
    }
}

} // namespace orbeat
