#pragma once

#include "chart/ChartData.h"
#include "chart/PathSettings.h"
#include "core/GameTypes.h"
#include "core/SceneSingleton.h"

#include "engine/Ref.h"
#include "engine/Template.h"
#include "engine/Transform.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orbeat {

class NoteParams;

// The play scene's chart and path: reads the track's packaged chart when the play flow starts the scene,
// holds its tempo, the numbers derived from it (the units of song distance for the whole play), its meter,
// its swing and its notes, and turns the notes into note actors laid out along a randomly generated path.
class MidiManager : public SceneSingleton<MidiManager> {
public:
    // Scene content, set by the scene builder before ManualStart.
    engine::Template notePrefab;               // note actor carrying NoteParams
    engine::Ref<engine::Transform> motherPlanetTrans; // every note actor is created under it
    engine::Template connectLinePrefab;        // carries a ConnectLine
    engine::Template finishLinePrefab;
    engine::Template item_Heart;               // at least one child node
    engine::Template monster_Sixteenth;
    engine::Template monster_Eighth;
    engine::Template monster_Triplet;
    engine::Template monster_EighthDot;
    engine::Template monster_Fourth;
    engine::Template monster_Question;
    engine::Template monster_Freeze;
    // The player's settings and the track's progress that the layout reads; ManualStart reads them from
    // the stores, and a retry builds with the values here (the play flow reads them anew before it).
    PathSettings pathSettings;


    // Chooses the stone set, reads the chart of the selected track (stageNumber in the family trackType)
    // with the player's latency in song seconds, hands back its tempo (µs per quarter note) and speed factor
    // (distance units per song second), and builds the note actors and their path. Throws
    // engine::ResourceError when the chart or the stone set is missing or unusable and ChartReadError when
    // the chart's bytes cannot be read; the scene cannot start then.
    void ManualStart(int stageNumber, float adjustedLatency, int& microSecondOut, float& speedFactorOut,
                     TrackType trackType);

    bool IsFourBeats() const { return isFourBeats; }
    int32_t NoteCount() const { return noteCount; }
    float SpeedFactor() const { return speedFactor; }
    float MicroSecond() const { return static_cast<float>(microSecond); }
    // Tempo in hundreds of beats per minute (1.2 at 120 beats per minute).
    float BPM() const { return bPM; }
    bool IsEighthBounce() const { return isEighthBounce; }
    float TickFactor() const { return tickFactor; }
    // Latency offset in song seconds, as handed in by the play flow; a retry builds with the value set last.
    float AdjustedLatency() const { return adjustedLatency; }
    void SetAdjustedLatency(float value) { adjustedLatency = value; }
    const std::vector<NoteInfo>& NoteInfoList() const { return noteInfoList; }

    // Retry: stops the monsters' falls, destroys the note actors (at the end of the frame) and builds a new
    // path from the same notes.
    // The last random go type and the stone set stay.
    void ResetToReadyState();
    // The settings and the stored progress of a track that the path build reads.
    static PathSettings ReadPathSettings(int stageNumber, TrackType trackType);
    // The stone-set resource path of a track ("StoneSet/StoneSet{k}").
    static std::string StoneSetResourcePath(int stageNumber, TrackType trackType);

    // Build results, read by the judge and the play flow.
    bool IsNormalStoneRotate() const { return isNormalStoneRotate; }
    int32_t FixedCornerCount() const { return fixedCornerCount; }
    int32_t CornerableSixteenCount() const { return cornerableSixteenCount; }
    int32_t CornerableOtherCount() const { return cornerableOtherCount; }
    int32_t ItemableCount() const { return itemableCount; }
    // Notes closer than this many ticks are connected by a line.
    int32_t DoubleNoteTicks() const { return doubleNoteTicks; }
    // The last randomly chosen go type; Straight when the scene loads.
    Coordinate BeforeGoType() const { return beforeGoType; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SelectStoneSet(int stageNumber, TrackType trackType);
    void SetToReadyState();
    void MakeNoteParams();
    void MakeIntroVirtualNote();
    NoteParams* NewNote();
    void SetStones();
    void SetNoteType(NoteParams& current, NoteParams& before, const NoteParams& twoBefore);
    void SetNoteTargetPosAndRot(NoteParams& current, const NoteParams& before);
    engine::Transform* MakeStone(NoteParams& current);
    void MakeMonster(NoteParams& current, bool isFreezeMonster);
    void ClearItemCandidacy(NoteParams& note);

    engine::Template holdOnSinglePrefab;
    engine::Template holdOnDoublePrefab;
    engine::Template holdOffSinglePrefab;
    engine::Template holdOffDoublePrefab;
    engine::Template freezeSinglePrefab;
    engine::Template freezeDoublePrefab;
    engine::Template itemSinglePrefab;
    engine::Template normalDoublePrefab;
    std::vector<engine::Template> normalSinglePrefabs;
    bool isNormalStoneRotate = false;
    int32_t fixedCornerCount = 0;
    int32_t cornerableSixteenCount = 0;
    int32_t cornerableOtherCount = 0;
    int32_t itemableCount = 0;
    bool isElevUpState = false;
    float previousNoteDistWhenElevState = 0.0f;
    int32_t doubleNoteTicks = 180;
    Coordinate beforeGoType = Coordinate::Straight;

    int32_t microSecond = 0;
    float tickFactor = 0.0020833334f;
    float speedFactor = 0.0f;
    float bPM = 0.0f;
    bool isFourBeats = false;
    bool isEighthBounce = false;
    std::vector<NoteInfo> noteInfoList;
    int32_t noteCount = 0;
    float adjustedLatency = 0.0f;
};

} // namespace orbeat
