/*
 * Turns a track's chart into the row of notes, stones, monsters and hearts of a play. ManualStart
 * picks the stone templates, reads the chart and the player's settings, then SetToReadyState runs
 * two stages: MakeNoteParams makes a note per chart entry with its distances and counts the
 * candidates for corners and hearts, and SetStones uses those counts to draw corners, lay the path
 * note by note and make the stones. ResetToReadyState repeats both stages from the kept chart. The
 * notes and the freeze queue are static members of NoteParams, so they are cleared before each
 * build.
 */
#include "chart/MidiManager.h"

#include "chart/ChartReader.h"
#include "chart/ConnectLine.h"
#include "chart/NoteParams.h"
#include "chart/StageInfo.h"
#include "chart/StoneSet.h"

#include "persistence/SettingManager.h"
#include "persistence/UserDataManager.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/ResourceError.h"
#include "engine/Resources.h"

namespace orbeat {

using engine::Quaternion;
using engine::Vector3;

namespace {

// Gaps after which a note may become a corner at the ordinary rate: eighth, triplet quarter, dotted eighth,
// quarter and longer.
bool IsOtherCornerGap(int32_t diff) { return diff == 480 || diff == 640 || diff == 720 || diff >= 960; }

// At 960 ticks per quarter note, 240 is a sixteenth and 1680 is one and three quarters of a
// quarter note.
constexpr int32_t sixteenthGap = 240;
constexpr int32_t freezeGap = 1680;

// FrontFromLeft leaves the switch for the last return, which also gives the function a value on
// every path. TrackGoType is built the same way.
Coordinate TrackComeType(const StageInfo& info, NoteType type) {
    switch (type) {
    case NoteType::Left: return info.comeTypeLeftNote;
    case NoteType::Right: return info.comeTypeRightNote;
    case NoteType::FrontFromRight: return info.comeTypeFFRNote;
    case NoteType::FrontFromLeft: break;
    }
    return info.comeTypeFFLNote;
}

Coordinate TrackGoType(const StageInfo& info, NoteType type) {
    switch (type) {
    case NoteType::Left: return info.goTypeLeftNote;
    case NoteType::Right: return info.goTypeRightNote;
    case NoteType::FrontFromRight: return info.goTypeFFRNote;
    case NoteType::FrontFromLeft: break;
    }
    return info.goTypeFFLNote;
}

engine::GameObject* NodeObject(engine::Transform* node) { return node ? node->GetGameObject() : nullptr; }

// A stone turned by degrees about up, replacing its template rotation.
void TurnStone(engine::Transform* stone, float degrees) {
    stone->SetLocalRotation(Quaternion::AngleAxis(degrees, Vector3::Up()));
}

} // namespace

void MidiManager::Awake() {
    Register();
    noteInfoList.clear();
}

// The lists and actions in NoteParams are static and would outlive this component, so they are
// emptied here along with its own notes.
void MidiManager::OnDestroy() {
    noteInfoList.clear();
    NoteParams::currentFreezingDistance = Vector3::Zero();
    NoteParams::noteList.clear();
    NoteParams::freezeDistanceQueue.clear();
    NoteParams::FreezeAction.Clear();
    NoteParams::UnfreezeAction.Clear();
    Unregister();
}

// The steps depend on each other: SetToReadyState needs the stone templates, the chart fields, the
// latency and pathSettings, so it comes last. The two out parameters are written only once the
// chart has been read.
void MidiManager::ManualStart(int stageNumber, float latency, int& microSecondOut, float& speedFactorOut,
                              TrackType trackType) {
    adjustedLatency = latency;
    SelectStoneSet(stageNumber, trackType);
    const std::string path = ChartReader::ResourcePath(trackType, stageNumber);
    const std::vector<uint8_t> bytes = engine::Resources::LoadBytes(path);
    // The chart is read whole into a local first, so a ChartReadError leaves the chart fields as
    // they were. The latency and the stone templates have already been replaced by then.
    ChartData chart = ChartReader::Read(bytes, path);
    microSecond = chart.microSecond;
    tickFactor = chart.tickFactor;
    speedFactor = chart.speedFactor;
    bPM = chart.bPM;
    isFourBeats = chart.isFourBeats;
    // The move leaves the local list without its notes, so the count and the bounce check below
    // use the member. noteCount covers the chart's notes and not the intro note.
    noteInfoList = std::move(chart.noteInfoList);
    noteCount = static_cast<int32_t>(noteInfoList.size());
    microSecondOut = microSecond;
    speedFactorOut = speedFactor;
    isEighthBounce = ChartReader::EightBounceCheck(noteInfoList);
    pathSettings = ReadPathSettings(stageNumber, trackType);
    SetToReadyState();
}

PathSettings MidiManager::ReadPathSettings(int stageNumber, TrackType trackType) {
    // Both managers are used without a null check, so they must exist before a track is started.
    const SettingData setting = SettingManager::Ins()->UserSetting();
    const UserDataManager& progress = *UserDataManager::Ins();
    PathSettings result;
    result.monsterFreq = setting.monsterFreq;
    result.playMode = setting.playMode;
    result.extraHeartRate = setting.extraHeartRate;
    result.stars = progress.GetStageStars(stageNumber, trackType);
    result.playMinutes = progress.GetStagePlayMinutes(stageNumber, trackType);
    result.clearMinutes = progress.GetStageClearMinutes(stageNumber, trackType);
    return result;
}

std::string MidiManager::StoneSetResourcePath(int stageNumber, TrackType trackType) {
    if (trackType == TrackType::Special) return "StoneSet/StoneSet1";
    // Integer division groups the stages by world: numbers 0 to stagesPerWorld - 1 give set 0, the
    // next stagesPerWorld give set 1. A number outside the stage range falls back to set 0.
    const int set = (stageNumber >= 0 && stageNumber < stageTrackCount) ? stageNumber / stagesPerWorld : 0;
    return "StoneSet/StoneSet" + std::to_string(set);
}

void MidiManager::SelectStoneSet(int stageNumber, TrackType trackType) {
    const std::string path = StoneSetResourcePath(stageNumber, trackType);
    // The set is instantiated just to read its templates. They are copied into the members before
    // the instance is destroyed, and the error path destroys it too.
    engine::GameObject* instance = engine::Resources::LoadTemplate(path).Instantiate();
    const StoneSet* set = instance->GetComponent<StoneSet>();
    // MakeIntroVirtualNote takes the first ordinary single stone and MakeStone draws an index into
    // the list, so an empty list must be refused here.
    if (!set || set->NormalSinglePrefabs().empty()) {
        engine::Destroy(instance);
        throw engine::ResourceError(path, "a stone set needs a StoneSet with at least one ordinary single stone");
    }
    holdOnSinglePrefab = set->HoldOnSinglePrefab();
    holdOnDoublePrefab = set->HoldOnDoublePrefab();
    holdOffSinglePrefab = set->HoldOffSinglePrefab();
    holdOffDoublePrefab = set->HoldOffDoublePrefab();
    freezeSinglePrefab = set->FreezeSinglePrefab();
    freezeDoublePrefab = set->FreezeDoublePrefab();
    itemSinglePrefab = set->ItemSinglePrefab();
    normalDoublePrefab = set->NormalDoublePrefab();
    normalSinglePrefabs = set->NormalSinglePrefabs();
    engine::Destroy(instance);
    // Lets MakeStone give ordinary stones a random quarter turn.
    if (trackType != TrackType::Special && path == "StoneSet/StoneSet0") isNormalStoneRotate = true;
}

// The clearing must come before MakeNoteParams, which subscribes notes to the freeze actions and
// fills the freeze queue; afterwards it would wipe the new entries.
void MidiManager::SetToReadyState() {
    NoteParams::FreezeAction.Clear();
    NoteParams::UnfreezeAction.Clear();
    NoteParams::noteList.clear();
    NoteParams::freezeDistanceQueue.clear();
    NoteParams::currentFreezingDistance = Vector3::Zero();
    MakeNoteParams();
    SetStones();
}

// Rebuilds the same chart for another attempt. Random corners, holds and hearts are drawn again,
// so the path can differ from the last one.
void MidiManager::ResetToReadyState() {
    // MakeNoteParams only adds to these counters and expects no open hold, so leftovers from the
    // last build would distort the corner and heart probabilities.
    isElevUpState = false;
    previousNoteDistWhenElevState = 0.0f;
    cornerableOtherCount = 0;
    itemableCount = 0;
    fixedCornerCount = 0;
    cornerableSixteenCount = 0;
    if (NoteParams::monsters.stopAll) NoteParams::monsters.stopAll();
    // The old notes are destroyed while noteList still refers to them; SetToReadyState clears the
    // list.
    for (const engine::Ref<NoteParams>& note : NoteParams::noteList)
        if (NoteParams* actor = note.Get()) engine::Destroy(actor->GetGameObject());
    SetToReadyState();
}

// Makes a note under the planet node and appends it to noteList, so the order of calls is the
// order of the path. A template without its pivots is refused before it enters the list, which
// lets the later steps use the pivots unchecked.
NoteParams* MidiManager::NewNote() {
    engine::GameObject* actor = notePrefab.Instantiate(NodeObject(motherPlanetTrans.Get()));
    NoteParams* note = actor->GetComponent<NoteParams>();
    if (!note || !note->StoneMiddlePivotTrans() || !note->StonePivotTrans()) {
        engine::Destroy(actor);
        throw engine::ResourceError(notePrefab.Name(), "the note template needs a NoteParams with its stone pivots");
    }
    NoteParams::noteList.emplace_back(note);
    return note;
}

// First stage: one note per chart entry, placed behind the intro note, so chart entry i becomes
// noteList[i + 1]. Distances, holds and freezes are settled here, while random corners wait for
// SetStones because their probabilities need the complete counts.
void MidiManager::MakeNoteParams() {
    NoteParams::noteList.clear();
    MakeIntroVirtualNote();
    float frozenSum = 0.0f;
    bool isAfterFreeze = false;
    const int n = static_cast<int>(noteInfoList.size());
    for (int i = 0; i < n; ++i) {
        const NoteInfo& info = noteInfoList[i];
        // The last note has no successor and gets a gap of 0, which matches no corner gap and no
        // freeze.
        const int32_t diff = i < n - 1 ? noteInfoList[i + 1].ticks - info.ticks : 0;
        NoteParams* note = NewNote();
        // Latency shifts the whole chart by a fixed distance. At 500000 microseconds per quarter
        // speedFactor is 4, so a latency of 0.1 s adds 0.4; tick 960 adds 960 / 480 = 2, together
        // 2.4.
        note->noteDistance = speedFactor * adjustedLatency + tickFactor * static_cast<float>(info.ticks);
        note->DiffOfTicksBetweenNext = diff;
        // Notes behind a freeze lie closer by the distance that passes while the path is frozen,
        // and they subscribe to the freeze actions.
        if (isAfterFreeze) {
            note->noteRealDistance = note->noteDistance - frozenSum;
            note->SubscribeToFreezeActions();
        } else {
            note->noteRealDistance = note->noteDistance;
        }
        note->noteIndex = i + 1;

        bool isCandidate = true;
        // A forced corner is counted apart from the cornerable notes: SetStones subtracts it from
        // the wanted number of corners and never draws for it.
        if (HasFlag(info.noteEvent, NoteEvent::ForcedCorner)) {
            note->isCorner = true;
            ++fixedCornerCount;
            isCandidate = false;
        } else if (IsOtherCornerGap(diff)) {
            ++cornerableOtherCount;
        } else if (diff == sixteenthGap) {
            ++cornerableSixteenCount;
        }
        // This note ends the hold begun by the note before it. The span of the hold is taken out
        // of its real distance: with no freeze before, a start at 8 and an end at 10 give 10 - (10
        // - 8) = 8.
        if (isElevUpState) {
            note->isHoldOff = true;
            isElevUpState = false;
            note->noteRealDistance -= note->noteDistance - previousNoteDistWhenElevState;
            previousNoteDistWhenElevState = 0.0f;
            isCandidate = false;
        }
        // A note that has just ended a hold cannot begin one, so three marked notes in a row
        // become start, end and start.
        if (HasFlag(info.noteEvent, NoteEvent::ForcedElevUp) && !note->isHoldOff) {
            note->isHoldOn = true;
            isElevUpState = true;
            previousNoteDistWhenElevState = note->noteDistance;
            isCandidate = false;
        }
        // A gap this long rules out the last note, whose gap is 0, so the entry at i + 1 exists.
        if (diff >= freezeGap) {
            note->isFreezeNote = true;
            const int32_t nextTicks = noteInfoList[i + 1].ticks;
            // The freeze ends half a quarter note before the next note, or a third of one in a
            // swung chart. For a next note at tick 1920 that is tick 1440, distance 3, or tick
            // 1600, about 3.33.
            const float unfreeze = tickFactor * static_cast<float>(nextTicks - (isEighthBounce ? 320 : 480));
            NoteParams::freezeDistanceQueue.emplace_back(note->noteDistance, unfreeze, unfreeze - note->noteDistance);
            isAfterFreeze = true;
            // Added after this note's own distance is set, so only later notes are moved. Without
            // latency, a freeze from 0 to 3 brings a next note at distance 4 to a real distance of
            // 1.
            frozenSum += unfreeze - note->noteDistance;
        } else if (isCandidate) {
            note->isItemable = true;
            ++itemableCount;
        }
    }
}

// Makes entry 0 of noteList, which stands for no chart note. It counts as already stopped and
// gives SetStones a first type, position and rotation to build the path from.
void MidiManager::MakeIntroVirtualNote() {
    const StageInfo& info = *StageInfo::Ins();
    NoteParams* intro = NewNote();
    intro->stoneTrans = normalSinglePrefabs.at(0).Instantiate(intro->StoneMiddlePivotTrans()->GetGameObject())->GetTransform();
    intro->noteIndex = 0;
    intro->isStop = true;
    intro->targetRot = Quaternion::Identity();
    intro->targetPos = Vector3(0.0f, info.radius, 0.0f);
    intro->GetTransform()->SetLocalPosition(intro->targetPos);
    // The pivot is set back by the same radius that lifts the note, so the two offsets cancel.
    intro->StonePivotTrans()->SetLocalPosition(-intro->targetPos);
    // With practically no corners the path keeps the intro's type, so it is fixed here instead of
    // drawn.
    if (info.CornerRatioToTotal() < 0.001f)
        intro->noteType = NoteType::FrontFromRight;
    else
        intro->noteType = engine::Random::Range(0, 2) == 0 ? NoteType::FrontFromLeft : NoteType::FrontFromRight;
    const Coordinate come = intro->noteType == NoteType::FrontFromLeft ? info.comeTypeFFLNote : info.comeTypeFFRNote;
    // A mixed setting is settled by a draw of 0 or 1 cast to Coordinate, so the numbers of the
    // first enum values matter here and in SetNoteTargetPosAndRot.
    if (come == Coordinate::Straight || come == Coordinate::Circle)
        intro->comeType = come;
    else
        intro->comeType = static_cast<Coordinate>(engine::Random::Range(0, 2));
}

// Keeps itemableCount equal to the number of flagged notes until the heart rate is worked out. The
// early return stops a second call from subtracting the same note twice.
void MidiManager::ClearItemCandidacy(NoteParams& note) {
    if (!note.isItemable) return;
    note.isItemable = false;
    --itemableCount;
}

// Second stage, in two passes. The first walks the path in order, since each note takes its type
// and pose from the one before. Stones wait for the second pass because SetNoteType can still turn
// the previous note into the start of a hold, and the heart rate needs the final number of
// candidates.
void MidiManager::SetStones() {
    const StageInfo& info = *StageInfo::Ins();
    std::vector<engine::Ref<NoteParams>>& notes = NoteParams::noteList;
    NoteParams* before = notes[0].Get();
    NoteParams* twoBefore = before;

    float cornerRatio = info.CornerRatioToTotal();
    float sixteenDecrease = info.SixteenRatioDecrease();
    switch (pathSettings.monsterFreq) {
    case MonsterFreq::High: cornerRatio *= 2.0f; break;
    case MonsterFreq::VeryHigh: cornerRatio *= 4.0f; break;
    case MonsterFreq::VeryLow:
        cornerRatio *= 0.25f;
        // A decrease of 1 makes pSix 0, so at the low settings sixteenths never become random
        // corners and the other gaps take over their share.
        sixteenDecrease = 1.0f;
        break;
    case MonsterFreq::Low:
        cornerRatio *= 0.5f;
        sixteenDecrease = 1.0f;
        break;
    case MonsterFreq::Normal: break;
    }
    const float fixedCorners = static_cast<float>(fixedCornerCount);
    const float sixteens = static_cast<float>(cornerableSixteenCount);
    const float others = static_cast<float>(cornerableOtherCount);
    // Without cornerable notes of a kind no note of that kind draws, so its probability stays 0.
    const float base =
        sixteens + others > 0.0f ? (cornerRatio * static_cast<float>(noteCount) - fixedCorners) / (sixteens + others) : 0.0f;
    // Sixteenths get a reduced probability and the others make up for it, so the expected number
    // of corners stays the same. Ratio 0.3 of 100 notes less 6 fixed corners leaves 24; with 20
    // sixteenths and 60 others base is 24 / 80 = 0.3. A decrease of 0.5 gives pSix 0.15 and pOther
    // (24 - 3) / 60 = 0.35, and 20 * 0.15 + 60 * 0.35 is 24 again.
    const float pSix = (1.0f - sixteenDecrease) * base;
    const float pOther = others > 0.0f ? (base * (sixteens + others) - pSix * sixteens) / others : 0.0f;

    const int count = static_cast<int>(notes.size());
    for (int i = 1; i < count; ++i) {
        NoteParams& current = *notes[i];
        const int32_t diff = current.DiffOfTicksBetweenNext;
        // The first chart note never draws, though the chart may have forced it to be a corner.
        // The gap tests must match those in MakeNoteParams, or the probabilities would rest on the
        // wrong counts.
        if (i >= 2 && !current.isCorner) {
            bool isNewCorner = false;
            if (IsOtherCornerGap(diff)) isNewCorner = engine::Random::Range(0.0f, 1.0f) < pOther;
            else if (diff == sixteenthGap) isNewCorner = engine::Random::Range(0.0f, 1.0f) < pSix;
            if (isNewCorner) {
                current.isCorner = true;
                ClearItemCandidacy(current);
            }
        }
        // The last note is left out because its gap of 0 does not mean that a note follows
        // closely. In a chain of close notes a middle note is the end of one line and the start of
        // the next.
        if (i < count - 1 && diff <= doubleNoteTicks) {
            NoteParams& next = *notes[i + 1];
            engine::GameObject* line = connectLinePrefab.Instantiate(next.StonePivotTrans()->GetGameObject());
            if (ConnectLine* connect = line->GetComponent<ConnectLine>()) {
                connect->startNote = &current;
                connect->endNote = &next;
            }
            current.isConnected = true;
            next.isConnected = true;
        }
        // The type must be known before the pose. It can also shorten the real distance of a
        // generated hold's end, which the pose step hands on.
        SetNoteType(current, *before, *twoBefore);
        SetNoteTargetPosAndRot(current, *before);
        twoBefore = before;
        before = &current;
    }
    // The last note never carries a heart. This has to happen before itemableCount is used below.
    if (count > 1) ClearItemCandidacy(*notes[count - 1]);

    // The rate stays 0, and no hearts appear, outside the normal mode, at a songSpeed above 10 or
    // without candidates; the last test also prevents a division by zero.
    float itemRate = 0.0f;
    if (pathSettings.playMode == PlayMode::Normal && info.songSpeed <= 10 && itemableCount > 0) {
        const float total = static_cast<float>(noteCount);
        const float candidates = static_cast<float>(itemableCount);
        if (info.GetTrackType() == TrackType::Tutorial) {
            // The wanted share refers to all notes but only candidates draw, so it is scaled up.
            // For 100 notes with 40 candidates, 0.1 * 100 / 40 = 0.25 per candidate, which gives
            // 10 hearts on average.
            itemRate = info.trackNumber <= 2 ? 0.0f : 0.1f * total / candidates;
        } else {
            // A track without stars counts by its play minutes whatever the setting says;
            // otherwise the clear minutes are used unless the setting is TryTime.
            const bool isTryTime =
                pathSettings.extraHeartRate == ExtraHeartRate::TryTime || pathSettings.stars == 0;
            const float minutes = isTryTime ? pathSettings.playMinutes : pathSettings.clearMinutes;
            itemRate = info.HeartRate(minutes) * total / candidates;
        }
    }

    for (int i = 1; i < count; ++i) {
        NoteParams& current = *notes[i];
        if (current.isItemable) {
            if (current.isCorner) {
                current.isItemable = false;
            } else if (engine::Random::Range(0.0f, 1.0f) < itemRate) {
                // The heart must exist before MakeStone, which turns it to suit the note's
                // direction. From here on isItemable means that the note has a heart.
                current.monster = item_Heart.Instantiate(current.StonePivotTrans()->GetGameObject());
            } else {
                current.isItemable = false;
            }
        }
        current.stoneTrans = MakeStone(current);
    }
    if (count > 1) finishLinePrefab.Instantiate(notes[count - 1]->StoneMiddlePivotTrans()->GetGameObject());
}

// The path changes direction only behind a corner. Ordinary corners alternate between a front type
// and its own side: FrontFromLeft, Left, FrontFromLeft. A hold turns to the opposite side,
// FrontFromLeft to Right, and the next corner then leads to FrontFromRight, so holds are what move
// the path across.
void MidiManager::SetNoteType(NoteParams& current, NoteParams& before, const NoteParams& twoBefore) {
    if (!before.isCorner) {
        current.noteType = before.noteType;
        return;
    }
    if (before.noteType == NoteType::Right) {
        current.noteType = NoteType::FrontFromRight;
        return;
    }
    if (before.noteType == NoteType::Left) {
        current.noteType = NoteType::FrontFromLeft;
        return;
    }
    const bool fromLeft = before.noteType == NoteType::FrontFromLeft;
    const NoteType ordinaryTurn = fromLeft ? NoteType::Left : NoteType::Right;
    const NoteType holdTurn = fromLeft ? NoteType::Right : NoteType::Left;
    if (before.isHoldOn) {
        current.noteType = holdTurn;
        return;
    }
    // A hold is generated only where neither note is part of a hold or a freeze, the corner does
    // not follow its predecessor too closely and at least 480 ticks come after this note. The last
    // note, with a gap of 0, therefore never ends one.
    const bool mayBecomeHold = !current.isHoldOn && !current.isHoldOff && !before.isHoldOff &&
                               !current.isFreezeNote && !before.isFreezeNote &&
                               current.DiffOfTicksBetweenNext >= 480 &&
                               twoBefore.DiffOfTicksBetweenNext > doubleNoteTicks;
    if (!mayBecomeHold) {
        current.noteType = ordinaryTurn;
        return;
    }
    if (engine::Random::Range(0.0f, 1.0f) < StageInfo::Ins()->ElevRatioToPosible()) {
        current.noteType = holdTurn;
        // The corner before becomes the start of a generated hold, this note its end.
        before.isHoldOn = true;
        current.isHoldOff = true;
        // Takes the span of the hold out of the real distance, as MakeNoteParams does for holds
        // marked in the chart.
        current.noteRealDistance -= current.noteDistance - before.noteDistance;
        ClearItemCandidacy(current);
    } else {
        current.noteType = ordinaryTurn;
    }
}

// Works out the note's resting pose by one step from the previous note's pose, then applies it.
// Every earlier step is thus carried along the rest of the path.
void MidiManager::SetNoteTargetPosAndRot(NoteParams& current, const NoteParams& before) {
    const StageInfo& info = *StageInfo::Ins();
    const Coordinate come = TrackComeType(info, current.noteType);
    if (come == Coordinate::Straight || come == Coordinate::Circle)
        current.comeType = come;
    else if (before.DiffOfTicksBetweenNext <= sixteenthGap)
        current.comeType = before.comeType;
    else
        current.comeType = static_cast<Coordinate>(engine::Random::Range(0, 2));

    current.targetPos = before.targetPos;
    current.targetRot = before.targetRot;

    Coordinate go = TrackGoType(info, current.noteType);
    if (go == Coordinate::MixAll || go == Coordinate::MixWithoutRev || go == Coordinate::MixWithoutStr ||
        go == Coordinate::MixWithoutCir) {
        // A mixed shape is drawn only when the direction changes and is remembered in
        // beforeGoType, so a stretch in one direction keeps one shape.
        if (current.noteType == before.noteType) {
            go = beforeGoType;
        } else {
            switch (go) {
            case Coordinate::MixWithoutStr: go = static_cast<Coordinate>(engine::Random::Range(1, 3)); break;
            case Coordinate::MixWithoutRev: go = static_cast<Coordinate>(engine::Random::Range(0, 2)); break;
            case Coordinate::MixAll: go = static_cast<Coordinate>(engine::Random::Range(0, 3)); break;
            default:
                go = engine::Random::Range(0, 2) == 1 ? Coordinate::RevCircle : Coordinate::Straight;
                break;
            }
            beforeGoType = go;
        }
    }

    const float theta = info.unitAngleDeg;
    const bool isSide = current.noteType == NoteType::Left || current.noteType == NoteType::Right;
    const bool isLeft = current.noteType == NoteType::Left;
    // One unit along the note's own axes; the rotation stays, so the path runs on level.
    if (go == Coordinate::Straight) {
        const Vector3 step = isSide ? (isLeft ? Vector3::Left() : Vector3::Right()) : Vector3::Forward();
        current.targetPos += current.targetRot * step;
    } else if (go == Coordinate::Circle) {
        // Only the rotation changes here. The stone pivot is set off from the note by the radius,
        // so turning the note carries the stone along an arc.
        const Quaternion turn = isSide ? Quaternion::AngleAxis(isLeft ? -theta : theta, Vector3::Forward())
                                       : Quaternion::AngleAxis(-theta, Vector3::Right());
        current.targetRot = current.targetRot * turn;
    } else if (go == Coordinate::RevCircle) {
        // Turns against the sense of Circle, by 5 degrees instead of 10 when the half angle
        // applies. The rotation comes first because both moves below follow the turned axes.
        const float angle = (info.IsRevHalfAngle() ? 0.5f : 1.0f) * theta;
        Quaternion turn = Quaternion::AngleAxis(angle, Vector3::Right());
        Vector3 move = Vector3::Forward();
        if (isSide) {
            turn = Quaternion::AngleAxis(isLeft ? angle : -angle, Vector3::Forward());
            move = isLeft ? Vector3::Left() : Vector3::Right();
        }
        current.targetRot = current.targetRot * turn;
        current.targetPos += (current.targetRot * move) * info.CircleReverseMainMove();
        current.targetPos += (current.targetRot * Vector3::Up()) * info.CircleReverseUpMove();
    }

    // The end of a hold is raised along the start note's up direction by the same span that was
    // taken out of its real distance: 2 units for a hold from 8 to 10. Later notes inherit the
    // height.
    if (current.isHoldOff)
        current.targetPos += (before.targetRot * Vector3::Up()) * (current.noteDistance - before.noteDistance);

    engine::Transform* pivot = current.StonePivotTrans();
    Vector3 pivotPos = pivot->LocalPosition();
    // The radius is subtracted from the pivot's present position, so this must run once per note.
    pivotPos.y -= info.radius;
    pivot->SetLocalPosition(pivotPos);
    current.GetTransform()->SetLocalPosition(current.targetPos);
    current.GetTransform()->SetLocalRotation(current.targetRot);
    // Comes last, when the approach type, the resting pose and the real distance are settled.
    current.InitSetNotePosOrRotAction(-current.noteRealDistance);
}

// The order of the cases is a ranking: holds come before freezes, and both before hearts and plain
// corners. A hold note that is also a freeze note gets the hold stone and a monster chosen by its
// gap.
engine::Transform* MidiManager::MakeStone(NoteParams& current) {
    engine::GameObject* middle = current.StoneMiddlePivotTrans()->GetGameObject();
    const NoteType type = current.noteType;
    engine::Transform* stone = nullptr;
    if (current.isHoldOff) {
        stone = (current.isCorner ? holdOffDoublePrefab : holdOffSinglePrefab).Instantiate(middle)->GetTransform();
        MakeMonster(current, false);
    } else if (current.isHoldOn) {
        stone = (current.isCorner ? holdOnDoublePrefab : holdOnSinglePrefab).Instantiate(middle)->GetTransform();
        MakeMonster(current, false);
    } else if (current.isFreezeNote && current.isCorner) {
        stone = freezeDoublePrefab.Instantiate(middle)->GetTransform();
        if (type == NoteType::Right) TurnStone(stone, 90.0f);
        else if (type == NoteType::Left) TurnStone(stone, -90.0f);
        MakeMonster(current, true);
    } else if (current.isFreezeNote) {
        stone = freezeSinglePrefab.Instantiate(middle)->GetTransform();
        if (type == NoteType::FrontFromLeft) TurnStone(stone, -90.0f);
        else if (type == NoteType::FrontFromRight) TurnStone(stone, 90.0f);
        MakeMonster(current, true);
    } else if (current.isItemable) {
        stone = itemSinglePrefab.Instantiate(middle)->GetTransform();
        if (engine::GameObject* heart = current.monster.Get()) {
            engine::Transform* heartNode = heart->GetTransform();
            const float turn = type == NoteType::Right ? -90.0f : (type == NoteType::Left ? 90.0f : 0.0f);
            if (turn != 0.0f) {
                heartNode->Rotate(Vector3::Up(), turn);
                // The first child is turned back by the same angle, so the turn of the heart node
                // does not change its heading.
                if (heartNode->ChildCount() > 0) heartNode->GetChild(0)->Rotate(Vector3::Up(), -turn);
            }
        }
    } else if (current.isCorner) {
        stone = normalDoublePrefab.Instantiate(middle)->GetTransform();
        MakeMonster(current, false);
        if (isNormalStoneRotate) TurnStone(stone, static_cast<float>(engine::Random::Range(0, 4)) * 90.0f);
    } else {
        // The upper bound is exclusive, so the draw is a valid index as long as the list is not
        // empty, which SelectStoneSet has checked.
        const int k = engine::Random::Range(0, static_cast<int>(normalSinglePrefabs.size()));
        stone = normalSinglePrefabs[k].Instantiate(middle)->GetTransform();
        if (isNormalStoneRotate) TurnStone(stone, static_cast<float>(engine::Random::Range(0, 4)) * 90.0f);
    }
    return stone;
}

void MidiManager::MakeMonster(NoteParams& current, bool isFreezeMonster) {
    // Gaps without a kind of their own keep the question monster, for example 320 ticks or the 0
    // of the last note.
    const engine::Template* kind = &monster_Question;
    if (isFreezeMonster) {
        kind = &monster_Freeze;
    } else {
        switch (current.DiffOfTicksBetweenNext) {
        case 240: kind = &monster_Sixteenth; break;
        case 480: kind = &monster_Eighth; break;
        case 640: kind = &monster_Triplet; break;
        case 720: kind = &monster_EighthDot; break;
        case 960: kind = &monster_Fourth; break;
        default: break;
        }
    }
    engine::GameObject* monster = kind->Instantiate(current.StonePivotTrans()->GetGameObject());
    current.monster = monster;
    // Side notes turn their monster by the same angles that MakeStone uses for hearts; front notes
    // keep the template's heading.
    if (current.noteType == NoteType::Right) monster->GetTransform()->Rotate(Vector3::Up(), -90.0f);
    else if (current.noteType == NoteType::Left) monster->GetTransform()->Rotate(Vector3::Up(), 90.0f);
}

} // namespace orbeat
