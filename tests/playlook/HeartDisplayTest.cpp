#include "LookSeed.h"
#include "support/PlayHarness.h"
#include "support/ScreenBox.h"

#include "chart/NoteParams.h"
#include "content/PlaySceneParts.h"
#include "play/HeartDisplayPlacement.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/MeshFilter.h"
#include "engine/Random.h"
#include "engine/Transform.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

using engine::Vector3;
using orbeat::NoteParams;
using playlook::ScreenBox;

class HeartDisplayTest : public support::PlayHarness {
protected:
    // The harness's usual paths, or others with ORBEAT_LOOK_SEED.
    HeartDisplayTest() { engine::Random::InitState(playlook::LookSeed(4242u)); }

    static orbeat::Composer& Judge() { return *orbeat::Composer::Ins(); }

    // The hearts as the player sees them: each heart mesh's square, and the text's line while it shows.
    static ScreenBox HeartsOnScreen() {
        ScreenBox box;
        const float half = orbeat::PlaySceneParts::heartWidth * 0.5f;
        for (const auto& heart : Judge().playerHearts) {
            const engine::Transform& t = *heart->GetTransform();
            for (float x : {-half, half})
                for (float y : {-half, half}) box.Add(t.TransformPoint({x, y, 0.0f}));
        }
        const engine::Transform& text = *Judge().addHeartText->GetTransform();
        if (text.GetGameObject()->ActiveInHierarchy())
            for (float y : {-half, half}) box.Add(text.TransformPoint({0.4f, y, 0.0f}));
        return box;
    }
    // A stone where it is now, from its top face to its underside.
    static ScreenBox StoneOnScreen(const NoteParams& note) {
        ScreenBox box;
        const engine::Transform& pivot = *note.StonePivotTrans();
        for (float x : {-0.5f, 0.5f})
            for (float y : {-0.3f, 0.0f})
                for (float z : {-0.5f, 0.5f}) box.Add(pivot.TransformPoint({x, y, z}));
        return box;
    }
    static ScreenBox CharacterOnScreen() {
        ScreenBox box;
        const engine::Transform& character = *Judge().PlayerTrans();
        for (float x : {-0.3f, 0.3f})
            for (float y : {0.0f, 1.0f}) box.Add(character.TransformPoint({x, y, 0.0f}));
        return box;
    }
};

// Beats and half beats, so that the stages make their corners, holds and monsters.
std::vector<int> MixedTicks(int count) {
    std::vector<int> ticks;
    int tick = 3840;
    for (int i = 0; i < count; ++i) {
        ticks.push_back(tick);
        tick += i % 3 == 1 ? 480 : 960;
    }
    return ticks;
}

} // namespace

// However the path turns (flat stages, stages curving sideways, ahead and every way, paths bending down), the
// hearts never stand over the stone the character is on, the next stones coming in or the character, and
// they stay whole on the screen.
TEST_F(HeartDisplayTest, HeartsNeverCoverTheNextStonesOrTheCharacter) {
    struct Case {
        int stage;
        orbeat::Zoom zoom;
    };
    const Case cases[] = {{3, orbeat::Zoom::Normal},  {13, orbeat::Zoom::Normal}, {23, orbeat::Zoom::Normal},
                          {33, orbeat::Zoom::In},      {43, orbeat::Zoom::Normal}, {48, orbeat::Zoom::Out}};
    std::set<int> placesUsed;
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + " zoom " + std::to_string(static_cast<int>(c.zoom)));
        orbeat::SettingManager& settings = *orbeat::SettingManager::Ins();
        for (int i = 0; i < 3 && settings.UserSetting().zoom != c.zoom; ++i)
            settings.SetOptionIndex(orbeat::OptionItem::Zoom, true);
        ASSERT_EQ(settings.UserSetting().zoom, c.zoom);
        Select(orbeat::TrackType::Stage, c.stage, MixedTicks(30), 30.0f);
        PressAll();
        StartPlay();
        Frames(2);
        ASSERT_NE(Judge().UpcomingNoteParams(), nullptr);
        int covered = 0;
        int checked = 0;
        int hops = 0;
        int lastGoal = 0;
        for (int frame = 0; frame < 3000 && Judge().UpcomingNoteParams(); ++frame) {
            engine.RunFrame();
            const auto* placement = Judge().heartsParentObj->GetComponentInChildren<orbeat::HeartDisplayPlacement>();
            ASSERT_NE(placement, nullptr);
            if (placement->Goal() != lastGoal) ++hops;
            lastGoal = placement->Goal();
            if (placement->GetTransform()->LocalScale().x < 0.999f || !Judge().UpcomingNoteParams()) continue;
            placesUsed.insert(placement->Place());
            const ScreenBox hearts = HeartsOnScreen();
            ++checked;
            EXPECT_GT(hearts.minX, 0.0f);
            EXPECT_LT(hearts.maxX, 1.0f);
            EXPECT_GT(hearts.minY, 0.0f);
            EXPECT_LT(hearts.maxY, 1.0f);
            std::vector<std::pair<std::string, ScreenBox>> seen{{"the character", CharacterOnScreen()}};
            const int upcoming = Judge().UpcomingNoteNumber();
            for (int i = upcoming - 1; i < upcoming + 3 && i < static_cast<int>(NoteParams::noteList.size()); ++i) {
                const NoteParams& note = *NoteParams::noteList.at(static_cast<size_t>(i));
                if (i < 1 || !note.StonePivotTrans()->GetGameObject()->ActiveInHierarchy()) continue;
                seen.emplace_back("stone " + std::to_string(i), StoneOnScreen(note));
            }
            for (const auto& [what, box] : seen)
                if (hearts.Overlaps(box)) {
                    ++covered;
                    ADD_FAILURE() << "frame " << frame << ": the hearts " << hearts.Text() << " cover " << what << " "
                                  << box.Text() << " at place " << placement->Place();
                }
            if (covered > 3) break;
        }
        EXPECT_GT(checked, 200);
        EXPECT_LE(hops, static_cast<int>(noteTicks.size()) / 3) << "the hearts hop to and fro";
        // After the last note the row goes back to the display's origin, which the success sequence brings
        // in front of the character.
        Frames(30);
        const auto* placement = Judge().heartsParentObj->GetComponentInChildren<orbeat::HeartDisplayPlacement>();
        EXPECT_EQ(placement->Place(), -1);
        EXPECT_EQ(placement->GetTransform()->LocalPosition(), Vector3::Zero());
        EXPECT_EQ(placement->GetTransform()->LocalScale(), Vector3::One());
        engine.LoadSceneImmediately("EndingScene");
    }
    EXPECT_GE(placesUsed.size(), 2u) << "the hearts moved aside for the path at least once";
}

// Where no place is clear (the row's only place stands over the character) the row stays away rather than
// standing over what it must not cover, and it is back at the display's origin once the last note is taken.
TEST_F(HeartDisplayTest, WithNoClearPlaceTheRowStaysAway) {
    Select(orbeat::TrackType::Stage, 13, MixedTicks(12), 20.0f);
    PressAll();
    StartPlay();
    auto* placement = Judge().heartsParentObj->GetComponentInChildren<orbeat::HeartDisplayPlacement>();
    ASSERT_NE(placement, nullptr);
    placement->places = {Vector3(0.0f, 0.5f, 0.0f)};
    Frames(2);
    ASSERT_NE(Judge().UpcomingNoteParams(), nullptr);
    int looked = 0;
    for (int frame = 0; frame < 3000 && Judge().UpcomingNoteParams(); ++frame) {
        engine.RunFrame();
        if (!Judge().UpcomingNoteParams()) break;
        ++looked;
        EXPECT_EQ(placement->Goal(), orbeat::HeartDisplayPlacement::nowhere) << "frame " << frame;
        EXPECT_EQ(placement->GetTransform()->LocalScale(), Vector3::Zero()) << "frame " << frame;
    }
    EXPECT_GT(looked, 100);
    Frames(30);
    EXPECT_EQ(placement->Place(), -1);
    EXPECT_EQ(placement->GetTransform()->LocalScale(), Vector3::One());
}
