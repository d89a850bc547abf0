#include "MonsterFixture.h"

#include "core/StaticVariables.h"

#include "engine/Transform.h"

using namespace monstertest;
using orbeat::NoteEvent;

namespace {

// A chart whose first notes carry monsters: a corner before a sixteenth, a plain note, a corner before a
// dotted eighth, a hold, and a freeze.
const std::vector<orbeat::NoteInfo> monsterChart = {
    {0, NoteEvent::ForcedCorner}, {240, NoteEvent::None},   {720, NoteEvent::ForcedCorner},
    {1440, NoteEvent::ForcedElevUp}, {2400, NoteEvent::None}, {2880, NoteEvent::None},
    {5280, NoteEvent::None},      {5760, NoteEvent::None}};

class PlayMonsterTest : public MonsterTest {
protected:
    void BuildMonsterPath() {
        Track(pathtest::Coordinate::Straight, pathtest::Coordinate::Straight, pathtest::Coordinate::Straight,
              pathtest::Coordinate::Straight, 12.0f, 0.0f, 1.0f, 0.0f);
        Build(monsterChart);
        orbeat::PathSettings noHearts;
        noHearts.playMode = orbeat::PlayMode::Star3;
        Rebuild(noHearts);
    }
    // Notes whose monster slot holds a monster (not a heart item), with their stones shown.
    std::vector<int> NotesWithMonsters() {
        std::vector<int> found;
        for (int i = 1; i < Count(); ++i)
            if (Note(i).monster && Note(i).monster->GetComponent<orbeat::Monster>()) {
                Note(i).StonePivotTrans()->GetGameObject()->SetActive(true);
                found.push_back(i);
            }
        return found;
    }
};

} // namespace

// Taking a note knocks its monster off through the scene's monster service; a retry stops every running
// fall at once and the old monsters go with their notes.
TEST_F(PlayMonsterTest, TakingANoteKnocksItsMonsterOffAndARetryStopsTheFalls) {
    BuildMonsterPath();
    const std::vector<int> carriers = NotesWithMonsters();
    ASSERT_GE(carriers.size(), 3u);
    engine.RunFrame();

    std::vector<engine::Ref<engine::GameObject>> knocked;
    for (int index : {carriers[0], carriers[1]}) {
        engine::GameObject* monster = Note(index).monster.Get();
        Note(index).HitNote();
        EXPECT_EQ(Anim(monster)->TriggerCount(orbeat::StaticVariables::dieTrigger), 1) << index;
        EXPECT_FALSE(Body(monster)->IsKinematic()) << index;
        knocked.emplace_back(monster);
    }
    engine::GameObject* untouched = Note(carriers[2]).monster.Get();
    EXPECT_TRUE(Body(untouched)->IsKinematic());
    EXPECT_EQ(Anim(untouched)->TriggerCount(orbeat::StaticVariables::dieTrigger), 0);
    EXPECT_EQ(manager->RunningRoutineCount(), 2u);
    Seconds(0.5f);
    EXPECT_EQ(manager->RunningRoutineCount(), 2u);

    midi->ResetToReadyState();
    EXPECT_EQ(manager->RunningRoutineCount(), 0u);
    engine.RunFrame();
    for (const auto& monster : knocked) EXPECT_FALSE(monster) << "gone with its note";
    // The new path's monsters stand still until their own notes are taken.
    for (int index : NotesWithMonsters()) EXPECT_TRUE(Body(Note(index).monster.Get())->IsKinematic());
}

// Every monster starts dancing on the first beat impulse after it steps, at the chart's tempo (120 beats
// per minute: "bPM" 1.2, two beats a second), and only once; a monster made later starts on the next one.
TEST_F(PlayMonsterTest, FirstBeatStartsTheDanceAtTheStageTempo) {
    BuildMonsterPath();
    const std::vector<int> carriers = NotesWithMonsters();
    ASSERT_FALSE(carriers.empty());
    StartSong();
    ASSERT_NO_FATAL_FAILURE();
    engine::GameObject* first = Note(carriers[0]).monster.Get();
    EXPECT_EQ(Anim(first)->TriggerCount(orbeat::StaticVariables::danceTrigger), 0);
    EXPECT_EQ(Motion(first)->CurrentState(), "Idle");

    UntilNextImpulse();
    ASSERT_NO_FATAL_FAILURE();
    for (int index : carriers) {
        engine::GameObject* monster = Note(index).monster.Get();
        EXPECT_EQ(Anim(monster)->TriggerCount(orbeat::StaticVariables::danceTrigger), 1) << index;
        EXPECT_FLOAT_EQ(Anim(monster)->GetFloat(orbeat::StaticVariables::bPMString), 1.2f) << index;
        EXPECT_EQ(Motion(monster)->CurrentState(), "Dance");
        EXPECT_FLOAT_EQ(Motion(monster)->BeatsPerSecond(), 2.0f);
    }

    engine::GameObject* late = MakeMonster("Question", planet);
    engine.RunFrame();
    for (int beat = 0; beat < 3; ++beat) UntilNextImpulse();
    ASSERT_NO_FATAL_FAILURE();
    EXPECT_EQ(Anim(first)->TriggerCount(orbeat::StaticVariables::danceTrigger), 1) << "only the first beat";
    EXPECT_EQ(Anim(late)->TriggerCount(orbeat::StaticVariables::danceTrigger), 1);
    EXPECT_EQ(music->OnBeatImpulseEvent.Count(), 1u) << "only the test's own listener is left";
}

// A monster destroyed before any beat leaves nothing behind in the clock's callback list.
TEST_F(PlayMonsterTest, DestroyedMonsterLeavesTheBeatList) {
    BuildMonsterPath();
    LoadSong();
    ASSERT_NO_FATAL_FAILURE();
    engine::GameObject* monster = MakeMonster("Fourth", planet);
    engine.RunFrame();
    EXPECT_EQ(music->OnBeatImpulseEvent.Count(), 2u);
    engine::Destroy(monster);
    engine.RunFrame();
    EXPECT_EQ(music->OnBeatImpulseEvent.Count(), 1u);
    music->Play();
    UntilNextImpulse();
}
