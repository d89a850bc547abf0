/*
 * Drives an attempt at a track from set-up to the next scene. Start prepares chart, music and
 * background and enters SetToReadyState; from there StartMusic waits for the audio, and beat
 * impulses step StartCountDown to 0, when judging may begin. The judge reports through SuccessUIOn
 * or DefeatUIOn, which store the outcome and start a result panel. The panel's finished event
 * leads to WaitForPressAfterResult, which loads a scene or calls ResetToReadyState for another
 * round. isStartCountEnd, isFinished and isSuccess carry the phase between these steps, and other
 * classes ask for it through callbacks installed in Awake and Start.
 */
#include "ui/PlayUIManager.h"

#include "chart/ConnectLine.h"
#include "chart/MidiManager.h"
#include "chart/StageInfo.h"
#include "core/Common.h"
#include "core/InputManager.h"
#include "core/ResourceManager.h"
#include "environment/BGManager.h"
#include "music/MusicManager.h"
#include "persistence/LocalizationManager.h"
#include "persistence/SettingManager.h"
#include "persistence/UserDataManager.h"
#include "play/Composer.h"
#include "play/MonsterManager.h"
#include "ui/DefeatUI.h"
#include "ui/HitErrorHistogram.h"
#include "ui/PauseUI.h"
#include "ui/PlayInfoBox.h"
#include "ui/SuccessUI.h"
#include "ui/UIManager.h"
#include "ui/UIParticleSystem.h"

#include "engine/ClipPlayer.h"
#include "engine/Input.h"
#include "engine/Rigidbody.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <cstdio>
#include <exception>

namespace orbeat {

void PlayUIManager::Awake() {
    Register();
    // The overlay's pause menu and the music clock reach the play flow through these; they look the
    // instance up themselves, so they stay safe once the scene is gone.
    UIManager::playFlow.isPresent = [] { return Ins() != nullptr; };
    UIManager::playFlow.saveDefeatInfoIfNecessary = [] {
        if (PlayUIManager* flow = Ins()) flow->SaveDefeatInfoIfNecessary();
    };
    UIManager::playFlow.resetToReadyState = [] {
        if (PlayUIManager* flow = Ins()) flow->ResetToReadyState();
    };
    UIManager::playFlow.getNextSceneWhenHomeButtonClick = [] {
        PlayUIManager* flow = Ins();
        return flow ? flow->GetNextSceneWhenHomeButtonClick() : SceneType::WorldMap;
    };
    ConnectLine::isPlayFinished = [] {
        const PlayUIManager* flow = Ins();
        return flow && flow->IsFinished();
    };
    // True from creation on, so the loading, lead-in and countdown count as in progress too; false
    // once a result or a set-up failure has set isFinished.
    MusicManager::isPlayInProgress = [] {
        const PlayUIManager* flow = Ins();
        return flow && !flow->IsFinished();
    };
}

void PlayUIManager::OnDestroy() {
    // The subscribed lambda captures this, so it must be gone before the object is.
    if (MusicManager* music = MusicManager::Ins()) music->OnBeatImpulseEvent.RemoveOwner(this);
    Unregister();
}

// Installs the judge's callbacks first, then sets up chart, music, background and overlay in that
// order, and ends in the ready state. Each step relies on the one before: the info box, for
// example, needs the note count of a chart that has been read.
void PlayUIManager::Start() {
    if (Composer* judge = Composer::Ins()) {
        judge->playFlow.isStartCountEnd = [] {
            const PlayUIManager* flow = Ins();
            return flow && flow->IsStartCountEnd();
        };
        judge->playFlow.successUIOn = [](int perfect, int late, int early, int tooLate, int tooEarly) {
            if (PlayUIManager* flow = Ins()) flow->SuccessUIOn(perfect, late, early, tooLate, tooEarly);
        };
        judge->playFlow.defeatUIOn = [](int late, int early, int tooLate, int tooEarly) {
            if (PlayUIManager* flow = Ins()) flow->DefeatUIOn(late, early, tooLate, tooEarly);
        };
    }
    StageInfo& info = *StageInfo::Ins();
    trackType = info.GetTrackType();
    stageNumber = info.trackNumber;
    adjustedLatency = AdjustedLatencyNow();
    try {
        int microSecond = 0;
        float speedFactor = 0.0f;
        // The chart goes first because it supplies microSecond and speedFactor, which the music is
        // then started with.
        MidiManager::Ins()->ManualStart(stageNumber, adjustedLatency, microSecond, speedFactor, trackType);
        MusicManager::Ins()->ManualStart(stageNumber, info.songSpeed, adjustedLatency, microSecond, speedFactor,
                                         trackType);
        BGManager::Ins()->ManualStart(stageNumber, trackType);
    } catch (const std::exception& error) {
        // Returning here leaves the countdown unsubscribed and StartMusic unstarted, so nothing
        // can begin a play on a half-built scene.
        SetupFailed(error.what());
        return;
    }
    UIManager::Ins()->SetUICanvas(SceneType::Play);
    PlayInfoBox::Ins()->SetInfoBox(MidiManager::Ins()->NoteCount());
    if (trackType == TrackType::Tutorial) {
        // The first tutorial's hint names this build's controls: any key on the desktop, a tap on a phone.
        const std::string key = stageNumber == 0 ? LocalizationManager::ControlsKey("PL_Tuto0") : "PL_Tuto" + std::to_string(stageNumber);
        UIManager::Ins()->SetAdditionalText(key, false, true);
    }
    // The number's pose is recorded before any countdown, because ReadyCountFall lets physics move
    // it and a retry has to put it back.
    engine::Transform* number = startCountMeshFilter->GetTransform();
    initCountObjLocalPos = number->LocalPosition();
    initCountObjLocalRot = number->LocalRotation();
    SetToReadyState();
}

// Reached from Start when set-up throws and from StartMusic when the song fails to load. Setting
// isFinished makes the play count as over, so SaveDefeatInfoIfNecessary records no defeat for it.
void PlayUIManager::SetupFailed(const std::string& message) {
    setupError = message;
    isFinished = true;
    std::fprintf(stderr, "orbeat: the play cannot start: %s\n", message.c_str());
    // The judge must not start on a path that was never built.
    if (Composer* judge = Composer::Ins()) judge->GetGameObject()->SetActive(false);
    if (MusicManager* music = MusicManager::Ins()) music->Stop();
    if (setupErrorText) {
        setupErrorText->SetText(message);
        setupErrorText->GetGameObject()->SetActive(true);
    }
    if (readyObj) readyObj->SetActive(false);
    StartRoutine(LeaveAfterSetupFailure(), "LeaveAfterSetupFailure");
}

engine::Routine PlayUIManager::LeaveAfterSetupFailure() {
    // Real time, so that the message also goes away when the time scale is 0.
    co_await engine::WaitForSecondsRealtime{3.0f};
    if (leaveAfterSetupFailure) {
        leaveAfterSetupFailure();
    } else {
        Common::LoadScene(SceneType::WorldMap);
    }
}

// Shared by the first start and each retry. It adds subscriptions without removing old ones, so on
// a retry those must be gone before it is called.
void PlayUIManager::SetToReadyState() {
    // The count runs down to 0 inclusive: 3 gives the four signs 3, 2, 1, 0 and 2 gives three
    // signs.
    startCountDown = MidiManager::Ins()->IsFourBeats() ? 3 : 2;
    MusicManager::Ins()->OnBeatImpulseEvent.Add([this] { StartCountDown(); }, this);
    SuccessUI::Ins()->OnFinishedEvent.Add([this] { SuccessPlayFinished(); }, this);
    DefeatUI::Ins()->OnFinishedEvent.Add([this] { DefeatPlayFinished(); }, this);
    StartRoutine(StartMusic(), "StartMusic");
}

engine::Routine PlayUIManager::StartMusic() {
    MusicManager* music = MusicManager::Ins();
    // Waiting for the loaded state alone would hang for ever on a song that cannot be loaded.
    co_await engine::WaitUntil{[music] { return music->IsAudioLoaded() || music->IsLoadFailed(); }};
    if (music->IsLoadFailed()) {
        SetupFailed(music->LoadFailure());
        co_return;
    }
    OnPlayReady.Invoke();
    float leadIn = 2.0f;
    // The longer lead-in is for the first attempt at a tutorial at speed 10 or below; a retry or a
    // faster song gets 2 seconds.
    if (trackType == TrackType::Tutorial && !isRetry && StageInfo::Ins()->songSpeed <= 10) leadIn = 5.0f;
    // The wait grows with the pitch: at pitch 1.5 the lead-in of 2 becomes 3 seconds of scaled
    // time.
    co_await engine::WaitForSeconds{leadIn * music->Pitch()};
    while (engine::Time::TimeScale() <= 0.0f) co_await engine::NextFrame{};
    // Reached only while time is running, so the song does not start under a time scale of 0.
    music->Play();
}

// Runs once per beat impulse. Starting from 3, four calls show 3, 2, 1 and 0 and leave
// startCountDown at -1; the fifth starts the fall of the last sign and unsubscribes, so later
// beats no longer come here.
void PlayUIManager::StartCountDown() {
    if (startCountDown < 0) {
        StartRoutine(ReadyCountFall(), "ReadyCountFall");
        MusicManager::Ins()->OnBeatImpulseEvent.RemoveOwner(this);
        return;
    }
    // Count 0 opens the judge's gate (isStartCountEnd) and fixes the moment from which
    // PlaySecondsSoFar measures.
    if (startCountDown == 0) {
        startingTime = engine::Time::FixedTimeExact();
        isStartCountEnd = true;
    }
    engine::GameObject* number = startCountMeshFilter->GetGameObject();
    if (readyObj && readyObj->ActiveSelf()) {
        readyObj->SetActive(false);
        number->SetActive(true);
    }
    // A count without a mesh keeps the mesh shown before; the countdown itself goes on.
    if (Common::ArrayIndexValidCheck(startCountDown, startCountMeshs))
        startCountMeshFilter->SetSharedMesh(startCountMeshs[static_cast<size_t>(startCountDown)]);
    if (auto* pop = number->GetComponent<engine::ClipPlayer>()) pop->Play();
    --startCountDown;
}

// Hands the last sign to physics for five seconds and then hides it. A retry may stop this
// half-way, which is why ResetToReadyState makes the body kinematic and restores the pose itself.
engine::Routine PlayUIManager::ReadyCountFall() {
    engine::GameObject* number = startCountMeshFilter->GetGameObject();
    auto* body = number->GetComponent<engine::Rigidbody>();
    // Taken once, before the body moves: if the number tumbles, the pull keeps its first
    // direction. The negative gravity turns this up axis into a downward force.
    const engine::Vector3 upAxis = number->GetTransform()->Rotation() * engine::Vector3::Up();
    const float gravity = MonsterManager::Ins() ? MonsterManager::Ins()->gravity : -600.0f;
    float time = 0.0f;
    if (body) body->SetKinematic(false);
    while (time < 5.0f) {
        time += engine::Time::DeltaTime();
        if (body) body->AddForce(upAxis * gravity);
        co_await engine::NextFrame{};
    }
    if (body) body->SetKinematic(true);
    number->SetActive(false);
}

void PlayUIManager::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) UIManager::Ins()->PauseButtonClick();
    // Once the count is over, its last sign has nothing more to say: the pause menu takes it away instead
    // of leaving it frozen on the screen above the menu. A number paused mid-count stays readable.
    if (isStartCountEnd && startCountDown < 0 && startCountMeshFilter && PauseUI::Ins()->IsShown())
        startCountMeshFilter->GetGameObject()->SetActive(false);
}

// Hits that were merely early or late are not misses; they only cost the fifth star. With 100
// notes, 100 perfect gives 5, 99 perfect and one late gives 4, 1 to 3 misses give 3, 4 to 10 give
// 2 and 11 or more give 1. A clear thus has at least one star, which leaves 0 free to mean a
// defeat.
int PlayUIManager::StarsOf(int perfectCount, int tooLateCount, int tooEarlyCount, int noteCount) {
    const int misses = tooLateCount + tooEarlyCount;
    if (misses > 10) return 1;
    if (misses >= 4) return 2;
    if (misses >= 1) return 3;
    return perfectCount == noteCount ? 5 : 4;
}

// Changes stars in place: 5 becomes 4 under Low or VeryLow, while 1 stays 1 and returns false, so
// a clear cannot drop to 0. A corner ratio up to 0.001 counts as no corners, where the setting
// gives no advantage.
bool PlayUIManager::ApplyPenalty(int& stars, MonsterFreq monsterFreq, float cornerRatioToTotal) {
    const bool fewMonsters = monsterFreq == MonsterFreq::Low || monsterFreq == MonsterFreq::VeryLow;
    if (!fewMonsters || stars < 2 || cornerRatioToTotal <= 0.001f) return false;
    --stars;
    return true;
}

float PlayUIManager::AdjustedLatencyNow() {
    // Speed 10 leaves the setting as it is; a latency of 0.08 at speed 15 becomes 0.08 * 15 * 0.1
    // = 0.12.
    return SettingManager::Ins()->UserSetting().latency * static_cast<float>(StageInfo::Ins()->songSpeed) * 0.1f;
}

// Has a meaning only after count 0 of the current attempt, since startingTime is not cleared by a
// retry.
float PlayUIManager::PlaySecondsSoFar() const {
    return static_cast<float>(engine::Time::FixedTimeExact() - startingTime);
}

// Works out the stars, takes off the penalty, stores the clear, and only then asks for the next
// scene, because that choice depends on the stored totals. The stars saved and shown are those
// left after the penalty.
void PlayUIManager::SuccessUIOn(int perfectCount, int lateCount, int earlyCount, int tooLateCount, int tooEarlyCount) {
    StageInfo& info = *StageInfo::Ins();
    int stars = StarsOf(perfectCount, tooLateCount, tooEarlyCount, MidiManager::Ins()->NoteCount());
    const bool isPenalty = ApplyPenalty(stars, SettingManager::Ins()->UserSetting().monsterFreq, info.CornerRatioToTotal());
    isSuccess = true;
    isFinished = true;
    UserDataManager& store = *UserDataManager::Ins();
    if (!info.IsAutoPlay()) store.SetStageClearInfomation(stageNumber, stars, PlaySecondsSoFar(), info.songSpeed, trackType);
    // The choice of the next scene, and the ending after it, read the totals with this clear in them, also
    // when the play was not entered from the world map (which counts them when it is created).
    int green = 0;
    int yellow = 0;
    store.GetAllStarsCount(green, yellow);
    lastResult = {true, perfectCount, earlyCount, lateCount, tooEarlyCount, tooLateCount, stars, isPenalty,
                  Composer::Ins() ? Composer::Ins()->HeartCount() : 0, trackType, stageNumber, info.songSpeed};
    SuccessUI& panel = *SuccessUI::Ins();
    // The hint is chosen by the same function that WaitForPressAfterResult uses for loading, so
    // the text and the scene agree.
    panel.SetGoOnKey(LocalizationManager::ControlsKey(NextSceneWhenSuccess() == SceneType::Ending ? goEndingKey : goHomeKey));
    panel.Play(perfectCount, lateCount, earlyCount, tooLateCount, tooEarlyCount, stars, isPenalty);
    UIParticleSystem::Ins()->Play();
}

// Stores the defeat before asking for the play minutes, as the heart rate shown is derived from
// them.
void PlayUIManager::DefeatUIOn(int lateCount, int earlyCount, int tooLateCount, int tooEarlyCount) {
    StageInfo& info = *StageInfo::Ins();
    UserDataManager& store = *UserDataManager::Ins();
    const SettingData setting = SettingManager::Ins()->UserSetting();
    isFinished = true;
    store.SetStageDefeatInfomation(stageNumber, PlaySecondsSoFar(), trackType);
    bool isHeartRate = false;
    float heartRate = 0.0f;
    float avgHearts = 0.0f;
    // The heart chance is shown only in Normal mode outside tutorials, and there only for a track
    // without stars or with the TryTime setting.
    if (setting.playMode == PlayMode::Normal && trackType != TrackType::Tutorial &&
        (store.GetStageStars(stageNumber, trackType) == 0 || setting.extraHeartRate == ExtraHeartRate::TryTime)) {
        heartRate = info.HeartRate(store.GetStagePlayMinutes(stageNumber, trackType));
        isHeartRate = true;
        // Expected hearts over the whole chart: a rate of 0.02 on 300 notes gives 6.
        avgHearts = heartRate * static_cast<float>(MidiManager::Ins()->NoteCount());
    }
    lastResult = {false, 0, earlyCount, lateCount, tooEarlyCount, tooLateCount, 0, false,
                  Composer::Ins() ? Composer::Ins()->HeartCount() : 0, trackType, stageNumber, info.songSpeed};
    // The defeat report has no perfect count, so it is taken from the judge; without one it stays
    // 0.
    if (Composer* judge = Composer::Ins()) lastResult.perfectCount = judge->PerfectCount();
    DefeatUI::Ins()->Play(lateCount, earlyCount, tooLateCount, tooEarlyCount, setting.playMode == PlayMode::Star5,
                          isHeartRate, heartRate, avgHearts);
}

void PlayUIManager::SuccessPlayFinished() {
    // Listeners get the result before the wait for a press begins.
    OnResultShown.Invoke(lastResult);
    StartRoutine(WaitForPressAfterResult(true), "WaitForPressAfterResult");
}

void PlayUIManager::DefeatPlayFinished() {
    OnResultShown.Invoke(lastResult);
    StartRoutine(WaitForPressAfterResult(false), "WaitForPressAfterResult");
}

engine::Routine PlayUIManager::WaitForPressAfterResult(bool success) {
    // A tap on the latency proposal applies it and does not leave.
    co_await engine::WaitWhile{[] { return InputManager::InputLength() == 0 || HitErrorHistogram::IsTouchOnProposal(); }};
    ResourceManager::Ins()->SFXPlay(SFXIndex::Button);
    if (success) {
        Common::LoadScene(NextSceneWhenSuccess());
    } else {
        // This stops all routines of the object, the present one included, so no step may be
        // placed after it.
        ResetToReadyState();
    }
}

// A clear gives at most one green and four yellow stars, hence the margins of 1 and 4 in the early
// exits. With 50 slots the green ending needs 50 green stars and is ruled out below a last check
// of 49; the yellow one needs 200 and is ruled out below 196. Demo builds go to the world map.
SceneType PlayUIManager::NextSceneWhenSuccess() const {
    UserDataManager& store = *UserDataManager::Ins();
    const int slots = store.AllSlotCount();
    if (store.LastCheckGreenStars() < slots - 1 || StageInfo::Ins()->IsDemo()) return SceneType::WorldMap;
    int green = 0;
    int yellow = 0;
    // The yellow ending is considered only after the green one has been reached, and neither is
    // chosen again once its flag is set.
    if (HasFlag(store.GameProgress(), GameProgress::GreenStarEnding)) {
        if (store.LastCheckYellowStars() < 4 * slots - 4 || HasFlag(store.GameProgress(), GameProgress::YellowStarEnding))
            return SceneType::WorldMap;
        store.GetAllStarsCount(green, yellow);
        return yellow >= 4 * slots ? SceneType::Ending : SceneType::WorldMap;
    }
    store.GetAllStarsCount(green, yellow);
    return green >= slots ? SceneType::Ending : SceneType::WorldMap;
}

SceneType PlayUIManager::GetNextSceneWhenHomeButtonClick() {
    if (isSuccess) return NextSceneWhenSuccess();
    SaveDefeatInfoIfNecessary();
    return SceneType::WorldMap;
}

void PlayUIManager::SaveDefeatInfoIfNecessary() {
    // A finished attempt was already handled by its result, and one whose count has not reached 0
    // has no play time to store.
    if (isFinished || !isStartCountEnd || StageInfo::Ins()->IsAutoPlay()) return;
    UserDataManager::Ins()->SetStageDefeatInfomation(stageNumber, PlaySecondsSoFar(), trackType);
}

// Stops what the last attempt left running, restores the scene, then resets chart, music, judge
// and overlay before entering the ready state again. It does not save an attempt that is broken
// off: SaveDefeatInfoIfNecessary has to be called earlier, because the flags it tests are cleared
// here.
void PlayUIManager::ResetToReadyState() {
    StopAllRoutines();
    // SetToReadyState subscribes StartCountDown again; with the old subscription still there, each
    // beat would count down twice.
    MusicManager::Ins()->OnBeatImpulseEvent.Clear();
    engine::GameObject* number = startCountMeshFilter->GetGameObject();
    if (auto* body = number->GetComponent<engine::Rigidbody>()) body->SetKinematic(true);
    number->GetTransform()->SetLocalPosition(initCountObjLocalPos);
    number->GetTransform()->SetLocalRotation(initCountObjLocalRot);
    number->SetActive(false);
    if (readyObj) {
        // Switched off and on so that the sign is activated afresh even if it was still showing.
        readyObj->SetActive(false);
        readyObj->SetActive(true);
    }
    isStartCountEnd = false;
    isFinished = false;
    isRetry = true;
    isSuccess = false;
    // A retry plays with the settings and the progress as they are now: minutes played since the start
    // raise the heart-item chance, and the settings screen may have changed the monsters or the latency.
    adjustedLatency = AdjustedLatencyNow();
    MidiManager& midi = *MidiManager::Ins();
    // The new settings and latency must be in place before the reset below generates the path from
    // them.
    midi.pathSettings = MidiManager::ReadPathSettings(stageNumber, trackType);
    midi.SetAdjustedLatency(adjustedLatency);
    midi.ResetToReadyState();
    MusicManager::Ins()->SetAdjustedLatency(adjustedLatency);
    MusicManager::Ins()->ResetToReadyState();
    Composer::Ins()->ResetToReadyState();
    // Comes before SetToReadyState because the overlay's reset removes the result panels'
    // subscribers; in the other order the new ones would be lost.
    UIManager::Ins()->ResetToPlayReadyState(true);
    SetToReadyState();
}

} // namespace orbeat
