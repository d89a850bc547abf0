/*
 * Checks the mapping between scene types and names, the index check, a scene change and the damped
 * rotation. The first two call static functions and need no engine. The other two build on
 * CoreTest and advance frames, since a scene change is checked one frame after the request and the
 * damping depends on frame time.
 */
#include "CoreFixture.h"

#include "chart/StageInfo.h"
#include "core/Common.h"

#include "engine/SceneManager.h"
#include "engine/Time.h"

#include <array>
#include <vector>

using namespace orbeat;

TEST(CommonTest, SceneNamesMapBothWays) {
    struct Case {
        SceneType type;
        const char* name;
    };
    const Case cases[] = {{SceneType::Play, "PlayScene"},
                          {SceneType::Latency, "LatencyScene"},
                          {SceneType::Ending, "EndingScene"},
                          {SceneType::WorldMap, "WorldMapScene"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Common::GetSceneName(c.type), c.name);
        EXPECT_EQ(Common::GetSceneType(c.name), c.type);
    }
    // None and the undefined value 99 both fall back to the world map, so a name turned back into
    // a type need not give the type it came from.
    EXPECT_EQ(Common::GetSceneName(SceneType::None), "WorldMapScene");
    EXPECT_EQ(Common::GetSceneName(static_cast<SceneType>(99)), "WorldMapScene");
    // Names are matched with their exact case.
    EXPECT_EQ(Common::GetSceneType("playscene"), SceneType::WorldMap);
    EXPECT_EQ(Common::GetSceneType(""), SceneType::WorldMap);
}

TEST(CommonTest, ArrayIndexCheckRejectsBothEnds) {
    const std::vector<int> v{1, 2, 3};
    const std::array<int, 0> empty{};
    EXPECT_FALSE(Common::ArrayIndexValidCheck(-1, v));
    EXPECT_TRUE(Common::ArrayIndexValidCheck(0, v));
    EXPECT_TRUE(Common::ArrayIndexValidCheck(2, v));
    EXPECT_FALSE(Common::ArrayIndexValidCheck(3, v));
    EXPECT_FALSE(Common::ArrayIndexValidCheck(0, empty));
}

class CommonSceneTest : public CoreTest {};

TEST_F(CommonSceneTest, LoadSceneRecordsPreviousAndTargetTypes) {
    engine::SceneManager::Register("WorldMapScene", [] {});
    engine::SceneManager::Register("EndingScene", [] {});
    // Gives the change a known starting scene, from which the previous type is expected.
    engine.LoadSceneImmediately("WorldMapScene");
    Common::LoadScene(SceneType::Ending);
    EXPECT_EQ(StageInfo::Ins()->PreviousSceneType(), SceneType::WorldMap);
    EXPECT_EQ(StageInfo::Ins()->TargetSceneType(), SceneType::Ending);
    Frames(1);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "EndingScene");
    EXPECT_TRUE(StageInfo::IsInitialized()); // the service survived the load
}

TEST_F(CommonSceneTest, QuaternionSmoothDampStandsStillWithoutTimeAndNeverOvershoots) {
    const engine::Quaternion current = engine::Quaternion::AngleAxis(10.0f, engine::Vector3::Up());
    const engine::Quaternion target = engine::Quaternion::AngleAxis(80.0f, engine::Vector3::Up());
    // Before the first frame the scaled frame time is 0.
    const engine::Quaternion still = Common::QuaternionSmoothDamp(current, target);
    EXPECT_FLOAT_EQ(still.x, current.x);
    EXPECT_FLOAT_EQ(still.y, current.y);
    EXPECT_FLOAT_EQ(still.w, current.w);
    Frames(1);
    engine::Quaternion q = current;
    // Both rotations turn about the up axis, so y is the sine of half the angle and w its cosine.
    // Going from 10 to 80 degrees, y rises from 0.087 to 0.643 and w falls from 0.996 to 0.766;
    // passing either target value would be an overshoot.
    for (int i = 0; i < 100; ++i) {
        const engine::Quaternion next = Common::QuaternionSmoothDamp(q, target, 0.05f);
        EXPECT_GE(next.y, q.y);
        EXPECT_LE(next.y, target.y);
        EXPECT_GE(next.w, target.w);
        q = next;
    }
    EXPECT_NEAR(q.y, target.y, 1e-4f);
}
