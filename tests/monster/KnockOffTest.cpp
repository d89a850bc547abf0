#include "MonsterFixture.h"

#include "content/MonsterTemplates.h"
#include "core/StaticVariables.h"

#include "engine/Mathf.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <cmath>

using namespace monstertest;
using engine::Quaternion;
using engine::Vector3;
using orbeat::StandOrHang;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct ThrowCase {
    const char* name;
    StandOrHang stage;
    Vector3 parentEuler; // turn of the stone the monster stands on
    float monsterTurn;   // the layout's turn of the monster itself (left and right notes)
};

class ThrowTest : public MonsterTest, public testing::WithParamInterface<ThrowCase> {};

} // namespace

// The throw: one float draw in [−30°, 30°] per knock-off and nothing else; the velocity is the flying speed
// along the monster's own backwards axis turned by the drawn angle, plus its own up axis on standing stages
// only; the die trigger fires and the body lets physics move it.
TEST_P(ThrowTest, ThrowFollowsTheDrawnSpreadAndTheMonstersOwnAxes) {
    const ThrowCase& row = GetParam();
    info->standOrHang = row.stage;
    engine::GameObject* stone = engine::GameObject::Create("Stone");
    stone->GetTransform()->SetLocalEulerAngles(row.parentEuler);
    std::vector<engine::GameObject*> monsters;
    for (int i = 0; i < 24; ++i) {
        monsters.push_back(MakeMonster(orbeat::MonsterTemplates::kinds[i % 7], stone));
        monsters.back()->GetTransform()->Rotate(Vector3::Up(), row.monsterTurn);
    }
    engine.RunFrame();
    EXPECT_FLOAT_EQ(manager->velocityUp, row.stage == StandOrHang::Stand ? 1.0f : 0.0f);
    EXPECT_FLOAT_EQ(manager->gravity, row.stage == StandOrHang::Stand ? -600.0f : 600.0f);

    bool left = false, right = false;
    for (engine::GameObject* monster : monsters) {
        std::vector<engine::RandomDraw> draws;
        engine::Random::SetDrawObserver([&draws](const engine::RandomDraw& d) { draws.push_back(d); });
        ASSERT_TRUE(Body(monster)->IsKinematic());
        manager->MonsterDieAction(monster);
        engine::Random::SetDrawObserver({});

        ASSERT_EQ(draws.size(), 1u);
        EXPECT_FALSE(draws[0].isInteger);
        EXPECT_EQ(draws[0].min, -30.0);
        EXPECT_EQ(draws[0].max, 30.0);
        const float theta = static_cast<float>(draws[0].result);
        ASSERT_GE(theta, -30.0f);
        ASSERT_LE(theta, 30.0f);
        left |= theta < -5.0f;
        right |= theta > 5.0f;

        const Quaternion rotation = monster->GetTransform()->Rotation();
        const float rad = theta * engine::Mathf::Deg2Rad;
        const Vector3 side = rotation * Vector3(std::sin(rad), 0.0f, -std::cos(rad));
        const Vector3 up = rotation * Vector3::Up();
        const float upShare = row.stage == StandOrHang::Stand ? 1.0f : 0.0f;
        ExpectNear(Body(monster)->Velocity(), (side + up * upShare) * 5.0f);
        // Seen in the monster's own frame: straight back turned by exactly the drawn angle.
        const Vector3 local = Quaternion::Inverse(rotation) * Body(monster)->Velocity();
        EXPECT_NEAR(std::atan2(local.x, -local.z) * engine::Mathf::Rad2Deg, theta, 1e-3f);
        EXPECT_NEAR(local.y, 5.0f * upShare, 1e-4f);
        EXPECT_FALSE(Body(monster)->IsKinematic());
        EXPECT_EQ(Anim(monster)->TriggerCount(orbeat::StaticVariables::dieTrigger), 1);
        EXPECT_EQ(Motion(monster)->CurrentState(), "Die");
    }
    EXPECT_TRUE(left && right) << "the spread goes to both sides";
    EXPECT_EQ(manager->RunningRoutineCount(), monsters.size());
}

INSTANTIATE_TEST_SUITE_P(Stages, ThrowTest,
                         testing::Values(ThrowCase{"StandingUpright", StandOrHang::Stand, {0, 0, 0}, 0.0f},
                                         ThrowCase{"StandingOnATurnedTiltedStone", StandOrHang::Stand, {35, 20, 0}, 90.0f},
                                         ThrowCase{"HangingUpright", StandOrHang::Hang, {0, 0, 0}, -90.0f},
                                         ThrowCase{"HangingUnderThePlanet", StandOrHang::Hang, {180, 0, 0}, 0.0f}),
                         [](const testing::TestParamInfo<ThrowCase>& info) { return info.param.name; });

namespace {

struct FallCase {
    const char* name;
    StandOrHang stage;
    float timeScale; // the song's pitch
};

class FallTest : public MonsterTest, public testing::WithParamInterface<FallCase> {};

} // namespace

// The fall: the pull works along the monster's own up axis (never the world's gravity), points down on
// standing stages and up on hanging ones, lasts five seconds of scaled time, and then the monster is hidden
// with its body kinematic again.
TEST_P(FallTest, MonsterFallsAlongItsOwnUpAxisForFiveScaledSecondsThenHides) {
    const FallCase& row = GetParam();
    info->standOrHang = row.stage;
    engine::GameObject* stone = engine::GameObject::Create("Stone");
    stone->GetTransform()->SetLocalEulerAngles({0.0f, 0.0f, 40.0f}); // tilted sideways on the planet
    engine::GameObject* monster = MakeMonster("Eighth", stone);
    engine.RunFrame();
    engine::Time::SetTimeScale(row.timeScale);

    const Vector3 up = monster->GetTransform()->Up();
    const Vector3 start = monster->GetTransform()->Position();
    manager->MonsterDieAction(monster);
    const Vector3 thrown = Body(monster)->Velocity();
    const float pull = row.stage == StandOrHang::Stand ? -600.0f : 600.0f;

    // One scaled second later: the velocity changed only along up, by the pull × the fixed step per second.
    Seconds(1.0f / row.timeScale);
    const Vector3 change = Body(monster)->Velocity() - thrown;
    const float alongUp = Vector3::Dot(change, up);
    EXPECT_NEAR(alongUp, pull * engine::Time::FixedDeltaTime(), std::abs(pull) * 0.02f * 0.1f);
    EXPECT_NEAR((change - up * alongUp).Magnitude(), 0.0f, 1e-3f);
    EXPECT_GT((monster->GetTransform()->Position() - start).Magnitude(), 1.0f);

    Seconds(3.8f / row.timeScale);
    EXPECT_TRUE(monster->ActiveSelf()) << "still falling before five seconds";
    EXPECT_FALSE(Body(monster)->IsKinematic());
    Seconds(0.3f / row.timeScale);
    EXPECT_FALSE(monster->ActiveSelf());
    EXPECT_TRUE(Body(monster)->IsKinematic());
    EXPECT_EQ(manager->RunningRoutineCount(), 0u);
    engine::Time::SetTimeScale(1.0f);
}

INSTANTIATE_TEST_SUITE_P(Stages, FallTest,
                         testing::Values(FallCase{"Standing", StandOrHang::Stand, 1.0f},
                                         FallCase{"Hanging", StandOrHang::Hang, 1.0f},
                                         FallCase{"StandingAtDoubleSpeed", StandOrHang::Stand, 2.0f}),
                         [](const testing::TestParamInfo<FallCase>& info) { return info.param.name; });
