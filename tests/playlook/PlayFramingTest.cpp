#include "support/PlayHarness.h"

#include "chart/NoteParams.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

#include <string>

namespace {

using orbeat::NoteParams;
using orbeat::Zoom;

class PlayFramingTest : public support::PlayHarness {
protected:
    void SetZoom(Zoom zoom) {
        orbeat::SettingManager& settings = *orbeat::SettingManager::Ins();
        for (int i = 0; i < 3 && settings.UserSetting().zoom != zoom; ++i)
            settings.SetOptionIndex(orbeat::OptionItem::Zoom, true);
        ASSERT_EQ(settings.UserSetting().zoom, zoom);
    }
    // Plays a track with every note pressed on time until the character has landed on note index landed.
    void PlayUntilLanded(int stage, int landed) {
        Select(orbeat::TrackType::Stage, stage, Quarters(24));
        PressAll();
        StartPlay();
        for (int i = 0; i < 3000 && Judge().UpcomingNoteNumber() <= landed; ++i) engine.RunFrame();
        ASSERT_GT(Judge().UpcomingNoteNumber(), landed);
        Frames(12); // the glide onto the stone settles
    }
    static orbeat::Composer& Judge() { return *orbeat::Composer::Ins(); }
    static engine::Vector3 Viewport(engine::Vector3 world) { return engine::Camera::Main()->WorldToViewportPoint(world); }
};

struct FramingCase {
    int stage; // 3: a flat path; 13: straight ahead, curved sideways; 33: curved every way
    Zoom zoom;
};

} // namespace

// The character stands on the stone it has just played (not a planet's radius above or below it), and the
// play camera shows the character clear of the play info box with the next stones around it.
TEST_F(PlayFramingTest, CharacterStandsOnItsStoneWithTheNextStonesInView) {
    const FramingCase cases[] = {{3, Zoom::Normal}, {13, Zoom::Normal}, {33, Zoom::Normal},
                                 {33, Zoom::Out},   {33, Zoom::In},     {3, Zoom::In}};
    for (const FramingCase& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + " zoom " + std::to_string(static_cast<int>(c.zoom)));
        SetZoom(c.zoom);
        PlayUntilLanded(c.stage, 6);
        const int landed = Judge().UpcomingNoteNumber() - 1;
        const NoteParams& stone = *NoteParams::noteList.at(static_cast<size_t>(landed));
        const engine::Vector3 feet = Judge().PlayerTrans()->Position();
        // In the stone's own frame: on its middle (the turn of a curved path still gliding in), at its top or
        // a little above in the hit jump.
        const engine::Vector3 onStone = stone.StonePivotTrans()->InverseTransformPoint(feet);
        EXPECT_NEAR(onStone.x, 0.0f, 0.2f);
        EXPECT_NEAR(onStone.z, 0.0f, 0.2f);
        EXPECT_GT(onStone.y, -0.02f);
        EXPECT_LT(onStone.y, 0.3f);

        const engine::Vector3 character = Viewport(feet);
        EXPECT_GT(character.z, 0.0f);
        EXPECT_GT(character.x, 0.35f);
        EXPECT_LT(character.x, 0.65f);
        EXPECT_GT(character.y, 0.25f) << "the character would stand behind the play info box";
        EXPECT_LT(character.y, 0.7f);
        int shown = 0;
        for (int i = landed + 1; i < landed + 4 && i < static_cast<int>(NoteParams::noteList.size()); ++i) {
            const NoteParams& next = *NoteParams::noteList.at(static_cast<size_t>(i));
            if (!next.StonePivotTrans()->GetGameObject()->ActiveSelf()) continue;
            ++shown;
            // Where the stone will stand, in the planet's frame, seen through the camera.
            const engine::Vector3 place = next.GetTransform()->Parent()->TransformPoint(
                next.targetPos + next.targetRot * next.StonePivotTrans()->LocalPosition());
            const engine::Vector3 seen = Viewport(place);
            SCOPED_TRACE(i);
            EXPECT_GT(seen.z, 0.0f);
            EXPECT_GT(seen.x, 0.0f);
            EXPECT_LT(seen.x, 1.0f);
            EXPECT_GT(seen.y, 0.0f);
            EXPECT_LT(seen.y, 1.0f);
        }
        EXPECT_GE(shown, 2);
    }
}
