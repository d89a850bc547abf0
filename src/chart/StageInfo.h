#pragma once

#include "core/GameTypes.h"
#include "core/PersistentService.h"

#include <cstdint>

namespace orbeat {

// Carries the player's track selection from the world map into the play scene and back, holds the song
// catalogue, and the path geometry and difficulty parameters of the selected track. Created from the
// template "Managers/StageInfo", which carries the tuning values.
class StageInfo : public PersistentService<StageInfo> {
public:
    static void CreateInstance() { CreateFromTemplate("Managers/StageInfo"); }
    // Instantiates the template when no instance is present.
    static void InstantiateIfNecessary();
    static bool IsInitialized() { return static_cast<bool>(ins); }

    // Track selection (kept across scene loads).
    int32_t trackNumber = 0; // stage 0..49, tutorial 0..4, special 0
    int32_t songSpeed = 10;  // tenths of normal speed
    TrackType GetTrackType() const { return trackType; }
    void SetTrackType(TrackType value) { trackType = value; }
    SceneType PreviousSceneType() const { return previousSceneType; }
    void SetPreviousSceneType(SceneType value) { previousSceneType = value; }
    SceneType TargetSceneType() const { return targetSceneType; }
    void SetTargetSceneType(SceneType value) { targetSceneType = value; }
    bool IsDemo() const { return isDemo; }
    void SetIsDemo(bool value) { isDemo = value; }
    bool IsAutoPlay() const { return isAutoPlay; }
    void SetIsAutoPlay(bool value) { isAutoPlay = value; }

    // Song catalogue.
    SongInfo GetSongInfo(int32_t stageNumber, TrackType type) const;
    SongInfo GetSongInfo(int32_t stageNumber) const;
    SongInfo GetTutorialSongInfo(int32_t tutorialNumber) const;
    SongInfo GetSpecialSongInfo(int32_t stageNumber) const;

    // Tuning values, set on the template.
    struct Tuning {
        float judgementTimeHalfLength = 0.1f; // seconds, half the judgement window
        float cornerRatioToTotal = 0.12f;     // share of notes that become corners
        float sixteenRatioDecrease = 0.6f;    // how much less a note before a sixteenth gap becomes a corner
        float baseItemRatioToTotal = 0.02f;   // heart-item rate of a stage not yet played
        float itemRatioUpPerMinute = 0.02f;   // increase of that rate per minute of play
        float elevRatioToPosible = 0.3f;      // chance that an eligible corner becomes a hold
        int32_t stoneOffCount = 3;            // a hit switches off the stone this many notes earlier
        float stoneOnIfStraight = 8.0f;       // distance units ahead a sliding stone switches on; count cap
        float angleThresLong = 100.0f;        // degrees
        float angleThresShort = 40.0f;        // degrees
        bool isRevHalfAngle = false;          // a RevCircle step turns by half the unit angle
    };
    // Sets the tuning values; the template does this before the creation step.
    void SetTuning(const Tuning& value) { tuning = value; }

    float JudgementTimeHalfLength() const { return tuning.judgementTimeHalfLength; }
    float CornerRatioToTotal() const { return tuning.cornerRatioToTotal; }
    float SixteenRatioDecrease() const { return tuning.sixteenRatioDecrease; }
    float BaseItemRatioToTotal() const { return tuning.baseItemRatioToTotal; }
    float ItemRatioUpPerMinute() const { return tuning.itemRatioUpPerMinute; }
    float MaxItemRate() const { return maxItemRate; }
    float ElevRatioToPosible() const { return tuning.elevRatioToPosible; }
    int32_t StoneOffCount() const { return tuning.stoneOffCount; }
    float StoneOnIfStraight() const { return tuning.stoneOnIfStraight; }
    float AngleThresLong() const { return tuning.angleThresLong; }
    float AngleThresShort() const { return tuning.angleThresShort; }
    bool IsRevHalfAngle() const { return tuning.isRevHalfAngle; }
    float StoneOnFFLIfCircle() const { return stoneOnFFLIfCircle; }
    float StoneOnLeftIfCircle() const { return stoneOnLeftIfCircle; }
    float StoneOnFFRIfCircle() const { return stoneOnFFRIfCircle; }
    float StoneOnRightIfCircle() const { return stoneOnRightIfCircle; }
    float CircleReverseMainMove() const { return circleReverseMainMove; }
    float CircleReverseUpMove() const { return circleReverseUpMove; }

    // Per-track geometry, set by SetStageStatus.
    Coordinate goTypeFFLNote = Coordinate::Straight;
    Coordinate goTypeLeftNote = Coordinate::Straight;
    Coordinate goTypeFFRNote = Coordinate::Straight;
    Coordinate goTypeRightNote = Coordinate::Straight;
    Coordinate comeTypeFFLNote = Coordinate::Straight;
    Coordinate comeTypeLeftNote = Coordinate::Straight;
    Coordinate comeTypeFFRNote = Coordinate::Straight;
    Coordinate comeTypeRightNote = Coordinate::Straight;
    StandOrHang standOrHang = StandOrHang::Stand;
    float unitAngleDeg = 12.0f; // degrees between consecutive stones on a curved path
    float radius = 0.0f;        // distance units

    // Sets the path shapes of the selected track (after trackNumber and trackType) and derives the radius,
    // the reverse-circle steps, the stone-on counts and the track's corner and hold rates.
    void SetStageStatus(Coordinate goTypeFFL, Coordinate goTypeLeft, Coordinate comeTypeFFL, Coordinate comeTypeLeft,
                        StandOrHang stand, float unitAngle);
    // True when all four go types are Straight.
    bool IsPlane() const;
    // Heart-item rate for a stage played for minutes: min(maxItemRate, base + per-minute × minutes).
    float HeartRate(float minutes) const;

protected:
    void Initialize() override;

private:
    void RadiusAndUnitAngleCal(bool isRadiusFix);
    void RightNoteSymmetric();
    void StoneOnCountCal();
    void SetCornerAndElevRate();
    static void RateValidation(float& rate);

    TrackType trackType = TrackType::Stage;
    SceneType previousSceneType = SceneType::None;
    SceneType targetSceneType = SceneType::None;
    bool isDemo = false;
    bool isAutoPlay = false;

    Tuning tuning;
    float circleReverseMainMove = 0.0f;
    float circleReverseUpMove = 0.0f;
    float stoneOnFFLIfCircle = 0.0f;
    float stoneOnLeftIfCircle = 0.0f;
    float stoneOnFFRIfCircle = 0.0f;
    float stoneOnRightIfCircle = 0.0f;
    float maxItemRate = 1.0f;
    float defaultCornerRatioToTotal = 0.0f;
    float defaultSixteenRatioDecrease = 0.0f;
    float defaultElevRatioToPosible = 0.0f;
};

} // namespace orbeat
