/*
 * Checks the life of a persistent service, with StageInfo as the example. The first instance stays
 * the only one: Ins() creates it on demand, InsOnDestroy() only looks, and a scene load leaves it
 * and its values in place. It can also be requested while another template is still being built.
 */
#include "CoreFixture.h"

#include "chart/StageInfo.h"

#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"

using namespace orbeat;

class PersistentServiceTest : public CoreTest {};

TEST_F(PersistentServiceTest, SecondInstanceDestroysItselfAndTheFirstStays) {
    StageInfo* first = StageInfo::Ins();
    first->trackNumber = 7;
    // Ins() would hand back the first service, so a duplicate has to come straight from the
    // template. The Ref tests false once its object is destroyed, which is checked after a frame
    // has run.
    engine::Ref<engine::GameObject> second(engine::Resources::Instantiate("Managers/StageInfo"));
    EXPECT_EQ(StageInfo::Ins(), first);
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(StageInfo::Ins()->trackNumber, 7);
}

TEST_F(PersistentServiceTest, InsCreatesOnceAndInsOnDestroyNeverCreates) {
    EXPECT_EQ(StageInfo::InsOnDestroy(), nullptr);
    EXPECT_FALSE(StageInfo::IsInitialized());
    StageInfo::InstantiateIfNecessary();
    StageInfo* created = StageInfo::InsOnDestroy();
    ASSERT_NE(created, nullptr);
    StageInfo::InstantiateIfNecessary();
    EXPECT_EQ(StageInfo::Ins(), created);
    EXPECT_EQ(engine.FindObjectsOfType<StageInfo>().size(), 1u);
}

TEST_F(PersistentServiceTest, ServiceSurvivesSceneLoads) {
    engine::SceneManager::Register("ServiceTestScene", [] {});
    StageInfo* service = StageInfo::Ins();
    // The value shows that the same service came through the load with its state.
    service->songSpeed = 15;
    engine::SceneManager::LoadScene("ServiceTestScene");
    Frames(1);
    EXPECT_EQ(StageInfo::Ins(), service);
    EXPECT_EQ(StageInfo::Ins()->songSpeed, 15);
}

TEST_F(PersistentServiceTest, ServiceMadeInsideABuilderIsReadyAtOnce) {
    engine::Resources::RegisterTemplate("Test/NeedsStageInfo", [] {
        engine::GameObject* object = engine::GameObject::Create("user");
        EXPECT_NE(StageInfo::Ins(), nullptr);
        EXPECT_FLOAT_EQ(StageInfo::Ins()->MaxItemRate(), 1.0f - 0.12f); // its creation step has run
        return object;
    });
    engine::Resources::Instantiate("Test/NeedsStageInfo");
    EXPECT_EQ(engine.FindObjectsOfType<StageInfo>().size(), 1u);
}
