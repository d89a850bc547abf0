#include "support/PlayHarness.h"
#include "support/ScreenBox.h"

#include "chart/NoteParams.h"
#include "play/Monster.h"
#include "play/MonsterManager.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Rigidbody.h"
#include "engine/Transform.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::Vector3;
using orbeat::NoteParams;
using playlook::ScreenBox;

// Where a stone of the path ahead will stand.
ScreenBox RestingStone(const NoteParams& note) {
    ScreenBox box;
    const engine::Transform& frame = *note.GetTransform()->Parent();
    const Vector3 pivot = note.StonePivotTrans()->LocalPosition();
    for (float x : {-0.5f, 0.5f})
        for (float z : {-0.5f, 0.5f}) box.Add(frame.TransformPoint(note.targetPos + note.targetRot * (pivot + Vector3(x, 0.0f, z))));
    return box;
}

// A stone where it stands now, with the mark on its camera side once it is judged.
ScreenBox StoneAndMark(const NoteParams& note) {
    ScreenBox box;
    const engine::Transform& pivot = *note.StonePivotTrans();
    for (float x : {-0.5f, 0.5f})
        for (float z : {-0.5f, 0.5f}) box.Add(pivot.TransformPoint({x, 0.0f, z}));
    if (const engine::GameObject* mark = note.Detection(); mark && mark->ActiveInHierarchy())
        for (float x : {-0.45f, 0.45f}) box.Add(mark->GetTransform()->TransformPoint({x, 0.1f, -0.45f}));
    return box;
}

// The monster's body as a small square about its middle.
ScreenBox MonsterBody(const engine::GameObject& monster) {
    ScreenBox box;
    const Vector3 middle = monster.GetTransform()->TransformPoint({0.0f, 0.25f, 0.0f});
    for (float x : {-0.2f, 0.2f})
        for (float y : {-0.2f, 0.2f}) box.Add(middle + Vector3(x, y, 0.0f));
    return box;
}

class KnockOffViewTest : public support::PlayHarness {};

} // namespace

// A knocked-off monster flies off where the player does not look: once it has left its stone it crosses
// neither that stone with its mark (the stone the character lands on) nor the places of the next stones
// of the path, and while it is in view it never comes at the camera, whichever way the path turns at the
// corner it stood on.
TEST_F(KnockOffViewTest, KnockedOffMonstersFlyClearOfTheCurrentStoneAndThePathAhead) {
    std::vector<int> ticks;
    for (int i = 0, tick = 3840; i < 30; ++i, tick += i % 4 == 0 ? 480 : 960) ticks.push_back(tick);
    int knockOffs = 0;
    for (int stage : {3, 13, 33, 43}) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        Select(orbeat::TrackType::Stage, stage, ticks, 30.0f);
        PressAll();
        StartPlay();
        Frames(2);
        // Frame of the knock-off by note index.
        std::map<int, int> thrown;
        int failures = 0;
        for (int frame = 0; frame < 2400 && orbeat::Composer::Ins()->UpcomingNoteParams() && failures < 3; ++frame) {
            engine.RunFrame();
            const int count = static_cast<int>(NoteParams::noteList.size());
            for (int i = 1; i < count; ++i) {
                const NoteParams& note = *NoteParams::noteList[static_cast<size_t>(i)];
                const engine::GameObject* monster = note.monster.Get();
                if (!monster || !monster->GetComponent<orbeat::Monster>() || !monster->ActiveInHierarchy()) continue;
                if (monster->GetComponent<engine::Rigidbody>()->IsKinematic()) continue;
                const auto [at, first] = thrown.emplace(i, frame);
                if (first) ++knockOffs;
                const int flying = frame - at->second;
                // From a quarter second on (it has left its stone) to a second and a half.
                if (flying < 15 || flying > 90) continue;
                // Seen from the camera: where it is and how near.
                const Vector3 seen = engine::Camera::Main()->WorldToViewportPoint(monster->GetTransform()->Position());
                if (seen.x < 0.0f || seen.x > 1.0f || seen.y < 0.0f || seen.y > 1.0f || seen.z <= 0.0f) continue;
                if (seen.z < 3.0f) {
                    ++failures;
                    ADD_FAILURE() << "the monster of note " << i << " flies at the camera, " << seen.z << " units in front of it";
                }
                const ScreenBox body = MonsterBody(*monster);
                for (int j = i; j < std::min(count, i + 4); ++j) {
                    const NoteParams& other = *NoteParams::noteList[static_cast<size_t>(j)];
                    if (!other.StonePivotTrans()->GetGameObject()->ActiveInHierarchy()) continue;
                    if (body.Overlaps(j == i ? StoneAndMark(other) : RestingStone(other))) {
                        ++failures;
                        ADD_FAILURE() << "the monster of note " << i << ", " << flying << " frames after its knock-off, flies over "
                                      << (j == i ? "its own stone" : "stone " + std::to_string(j));
                    }
                }
            }
        }
        engine.LoadSceneImmediately("EndingScene");
    }
    EXPECT_GE(knockOffs, 8);
}
