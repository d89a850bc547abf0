#pragma once

#include "core/GameTypes.h"

#include "engine/ClipPlayer.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace orbeat {

// The scene object of one note: a node on the path carrying the note's stone, its monster or heart item and
// its judgement mark. It moves its stone in by song distance, stops it when the judge takes the note, and
// reacts to freezes and holds. The class also holds the state every note of the play shares. Positions and
// rotations are local to the planet's node; distances are in distance units of song distance.
class NoteParams : public engine::Component {
public:
    // Template nodes, wired by the note template.
    engine::Ref<engine::ClipPlayer> noteHitAnim;           // plays the stone's hit animation
    engine::Ref<engine::Transform> stoneMiddlePivotTrans;  // parent of the stone and of the finish line
    engine::Ref<engine::Transform> stonePivotTrans;        // parent of monster/heart and incoming line; the visibility switch
    engine::Ref<engine::GameObject> detection;             // judgement mark, inactive until judged

    engine::Transform* StoneMiddlePivotTrans() const { return stoneMiddlePivotTrans.Get(); }
    engine::Transform* StonePivotTrans() const { return stonePivotTrans.Get(); }
    engine::GameObject* Detection() const { return detection.Get(); }

    bool isCorner = false;
    bool isStop = false;       // taken (or the intro note): no longer moves
    bool isHoldOn = false;
    bool isHoldOff = false;
    bool isFreezeNote = false;
    bool isFreezing = false;   // held still by a freeze
    bool isItemable = false;
    bool isConnected = false;
    int32_t noteIndex = 0;                 // index in noteList, 0 = intro note
    int32_t DiffOfTicksBetweenNext = 0;    // chart ticks to the next note, 0 for the last
    float noteDistance = 0.0f;             // song distance at which the note is due
    float noteRealDistance = 0.0f;         // song distance at which the stone reaches its place
    engine::Vector3 targetPos;             // resting place in the planet's frame
    engine::Quaternion targetRot;          // resting orientation in the planet's frame
    NoteType noteType = NoteType::FrontFromLeft;
    Coordinate comeType = Coordinate::Straight; // Straight or Circle
    engine::Ref<engine::Transform> stoneTrans;  // the stone made by the layout
    engine::Ref<engine::GameObject> monster;    // the monster or heart item, or none
    // The approach action, called with the adjust distance (song distance − noteRealDistance).
    engine::Event<float> SetNotePosOrRotAction;

    // Every note actor of the play in index order, the intro note first.
    static inline std::vector<engine::Ref<NoteParams>> noteList;
    // Freeze entries in chart order: x = freeze note's distance, y = unfreeze distance, z = freeze length.
    static inline std::deque<engine::Vector3> freezeDistanceQueue;
    // The freeze entry in effect, set by the judge when it takes a freeze note.
    static inline engine::Vector3 currentFreezingDistance;
    // Every note after the first freeze note subscribes NoteFreezing and NoteUnfreezing here.
    static inline engine::Event<> FreezeAction;
    static inline engine::Event<> UnfreezeAction;

    // What the notes ask of the scene's monster service (it builds on the notes, so they do not know it); the
    // service fills these when it is created. An empty entry does nothing.
    struct MonsterLink {
        // Knocks the monster carried by a taken note off the path.
        std::function<void(engine::GameObject* monster)> monsterDieAction;
        // Stops every running fall (a retry, before the old notes go).
        std::function<void()> stopAll;
    };
    static inline MonsterLink monsters;

    // Chooses the approach action by come type and note type, appends it and invokes it with initDistance
    // (−noteRealDistance puts the stone where it stands at song distance 0).
    void InitSetNotePosOrRotAction(float initDistance);
    // The frame step's work for the song distance of this frame (the frame step calls it while the music
    // clock plays): moves an approaching stone, grows a taken hold-on's column.
    void FollowSongDistance(float songModifiedDistance);
    // The judge takes the note: stops the stone at its place, shows the mark, knocks its monster off (through
    // the monster link), ends or starts a hold, hides the stone stoneOffCount
    // notes back and starts a freeze.
    void HitNote();
    // Shows the judgement mark.
    void DetectionSpriteOn();
    // Holds the stone where it will stand at the unfreeze point (currentFreezingDistance); not when taken.
    void NoteFreezing();
    // Puts a frozen stone where it will stand when the song distance reaches the unfreeze point
    // (currentFreezingDistance), as NoteFreezing does for a stone that shows; the judge's reveal calls it for
    // a stone that comes into sight while it is frozen.
    void HoldWhereTheFreezeEnds();
    void NoteUnfreezing();
    // Subscribes NoteFreezing and NoteUnfreezing to the shared freeze actions (once).
    void SubscribeToFreezeActions();

protected:
    // Follows the music clock's song distance while it plays. Runs only while the stone shows: the stone's
    // pivot (NoteStonePivot) turns the frame steps on and off.
    void Update() override;
    void OnDestroy() override;

private:
    void SetNotePositionFFL(float adjust);
    void SetNotePositionFFR(float adjust);
    void SetNotePositionLOR(float adjust);
    void SetNoteRotationFFL(float adjust);
    void SetNoteRotationFFR(float adjust);
    void SetNoteRotationLOR(float adjust);
    bool IsStoneVisible() const;
    // Grows this note's hold column to distance and lifts its mark with it.
    void RaiseHoldColumn(float distance);

    // Its entries in FreezeAction and UnfreezeAction (0: none), which it takes out when it goes: the lists
    // find an entry by token, so a path of notes costs no table of owners.
    engine::Event<>::Token freezeToken = 0;
    engine::Event<>::Token unfreezeToken = 0;
};

} // namespace orbeat
