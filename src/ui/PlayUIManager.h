#pragma once

#include "core/GameTypes.h"
#include "core/SceneSingleton.h"
#include "ui/PlayResult.h"

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "engine/Quaternion.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/TextLabel.h"
#include "engine/Vector3.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orbeat {

// Runs one play of the play scene: at its first frame it has the chart read and laid out, the song loaded,
// the background and the overlay prepared; it waits for the audio and a lead-in, starts the song, counts the
// player in on the first beats, turns the judge's success or defeat into stars, saved progress and a result
// panel, and after the panel waits for a press to leave or to retry. The scene builder creates it before
// the judge, so that its first-frame step has built the path when the judge's runs.
class PlayUIManager : public SceneSingleton<PlayUIManager> {
public:
    // Scene content, set by the scene builder.
    engine::Ref<engine::GameObject> readyObj;                   // the ready sign before the countdown
    engine::Ref<engine::MeshFilter> startCountMeshFilter;      // the countdown number (with a clip player and a rigid body)
    std::vector<std::shared_ptr<engine::Mesh>> startCountMeshs; // index k is shown when k counts are left
    engine::Ref<engine::TextLabel> setupErrorText;             // tells the player why a play cannot start

    // Raised when a result panel has finished its sequence, with what the attempt ended with.
    static inline engine::Event<const PlayResult&> OnResultShown;
    // Raised when the play is ready to start: its path built and its song loaded, before the lead-in.
    static inline engine::Event<> OnPlayReady;
    // What happens after a play could not start (its chart, song or background missing or damaged) and the
    // message has been shown for a moment; empty: back to the world map.
    static inline std::function<void()> leaveAfterSetupFailure;

    bool IsStartCountEnd() const { return isStartCountEnd; }
    bool IsSuccess() const { return isSuccess; }
    bool IsFinished() const { return isFinished; }
    bool IsRetry() const { return isRetry; }
    // The message of the set-up failure, empty when the play started.
    const std::string& SetupError() const { return setupError; }

    // Beat-impulse callback: shows the next count; judging begins with the count 0.
    void StartCountDown();
    // The judge's report of the last note consumed, with the five counts.
    void SuccessUIOn(int perfectCount, int lateCount, int earlyCount, int tooLateCount, int tooEarlyCount);
    // The judge's report of a lost play.
    void DefeatUIOn(int lateCount, int earlyCount, int tooLateCount, int tooEarlyCount);
    // Raised by the result panels when their sequence is complete.
    void SuccessPlayFinished();
    void DefeatPlayFinished();
    // The scene after a clear: the ending when this clear completed all green (later all yellow) stars.
    SceneType NextSceneWhenSuccess() const;
    // The scene the pause menu's home choice loads; a started, unfinished attempt is saved as a defeat.
    SceneType GetNextSceneWhenHomeButtonClick();
    // Saves a started, unfinished attempt (not under auto-play) as a defeat with its play time.
    void SaveDefeatInfoIfNecessary();
    // Retry in place: the path is generated anew and the song starts over.
    void ResetToReadyState();

    // The success panel's hint to continue: to the world map, or to the ending that this clear has earned.
    static constexpr const char* goHomeKey = "PL_GoHome";
    static constexpr const char* goEndingKey = "PL_GoEnding";

    // Stars of a clear from its counts (misses = Too Late + Too Early) and the number of chart notes.
    static int StarsOf(int perfectCount, int tooLateCount, int tooEarlyCount, int noteCount);
    // Takes a star off (stars of at least 2 on a track with corners) with few monsters; true when it did.
    static bool ApplyPenalty(int& stars, MonsterFreq monsterFreq, float cornerRatioToTotal);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetToReadyState();
    void SetupFailed(const std::string& message);
    engine::Routine StartMusic();
    engine::Routine ReadyCountFall();
    engine::Routine WaitForPressAfterResult(bool success);
    engine::Routine LeaveAfterSetupFailure();
    float PlaySecondsSoFar() const;
    // The latency setting in song seconds (scaled by the song speed).
    static float AdjustedLatencyNow();

    bool isStartCountEnd = false;
    int32_t startCountDown = 0;
    bool isRetry = false;
    bool isSuccess = false;
    bool isFinished = false;
    double startingTime = 0.0; // fixed time at which judging began
    engine::Vector3 initCountObjLocalPos;
    engine::Quaternion initCountObjLocalRot;
    TrackType trackType = TrackType::Stage;
    int32_t stageNumber = 0;
    float adjustedLatency = 0.0f;
    PlayResult lastResult;
    std::string setupError;
};

} // namespace orbeat
