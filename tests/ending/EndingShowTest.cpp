/*
 * Plays the ending scene on the headless backend and checks what it stores and shows: the endings
 * that the star totals earn, the steps of dancers, monsters, camera and texts on given beats, the
 * restart of the song, and the ways out to the world map. A test enters the scene, runs frames
 * until the show's beat count has passed a beat, and then reads the scene's objects. Stars and a
 * replacement song have to be set before Enter(), which counts the stars and loads the scene.
 */
#include "EndingFixture.h"

#include "chart/StageInfo.h"
#include "content/EndingModels.h"
#include "content/TriggerMotionController.h"
#include "core/StaticVariables.h"
#include "ui/UIParticle.h"
#include "ui/UIParticleSystem.h"
#include "world/WorldMapManager.h"

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Files.h"
#include "engine/Quaternion.h"
#include "engine/TextLabel.h"
#include "engine/Transform.h"

#include <cmath>
#include <optional>

namespace ending {
namespace {

using engine::KeyCode;
using engine::Quaternion;
using engine::Vector3;
using orbeat::GameProgress;

// The cast checks nothing at run time, so the animator passed in must carry a
// TriggerMotionController.
const orbeat::TriggerMotionController& Motion(const engine::Ref<engine::Animator>& animator) {
    return static_cast<const orbeat::TriggerMotionController&>(*animator->Controller());
}
// The motion every dancer (or every monster) is in; "mixed" when they differ.
std::string StateOf(const std::vector<engine::Ref<engine::Animator>>& animators) {
    // at(0) throws when the list is empty, so a scene without dancers or monsters fails the test.
    std::string state = Motion(animators.at(0)).CurrentState();
    for (const auto& animator : animators)
        if (Motion(animator).CurrentState() != state) return "mixed";
    return state;
}
std::string DancersState() { return StateOf(Show().characterAnimators); }
std::string MonstersState() { return StateOf(Show().monsterAnimators); }
engine::Transform& Dancer(int index) { return *Show().characterAnimators.at(static_cast<size_t>(index))->GetTransform(); }
engine::Transform& Camera() { return *Show().cameraTrans; }
// Position and rotation both have to match, so a camera still on its way to a framing does not
// count as being there.
bool CameraAt(int framing) {
    return Camera().LocalPosition() == Show().cameraPositions.at(static_cast<size_t>(framing)) &&
           Camera().LocalRotation() == Show().CameraQuaternions().at(static_cast<size_t>(framing));
}
Vector3 MonsterNode() { return Show().monsterParentTrans->Position(); }

// Star totals and what entering the ending with them must record. Green counts the cleared slots
// and yellow the further stars in them, so yellow is at most 4 × green.
struct EarnedCase {
    const char* name;
    int green;
    int yellow;
    bool greenEnding;
    bool yellowEnding;
    const char* firstKey;
    const char* secondKey;
    int savedProgress; // gameProgress in the file afterwards
};

class EarnedEndingTest : public EndingTest, public ::testing::WithParamInterface<EarnedCase> {};

TEST_P(EarnedEndingTest, EnteringRecordsTheEndingsTheStarsHaveEarnedAndPicksTheTexts) {
    const EarnedCase& c = GetParam();
    SetStars(c.green, c.yellow);
    Enter();
    const GameProgress progress = Store().GameProgress();
    EXPECT_EQ(orbeat::HasFlag(progress, GameProgress::GreenStarEnding), c.greenEnding);
    EXPECT_EQ(orbeat::HasFlag(progress, GameProgress::YellowStarEnding), c.yellowEnding);
    const auto saved = engine::Files::ReadAllText(dataDir / "GameData.json");
    ASSERT_TRUE(saved.has_value());
    // Green alone is saved as 128, both endings as 128 + 256 = 384, and 0 means that none was
    // earned.
    EXPECT_NE(saved->find("\"gameProgress\": " + std::to_string(c.savedProgress)), std::string::npos) << *saved;

    ASSERT_EQ(Show().texts.size(), 4u);
    EXPECT_EQ(TextKey(0), c.firstKey);
    EXPECT_EQ(TextKey(1), c.secondKey);
    EXPECT_EQ(TextKey(2), "ED_Thank");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(TextAlpha(i), 0.0f) << "text " << i << " waits for its beat";
    EXPECT_FALSE(Show().texts[3]->GetGameObject()->ActiveSelf()) << "the last text stays hidden";
    EXPECT_EQ(Show().backButton->GetTransform()->LocalScale(), Vector3::One());
}

// The slots that hold stars: every stage and tutorial, one green and up to four yellow stars each.
constexpr int starSlots = orbeat::stageTrackCount + orbeat::tutorialTrackCount;

// With 150 yellow stars the first 37 slots get four each (148), the next gets two and the rest
// none, so only the green ending is earned. One slot short earns neither ending, even with four
// yellow stars in every cleared slot, and shows the green texts.
INSTANTIATE_TEST_SUITE_P(
    Stars, EarnedEndingTest,
    ::testing::Values(EarnedCase{"GreenStarsOnly", starSlots, 150, true, false, "ED_Green0", "ED_Green1", 128},
                      EarnedCase{"YellowStarsToo", starSlots, starSlots * 4, true, true, "ED_Yellow0", "ED_Yellow1", 384},
                      EarnedCase{"OneSlotShort", starSlots - 1, (starSlots - 1) * 4, false, false, "ED_Green0", "ED_Green1", 0}),
    [](const ::testing::TestParamInfo<EarnedCase>& info) { return std::string(info.param.name); });

TEST_F(EndingTest, ASecondVisitSavesNothing) {
    SetStars(starSlots, starSlots * 4);
    Enter();
    ASSERT_TRUE(orbeat::HasFlag(Store().GameProgress(), GameProgress::YellowStarEnding));
    // The store keeps its flags between the two visits, so the second has nothing new to record.
    // With the file deleted, any further save would bring it back and be noticed.
    std::filesystem::remove(dataDir / "GameData.json");
    Enter();
    EXPECT_FALSE(std::filesystem::exists(dataDir / "GameData.json")) << "the flags were written again";
    EXPECT_EQ(TextKey(0), "ED_Yellow0");
}

// Each turn: the beat it starts on, whether it turns clockwise seen from above, the beat the player hears
// when it is done (four beats for half a turn, three and a half at the quicker factor).
struct TurnCase {
    int beat;
    bool isReverse;
    double endBeat;
};

TEST_F(EndingTest, TurnsEndOnTheBeatsOfTheSongAt97BeatsPerMinute) {
    Enter();
    for (const TurnCase turn : {TurnCase{32, true, 36.0}, TurnCase{56, false, 59.5}, TurnCase{94, true, 96.0}}) {
        SCOPED_TRACE("the turn of beat " + std::to_string(turn.beat));
        // RunToBeat returns once the count has passed its beat. For the turn of beat 32 it stops
        // with beat 31 handled and the count at 32, so the pose read next is the one before the
        // turn.
        ASSERT_TRUE(RunToBeat(turn.beat - 1));
        const Quaternion start = Dancer(0).LocalRotation();
        // The turn of beat 94 is a quarter turn: 90 degrees in two beats, ending on 96, the same
        // pace as 180 degrees in four.
        const float angle = turn.beat == 94 ? 90.0f : 180.0f;
        const Quaternion end = start * Quaternion::AngleAxis(angle, turn.isReverse ? Vector3::Down() : Vector3::Up());
        ASSERT_TRUE(RunToBeat(turn.beat));
        EXPECT_FALSE(Dancer(0).LocalRotation() == end);
        ASSERT_TRUE(RunUntil([&] { return Dancer(0).LocalRotation() == end; }, 60 * 5));
        // A beat at 97 per minute lasts 60 / 97 = 0.62 s, so 0.08 of a beat allows about 0.05 s
        // for the frame in which the end is noticed.
        EXPECT_NEAR(HeardBeat(), turn.endBeat, 0.08);
        for (int i = 1; i < 4; ++i) EXPECT_TRUE(Dancer(i).LocalRotation() == Dancer(0).LocalRotation()) << "dancer " << i;
    }
}

// One run through the whole show, with the checks in the order of the beats. RunToBeat only goes
// forward: for a beat already past it runs one frame and returns, so a check moved out of order
// would read a later moment.
TEST_F(EndingTest, TheWholeShowPlaysToItsSongAndStartsAgain) {
    Enter();
    // Read before the first beat as the reference: after their turns the dancers must face this
    // way again at beats 258 and 349.
    const Quaternion facingAudience = Dancer(0).LocalRotation();
    EXPECT_TRUE(CameraAt(0));
    EXPECT_EQ(MonsterNode(), orbeat::EndingSceneManager::monsterStartPosition);
    for (const auto& animator : Show().characterAnimators) EXPECT_FLOAT_EQ(animator->GetFloat(orbeat::StaticVariables::bPMString), 0.97f);

    ASSERT_TRUE(RunToBeat(0));
    EXPECT_EQ(DancersState(), "SmallDance");
    EXPECT_EQ(MonstersState(), "Idle");

    ASSERT_TRUE(RunToBeat(64));
    EXPECT_EQ(DancersState(), "Dance");
    EXPECT_TRUE(orbeat::UIParticleSystem::Ins()->Particles().front()->GetGameObject()->ActiveSelf()) << "confetti";
    ASSERT_TRUE(RunToBeat(72));
    EXPECT_TRUE(CameraAt(1));
    EXPECT_EQ(TextAlpha(0), 1.0f);
    EXPECT_EQ(TextAlpha(1), 0.0f);
    for (const int beat : {96, 128, 160}) {
        ASSERT_TRUE(RunToBeat(beat + 8));
        // Beat 96 gives 96 / 32 - 2 = text 1, 128 gives text 2 and 160 gives text 3. Eight beats
        // later each has faded in fully, even text 3, whose object stays inactive.
        EXPECT_EQ(TextAlpha(beat / 32 - 2), 1.0f) << "the text of beat " << beat;
    }
    EXPECT_FALSE(Show().texts[3]->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(orbeat::UIParticleSystem::Ins()->Particles().front()->GetGameObject()->ActiveSelf()) << "the burst is over";

    ASSERT_TRUE(RunToBeat(220));
    EXPECT_EQ(DancersState(), "DanceJustEnd");
    ASSERT_TRUE(RunToBeat(239));
    EXPECT_EQ(DancersState(), "SmallDance");
    EXPECT_TRUE(CameraAt(0));
    EXPECT_EQ(MonsterNode(), orbeat::EndingSceneManager::monsterStartPosition) << "the monsters wait up high";
    ASSERT_TRUE(RunToBeat(244));
    // At about 14 after beat 244 and a unit a beat, the monsters reach height 2 around beat 256,
    // so they are at rest when beat 258 is checked.
    EXPECT_LT(MonsterNode().y, 15.0f);
    EXPECT_GT(MonsterNode().y, 13.0f) << "the monsters come down a unit a beat";
    // Strictly between 0 and 1: the text is caught in the middle of its fade, on the way to the 0
    // expected at beat 258.
    EXPECT_GT(TextAlpha(0), 0.0f);
    EXPECT_LT(TextAlpha(0), 1.0f);

    ASSERT_TRUE(RunToBeat(256));
    EXPECT_EQ(DancersState(), "Dance");
    EXPECT_EQ(MonstersState(), "Dance");
    EXPECT_TRUE(orbeat::UIParticleSystem::Ins()->Particles().front()->GetGameObject()->ActiveSelf()) << "confetti again";
    ASSERT_TRUE(RunToBeat(258));
    EXPECT_EQ(MonsterNode(), Vector3(0.0f, 2.0f, 6.0f)) << "on the riser";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(TextAlpha(i), 0.0f);
    EXPECT_TRUE(Dancer(0).LocalRotation() == facingAudience) << "the dancers have turned back to the audience";
    ASSERT_TRUE(RunToBeat(318));
    EXPECT_EQ(MonstersState(), "DanceJustEnd");
    EXPECT_TRUE(CameraAt(1));
    ASSERT_TRUE(RunToBeat(337));
    EXPECT_EQ(DancersState(), "SmallDance");
    EXPECT_EQ(MonstersState(), "Dance");
    EXPECT_EQ(MonsterNode(), orbeat::EndingSceneManager::monsterStartPosition) << "the monsters are back up";
    EXPECT_TRUE(CameraAt(0));
    ASSERT_TRUE(RunToBeat(349));
    EXPECT_EQ(DancersState(), "Stand");
    EXPECT_TRUE(Dancer(0).LocalRotation() == facingAudience);

    // The song runs on past the last step of the show, ends and starts again: the next impulse is beat 0
    // of the show once more.
    int lastBeat = Show().BeatCount();
    // The restart shows only as a drop of the count. The last value before the drop is kept
    // because it tells how far the song ran.
    ASSERT_TRUE(RunUntil([&] {
        if (Show().BeatCount() < lastBeat) return true;
        lastBeat = Show().BeatCount();
        return false;
    }, 60 * 30));
    EXPECT_GE(lastBeat, 350) << "the song is long enough for the whole show";
    EXPECT_EQ(Show().BeatCount(), 0);
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_FALSE(orbeat::UIParticleSystem::Ins()->Particles().front()->GetGameObject()->ActiveSelf());
    ASSERT_TRUE(RunToBeat(0, 60 * 2));
    EXPECT_EQ(DancersState(), "SmallDance");
    // The song's clock has to start over together with the count; otherwise beat 0 would be
    // handled at a late song time.
    EXPECT_LT(HeardBeat(), 0.6);
}

TEST_F(EndingTest, TheBeatAfterTheSongsRestartIsBeatZero) {
    ShortSong(12);
    Enter();
    std::vector<int> handled;
    // The count is already 0 here, so the first change recorded is the 1 that follows beat 0.
    int last = Show().BeatCount();
    // Running out of frames needs no check of its own: the list would then be too short and differ
    // from the expected one.
    RunUntil([&] {
        if (Show().BeatCount() != last) handled.push_back(last = Show().BeatCount());
        return handled.size() >= 16;
    }, 60 * 20);
    // Beats 0 to 11 are handled (the count after each), the song ends and the count goes back to 0, and
    // the first impulse of the new round is handled as beat 0.
    const std::vector<int> expected{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 1, 2, 3};
    EXPECT_EQ(handled, expected);
    EXPECT_TRUE(Music().IsPlaying());
}

// Where in the show the player leaves.
struct LeaveCase {
    const char* name;
    int beat;        // the beat just handled; -1: before the song has started
    bool afterLoop;  // once the song has started again
    bool byButton;   // the back button instead of Escape
};

class LeaveTest : public EndingTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveTest, EscapeOrTheBackButtonLeadsStraightToTheWorldMap) {
    const LeaveCase& c = GetParam();
    // Forty beats, 0 to 39, are just enough for the latest case, which waits for beat 39 and then
    // for the restart that follows it.
    ShortSong(40);
    Enter();
    if (c.beat >= 0) {
        ASSERT_TRUE(RunToBeat(c.beat));
    }
    if (c.afterLoop) {
        // This works only after the wait for beat 39, which leaves the count at 40. Before the
        // first beat the count is 0 as well, and the condition would hold at once.
        ASSERT_TRUE(RunUntil([] { return Show().BeatCount() == 0; }, 60 * 30));
    }
    if (c.byButton) {
        Show().backButton->GetComponent<engine::Button>()->Click();
    } else {
        backend.Script().KeyAtFrame(backend.FramesDrawn() + 1, KeyCode::Escape);
    }
    // Two frames are the limit, so leaving may not wait for a turn, a fade or the song to finish.
    ASSERT_TRUE(RunUntil([] { return InScene("WorldMapScene"); }, 2));
    EXPECT_EQ(orbeat::StageInfo::Ins()->PreviousSceneType(), orbeat::SceneType::Ending);
    engine.RunFrame();
    const orbeat::WorldMapManager& map = *orbeat::WorldMapManager::Ins();
    EXPECT_EQ(map.CurrentTile(), map.mapTileOrigin.Get()) << "the map starts on its origin";
}

// The first turn runs from beat 32 to 36, so leaving after beat 33 interrupts it halfway.
INSTANTIATE_TEST_SUITE_P(
    Moments, LeaveTest,
    ::testing::Values(LeaveCase{"BeforeTheSong", -1, false, false}, LeaveCase{"InTheFirstTurn", 33, false, false},
                      LeaveCase{"AfterTheSongStartedAgain", 39, true, false}, LeaveCase{"ByTheBackButton", 10, false, true}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });


// A song that cannot be decoded, found so at once or only once its loading has run a while.
class BrokenSongTest : public EndingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BrokenSongTest, WithoutItsSongTheShowStandsStillAndEscapeStillLeadsHome) {
    const bool failsWhileLoading = GetParam();
    // A pending clip has neither samples nor an error yet. The test keeps hold of it so that it
    // can fail it before the scene is entered or thirty frames into the scene.
    const auto song = engine::AudioClip::Pending("Ending");
    if (!failsWhileLoading) song->Fail("not an audio file");
    engine::Resources::AddAudioClip(orbeat::EndingSceneBuilder::songPath, song);
    Enter();
    Frames(30);
    if (failsWhileLoading) song->Fail("not an audio file");
    // Beats follow the song, so without one the count stays at 0 and the camera on its first
    // framing however many frames run.
    Frames(60 * 3);
    EXPECT_EQ(Show().BeatCount(), 0);
    EXPECT_FALSE(Music().IsPlaying());
    EXPECT_TRUE(CameraAt(0));
    backend.Script().KeyAtFrame(backend.FramesDrawn() + 1, engine::KeyCode::Escape);
    EXPECT_TRUE(RunUntil([] { return InScene("WorldMapScene"); }, 2));
}

INSTANTIATE_TEST_SUITE_P(Songs, BrokenSongTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "FailsWhileLoading" : "DamagedFromTheStart"; });


TEST_F(EndingTest, TheBulbsFlashOnEveryBeatAndDimUntilTheNext) {
    ShortSong(12);
    Enter();
    const auto bulbs = orbeat::EndingModels::BulbMaterial();
    for (const int beat : {2, 3, 7}) {
        SCOPED_TRACE("beat " + std::to_string(beat));
        ASSERT_TRUE(RunToBeat(beat));
        Frames(1);
        EXPECT_GT(bulbs->GetColor().r, 0.95f);
        // At 60 frames a second this is half a second, less than the 0.62 s of a beat: the bulbs
        // have dimmed to their resting 0.7 and the next flash is still to come. That also lets
        // beat 3 be awaited right after beat 2.
        Frames(30);
        EXPECT_FLOAT_EQ(bulbs->GetColor().r, 0.7f);
    }
}

} // namespace
} // namespace ending
