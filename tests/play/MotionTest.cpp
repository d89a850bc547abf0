/*
 * Checks what moves around the judgement: the starting places of camera, character and hearts, the
 * approach of the stones, the character's turns and jumps, and the sequences after success, defeat
 * and retry. The tests script presses in song time, run the engine up to a chosen moment and read
 * transforms, triggers and materials there. One song second is 1920 ticks and 4 distance units, so
 * a note at tick 3840 lies at distance 8. Settings, radius and chart must be in place before or at
 * Start, while note types can be changed later, as long as the note has not been hit.
 */
#include "PlayFixture.h"

#include <cmath>

using namespace playtest;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Of the values checked, the planet's place is the one that differs between the two shapes;
// camera, character and hearts are expected at the same places for both.
struct BaseCase {
    const char* name;
    Coordinate go;
    Vector3 planet; // planet's local position for radius 2
};

class BasePositionTest : public PlayTest, public ::testing::WithParamInterface<BaseCase> {};

TEST_P(BasePositionTest, ZoomOutWithRadiusTwo) {
    // This call moves the zoom option on from its current value, so the assertion after it makes
    // sure that it landed on Out before the camera values are compared.
    orbeat::SettingManager::Ins()->SetOptionIndex(orbeat::OptionItem::Zoom, true);
    ASSERT_EQ(orbeat::SettingManager::Ins()->UserSetting().zoom, orbeat::Zoom::Out);
    Track(GetParam().go);
    info->radius = 2.0f;
    Start(Plain({1920, 3840}));
    ASSERT_NO_FATAL_FAILURE();
    EXPECT_EQ(composer->cameraTrans->LocalPosition(), Vector3(0.0f, 4.3f, -3.6f));
    EXPECT_EQ(composer->cameraTrans->LocalRotation(), Quaternion::Euler(45.01f, 0.0f, 0.0f));
    // The character's -2 and the +2 of playerParentTrans both come from the radius and mirror each
    // other, so a change to one needs the other changed too.
    EXPECT_EQ(composer->PlayerTrans()->LocalPosition(), Vector3(0.0f, -2.0f, 0.0f));
    EXPECT_EQ(composer->playerParentTrans->LocalPosition(), Vector3(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(composer->cameraParentTrans->LocalPosition(), Vector3(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(planet->GetTransform()->LocalPosition(), GetParam().planet);
    const Vector3 hearts = composer->heartsParentObj->GetTransform()->LocalPosition();
    EXPECT_EQ(hearts, Vector3(orbeat::PlaySceneParts::heartsSide, orbeat::PlaySceneParts::heartsHeight - 2.0f, 0.0f));
}

INSTANTIATE_TEST_SUITE_P(Shapes, BasePositionTest,
                         ::testing::Values(BaseCase{"Plane", Coordinate::Straight, Vector3::Zero()},
                                           BaseCase{"Planet", Coordinate::Circle, Vector3(0.0f, -2.0f, 0.0f)}),
                         [](const ::testing::TestParamInfo<BaseCase>& info) { return std::string(info.param.name); });

TEST_F(PlayTest, StonesShowOnceTheyAreWithinSight) {
    Track();
    // The sight of sliding stones is 8 units: the note at 8 shows at once, the one at 10 two units later.
    Start(Plain({1920, 2880, 3840, 4800}));
    ASSERT_NO_FATAL_FAILURE();
    ASSERT_FLOAT_EQ(info->StoneOnIfStraight(), 8.0f);
    EXPECT_TRUE(Note(0).StonePivotTrans()->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(Note(3).StonePivotTrans()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Note(4).StonePivotTrans()->GetGameObject()->ActiveSelf());
    // The stone at 10 comes within the sight of 8 at song distance 2, which is 0.5 s. The looks at
    // distances 1.9 and 2.05 enclose that moment closely.
    RunUntil(1.9 / 4.0);
    EXPECT_FALSE(Note(4).StonePivotTrans()->GetGameObject()->ActiveSelf());
    RunUntil(2.05 / 4.0);
    EXPECT_TRUE(Note(4).StonePivotTrans()->GetGameObject()->ActiveSelf());
}

// A freeze holds the stones after it still for its length, so a stone beyond a freeze still to come reaches
// its place that much later than its real distance says. Over a play with two freezes in a row (4 to 11 and
// 16 to 23, each 7 units long, with a sight of 8): after every frame each stone not yet taken shows exactly
// when it is due within the sight, and a shown stone stands where its approach puts it: where the freeze
// holds it while the path is frozen (a stone that comes into sight in the middle of a freeze as well), else
// by its real distance.
TEST_F(PlayTest, StonesBeyondAComingFreezeShowWithinSightOfWhenTheyArrive) {
    // In distance units the notes lie at 2, 4, 12, 13, 14, 16, 24, 25 and 26. The long gaps after
    // 4 and 16 make the two freezes, each ending one unit before the next note.
    Track();
    const std::vector<int32_t> ticks = {960, 1920, 5760, 6240, 6720, 7680, 11520, 12000, 12480};
    Start(Plain(ticks));
    ASSERT_NO_FATAL_FAILURE();
    ASSERT_EQ(composer->FreezeDistance(), Vector3(4.0f, 11.0f, 7.0f));
    const float sight = info->StoneOnIfStraight();
    for (int32_t t : ticks) PressAt(SecondsOf(t));
    int looks = 0, early = 0, late = 0, misplaced = 0, frozenShown = 0;
    std::string firstEarly, firstLate, firstMisplaced;
    // Counts a deviation and keeps the text of the first one, so that a failure over hundreds of
    // looks gives one readable message instead of one per frame.
    auto note = [](int& count, std::string& first, const std::string& what) {
        if (count++ == 0) first = what;
    };
    // The last note is due at 26 / 4 = 6.5 s, so the limit of 8 s leaves room for the whole chart.
    while (composer->UpcomingNoteParams() && music->SongModifiedTime() < 8.0f) {
        engine.RunFrame();
        const float d = music->SongModifiedDistance();
        // The upcoming note is asked for again because the frame just run may have taken the last
        // one, after which nothing is left to compare. Starting at the upcoming number leaves out
        // the stones already taken.
        for (int i = composer->UpcomingNoteNumber(); composer->UpcomingNoteParams() && i < Count(); ++i) {
            const NoteParams& n = Note(i);
            const bool shown = n.StonePivotTrans()->GetGameObject()->ActiveSelf();
            const float ahead = n.noteDistance - d;
            const std::string what = "note " + std::to_string(i) + " due " + std::to_string(ahead) + " ahead at " + std::to_string(d);
            ++looks;
            // The slack of 0.01 units on both sides keeps rounding at the edge of the sight from
            // counting as a stone shown early or late.
            if (shown && ahead > sight + 0.01f) note(early, firstEarly, what);
            if (!shown && ahead < sight - 0.01f) note(late, firstLate, what);
            if (!shown) continue;
            // During a freeze d keeps rising, for example from 4 to 11, while the stone must stand
            // still, so its offset is measured from the freeze's end instead. At d = 11 both forms
            // give the same value, so the stone moves on without a jump.
            const float offset = (n.isFreezing ? NoteParams::currentFreezingDistance.y : d) - n.noteRealDistance;
            frozenShown += n.isFreezing ? 1 : 0;
            // One unit of song distance is one unit of space on the approach. Comparing lengths
            // checks how far the stone is from its place, not from which side it comes.
            const float off = Vector3::Distance(n.GetTransform()->LocalPosition(), n.targetPos);
            if (std::abs(off - std::abs(offset)) > 1e-3f)
                note(misplaced, firstMisplaced, what + (n.isFreezing ? " (frozen)" : "") + " stands " + std::to_string(off) + " from its place");
        }
    }
    EXPECT_EQ(log.successCalls, 1);
    // These two lower bounds keep the test from passing without having looked: the zero counts
    // below mean something only if many stones, frozen ones among them, were examined.
    EXPECT_GT(looks, 500);
    EXPECT_GT(frozenShown, 100);
    EXPECT_EQ(early, 0) << firstEarly;
    EXPECT_EQ(late, 0) << firstLate;
    EXPECT_EQ(misplaced, 0) << firstMisplaced;
}

TEST_F(PlayTest, TheCharacterTurnsToTheSideNotesAndJumpsOnlyOnPlainNotes) {
    Track();
    Start(Plain({1920, 2880, 3840, 4800}));
    ASSERT_NO_FATAL_FAILURE();
    // The types are overwritten after Start and still take effect, since the turn is made when the
    // note is hit. The connected plain note between the two side notes also shows the character
    // turning back to the front.
    Note(1).noteType = orbeat::NoteType::Left;
    Note(3).noteType = orbeat::NoteType::Right;
    Note(2).isConnected = true;
    EXPECT_EQ(Character().TriggerCount(orbeat::StaticVariables::sDanceOppTrigger), 1);
    for (int32_t t : {1920, 2880, 3840}) PressAt(SecondsOf(t));

    RunUntil(SecondsOf(1920) + 0.02);
    EXPECT_EQ(composer->PlayerTrans()->LocalRotation(), Quaternion::Euler(0.0f, -90.0f, 0.0f));
    EXPECT_TRUE(composer->playerAddAnim->IsPlaying());
    RunUntil(SecondsOf(2880) + 0.02);
    EXPECT_EQ(composer->PlayerTrans()->LocalRotation(), Quaternion::Identity());
    EXPECT_FALSE(composer->playerAddAnim->IsPlaying()); // connected: no jump
    EXPECT_EQ(composer->playerAddAnim->GetTransform()->LocalPosition(), Vector3::Zero());
    RunUntil(SecondsOf(3840) + 0.02);
    EXPECT_EQ(composer->PlayerTrans()->LocalRotation(), Quaternion::Euler(0.0f, 90.0f, 0.0f));
    RunFor(0.3); // the glide ends on the stone just hit, camera parent with it
    EXPECT_LT(Vector3::Distance(composer->playerParentTrans->LocalPosition(), Note(3).targetPos), 0.01f);
    EXPECT_EQ(composer->cameraParentTrans->LocalPosition(), composer->playerParentTrans->LocalPosition());
}

TEST_F(PlayTest, TheFirstBeatStartsTheCharactersDanceAtTheStageTempo) {
    Track();
    Start(Plain({1920, 3840}));
    ASSERT_NO_FATAL_FAILURE();
    // At 1.2 s note 1 has already passed without a press, and the start trigger must still have
    // fired just once.
    RunUntil(1.2);
    EXPECT_EQ(Character().TriggerCount(orbeat::StaticVariables::startTrigger), 1);
    EXPECT_FLOAT_EQ(Character().GetFloat(orbeat::StaticVariables::bPMString), 1.2f);
}

TEST_F(PlayTest, SuccessTurnsTheCharacterPullsTheCameraBackAndShrinksTheHearts) {
    Track();
    Start(Plain({1920, 3840}));
    ASSERT_NO_FATAL_FAILURE();
    // A right note last leaves the character at +90 degrees, which gives the turn to 180 a known
    // start.
    Note(2).noteType = orbeat::NoteType::Right;
    // Taken before the success, because the camera's final place is checked relative to it.
    const Vector3 cameraStart = composer->cameraTrans->LocalPosition();
    PressAt(SecondsOf(1920));
    PressAt(SecondsOf(3840));
    RunUntil(SecondsOf(3840));
    while (composer->UpcomingNoteParams()) engine.RunFrame();
    ASSERT_EQ(log.successCalls, 1);
    EXPECT_TRUE(composer->IsSuccessCameraMoveStarted());
    EXPECT_EQ(Character().TriggerCount(orbeat::StaticVariables::danceTrigger), 1);

    // 120 beats per minute: 90 degrees per song second about up, from +90 to 180.
    RunFor(0.5);
    // After half a second the turn has covered 45 of its 90 degrees, so 90 + 45 = 135; the
    // tolerance of 2 allows for whole frames. The angle carries no sign and so does not tell the
    // direction of the turn.
    const float halfWay = Quaternion::Angle(Quaternion::Identity(), composer->PlayerTrans()->LocalRotation());
    EXPECT_NEAR(halfWay, 135.0f, 2.0f);
    // The zoom is changed in the middle of the camera's move on purpose: if SetCameraZoom still
    // had an effect, the camera would miss the end place computed from cameraStart.
    orbeat::SettingManager::Ins()->SetOptionIndex(orbeat::OptionItem::Zoom, true);
    composer->SetCameraZoom(); // no longer moves the camera
    RunFor(0.55);
    // By now 1.05 s have passed, more than the one second that 90 degrees take, so the exact end
    // value can be expected.
    EXPECT_EQ(composer->PlayerTrans()->LocalRotation(), Quaternion::AngleAxis(180.0f, Vector3::Up()));

    RunFor(8.0);
    EXPECT_EQ(composer->cameraTrans->LocalPosition(), cameraStart + Vector3(0.0f, -4.5f, 0.0f));
    EXPECT_EQ(composer->cameraTrans->LocalRotation(), Quaternion::Identity());
    const engine::Transform& hearts = *composer->heartsParentObj->GetTransform();
    EXPECT_EQ(hearts.LocalPosition(), Vector3(0.0f, 0.2f - info->radius, -1.25f));
    EXPECT_EQ(hearts.LocalScale(), Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(hearts.LocalRotation(), Quaternion::Identity());
    EXPECT_EQ(composer->RunningRoutineCount(), 0u); // the glide is stopped once the hearts have arrived
}

// Seen from the camera's place in front of the character the marks of the last stones would stand huge under
// the success panel: they shrink away in a fifth of a second, and the counts stay as judged.
TEST_F(PlayTest, SuccessShrinksTheJudgementMarksAwayAndKeepsTheCounts) {
    Track();
    Start(Plain({1920, 2880, 3840}));
    ASSERT_NO_FATAL_FAILURE();
    PressAt(SecondsOf(1920));
    // 0.07 s early is 0.28 units: outside the Perfect window of 0.2 but inside the hit window of
    // 0.4, hence Early. This puts two kinds of mark on the stones.
    PressAt(SecondsOf(2880) - 0.07);
    PressAt(SecondsOf(3840));
    RunUntil(SecondsOf(2880) + 0.05);
    ASSERT_TRUE(Note(1).Detection()->ActiveSelf());
    ASSERT_TRUE(Note(2).Detection()->ActiveSelf());
    const Vector3 markScale = Note(1).Detection()->GetTransform()->LocalScale();
    while (composer->UpcomingNoteParams()) engine.RunFrame();
    ASSERT_EQ(log.successCalls, 1);
    // The first entry holds the Perfect hits and the third the Early ones.
    EXPECT_EQ(log.successCounts, (std::vector<int>{2, 0, 1, 0, 0}));
    EXPECT_EQ(MarkOf(2), composer->earlyMesh) << "the marks keep their judgement while they go";

    RunFor(0.1);
    for (int i = 1; i < Count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Note(i).Detection()->ActiveSelf());
        // Half of the fifth of a second has gone: the marks must be below half their size but not
        // yet switched off.
        EXPECT_LT(Note(i).Detection()->GetTransform()->LocalScale().x, markScale.x * 0.5f);
    }
    // Together with the 0.1 s above this runs well past the end of the shrinking.
    RunFor(Composer::marksAwaySeconds);
    for (int i = 0; i < Count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(Note(i).Detection()->ActiveSelf());
        // The scale is put back once the mark is hidden; otherwise a mark shown again later would
        // be invisibly small.
        EXPECT_EQ(Note(i).Detection()->GetTransform()->LocalScale(), markScale);
    }
    EXPECT_EQ(composer->PerfectCount(), 2);
    EXPECT_EQ(composer->EarlyCount(), 1);
}

TEST_F(PlayTest, DefeatFadesTheLastStoneAndTheHeartsThenTheCharacterFallsForFiveSeconds) {
    Track();
    Start(Plain({1920, 3840, 5760, 7680, 9600}));
    ASSERT_NO_FATAL_FAILURE();
    // No key is pressed: notes 1 to 3 use up the hearts and note 4 loses the play. Going frame by
    // frame from its time makes the waits below count from the frame of the defeat.
    RunUntil(SecondsOf(7680));
    while (log.defeatCalls == 0 && music->SongModifiedTime() < 5.0f) engine.RunFrame();
    ASSERT_EQ(log.defeatCalls, 1);
    const orbeat::ResourceManager& resources = *orbeat::ResourceManager::Ins();
    // Hearts and stone fade through two separate shared materials, so both alphas are followed
    // below.
    for (const auto& heart : composer->playerHearts)
        EXPECT_EQ(heart->GetComponent<engine::MeshRenderer>()->SharedMaterial(), resources.FadeMaterial2());
    // The last consumed note is note 3.
    EXPECT_EQ(Note(3).Detection()->GetComponent<engine::MeshRenderer>()->SharedMaterial(), resources.FadeMaterial());
    engine::Rigidbody& body = *composer->PlayerBody();
    const float startHeight = composer->PlayerTrans()->Position().y;

    // Counted from the defeat, the fade ends at 1 s, the fall begins at 1.5 s and ends at 6.5 s.
    // The looks at 0.9 and 1.1, 1.45 and 1.65, and 6.35 and 6.65 s enclose these three moments, so
    // a changed duration needs new waits here.
    RunFor(0.5);
    EXPECT_NEAR(resources.FadeMaterial()->GetColor().a, 0.5f, 0.05f);
    EXPECT_NEAR(resources.FadeMaterial2()->GetColor().a, 0.5f, 0.05f);
    EXPECT_NEAR(AddHeartText().Color()[3], 0.5f, 0.05f);
    RunFor(0.4);
    EXPECT_TRUE(composer->heartsParentObj->ActiveSelf());
    RunFor(0.2); // the fade took one second
    EXPECT_FALSE(composer->heartsParentObj->ActiveSelf());
    EXPECT_FALSE(Note(3).StoneMiddlePivotTrans()->GetGameObject()->ActiveSelf());
    // The last fade step may go a little below zero, so the check does not ask for exactly 0.
    EXPECT_LE(resources.FadeMaterial()->GetColor().a, 0.0f);
    RunFor(0.35);
    EXPECT_TRUE(body.IsKinematic());
    RunFor(0.2); // half a second later the fall begins
    EXPECT_FALSE(body.IsKinematic());
    RunFor(0.5);
    EXPECT_LT(composer->PlayerTrans()->Position().y, startHeight - 0.5f);
    RunFor(4.2);
    EXPECT_FALSE(body.IsKinematic());
    EXPECT_TRUE(composer->PlayerTrans()->GetGameObject()->ActiveSelf());
    RunFor(0.3); // five seconds of fall
    EXPECT_TRUE(body.IsKinematic());
    EXPECT_FALSE(composer->PlayerTrans()->GetGameObject()->ActiveSelf());
}

TEST_F(PlayTest, ARetryAfterADefeatPutsEverythingBackAndPlaysAgain) {
    Track();
    Start(Plain({1920, 3840, 5760, 7680, 9600}));
    ASSERT_NO_FATAL_FAILURE();
    // Remembered before the defeat swaps in the fade material, to prove later that the retry
    // brings the original back.
    const auto heartMaterial = composer->playerHearts[0]->GetComponent<engine::MeshRenderer>()->SharedMaterial();
    RunUntil(SecondsOf(7680) + 0.1);
    // Three seconds after the defeat the fade is over but the fall is still under way, so the
    // reset has to stop a running sequence and not just tidy up after a finished one.
    RunFor(3.0);
    ASSERT_EQ(log.defeatCalls, 1);
    ASSERT_FALSE(composer->heartsParentObj->ActiveSelf());

    // The composer is reset last, and straight afterwards its upcoming note must be entry 1 of the
    // current note list, not one of the old notes, which remain until the next frame.
    midi->ResetToReadyState();
    music->ResetToReadyState();
    composer->ResetToReadyState();
    EXPECT_EQ(composer->HeartCount(), 3);
    EXPECT_EQ(composer->TooLateCount(), 0);
    EXPECT_EQ(composer->UpcomingNoteNumber(), 1);
    EXPECT_EQ(composer->UpcomingNoteParams(), NoteParams::noteList[1].Get());
    EXPECT_TRUE(composer->heartsParentObj->ActiveSelf());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(HeartMeshOf(i), composer->filledHeart);
        EXPECT_EQ(composer->playerHearts[static_cast<size_t>(i)]->GetComponent<engine::MeshRenderer>()->SharedMaterial(),
                  heartMaterial);
    }
    EXPECT_FALSE(AddHeartText().GetGameObject()->ActiveSelf());
    // The defeat fades this text along with the hearts; without its alpha put back, later bonus
    // hearts would be counted but not seen.
    EXPECT_EQ(AddHeartText().Color()[3], 1.0f);
    EXPECT_TRUE(composer->PlayerTrans()->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(composer->PlayerBody()->IsKinematic());
    EXPECT_EQ(composer->PlayerTrans()->LocalPosition(), Vector3(0.0f, -info->radius, 0.0f));
    EXPECT_EQ(composer->heartsParentObj->GetTransform()->LocalScale(), Vector3::One());
    EXPECT_EQ(composer->RunningRoutineCount(), 0u);

    engine.RunFrame(); // the old notes go
    // The song starts again from its beginning, so the press and the wait below use the same times
    // as in a first play.
    music->Play();
    PressAt(SecondsOf(1920));
    RunUntil(SecondsOf(1920) + 0.1);
    EXPECT_EQ(composer->PerfectCount(), 1);
    EXPECT_EQ(composer->HeartCount(), 3);
}

} // namespace
