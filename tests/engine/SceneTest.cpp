/*
 * Checks scene loading: a requested load waits for the end of the frame, then replaces the old
 * scene's objects except those marked to be kept. Tracked components write their object's name to
 * a shared list when destroyed, which shows exactly what a load removed.
 */
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ResourceError.h"
#include "engine/SceneManager.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Outlives the single test, so SetUp clears it.
std::vector<std::string> destroyed;

class Tracked : public Component {
protected:
    void OnDestroy() override { destroyed.push_back(GetGameObject()->Name()); }
};

class SceneTest : public EngineTest {
protected:
    void SetUp() override {
        destroyed.clear();
        SceneManager::Register("TestSceneA", [] {
            GameObject::Create("a1")->AddComponent<Tracked>();
            GameObject* kept = GameObject::Create("kept");
            kept->AddComponent<Tracked>();
            GameObject::Create("keptChild", kept)->AddComponent<Tracked>();
            // Only the root is marked, yet its child must survive the load with it.
            DontDestroyOnLoad(kept);
        });
        SceneManager::Register("TestSceneB", [] { GameObject::Create("b1")->AddComponent<Tracked>(); });
    }
};

} // namespace

TEST_F(SceneTest, LoadReplacesEverythingButTheKeptObjectsAtTheEndOfTheFrame) {
    engine.LoadSceneImmediately("TestSceneA");
    EXPECT_EQ(SceneManager::ActiveSceneName(), "TestSceneA");
    // A Ref turns false once its object is destroyed, so it can be tested after the load where a
    // raw pointer could not.
    Ref<GameObject> a1(engine.Find("a1"));
    Ref<GameObject> kept(engine.Find("kept"));
    SceneManager::LoadScene("TestSceneB");
    EXPECT_TRUE(a1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "TestSceneA");
    Frames(1);
    EXPECT_FALSE(a1);
    EXPECT_TRUE(kept);
    EXPECT_NE(engine.Find("keptChild"), nullptr);
    EXPECT_NE(engine.Find("b1"), nullptr);
    EXPECT_EQ(destroyed, (std::vector<std::string>{"a1"}));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "TestSceneB");
}

TEST_F(SceneTest, UnknownSceneIsATypedErrorAndChangesNothing) {
    engine.LoadSceneImmediately("TestSceneB");
    // The error comes from the call itself, so no load is left pending for the next frame.
    EXPECT_THROW(SceneManager::LoadScene("NoSuchScene"), SceneNotFound);
    Frames(1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "TestSceneB");
    EXPECT_NE(engine.Find("b1"), nullptr);
}
