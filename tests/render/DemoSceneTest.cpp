#include "support/EngineFixture.h"

#include "content/demo/DemoScene.h"
#include "content/demo/DemoStatus.h"
#include "engine/GameObject.h"
#include "engine/MeshFilter.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/TextLabel.h"

using namespace engine;

// The showcase runs headless too: its meshes, texts, button and song are plain data there.
TEST_F(EngineTest, DemoSceneRunsHeadlessWithItsButtonSongAndSwappedMesh) {
    Screen::SetSizeFromBackend(1280, 720);
    orbeat::DemoScene::Register();
    engine.LoadSceneImmediately(orbeat::DemoScene::Name);
    GameObject* button = engine.Find("Button");
    ASSERT_NE(button, nullptr);
    RectTransform::Placement placement;
    ASSERT_TRUE(button->GetComponent<RectTransform>()->ScreenPlacement(placement));
    backend.Script().PointerAtFrame(5, true, placement.rect.Center());
    backend.Script().PointerAtFrame(6, false, placement.rect.Center());
    const auto firstMesh = engine.Find("Swapped mesh")->GetComponent<MeshFilter>()->SharedMesh();
    Frames(60);
    auto* status = engine.FindObjectOfType<orbeat::DemoStatus>();
    EXPECT_EQ(status->Clicks(), 1);
    EXPECT_EQ(engine.Find("Clicks")->GetComponent<TextLabel>()->Text(), "클릭 1번 · 1 clicks");
    // One second of play at pitch 1.5.
    EXPECT_NE(engine.Find("Song position")->GetComponent<TextLabel>()->Text().find("(x1.5)"), std::string::npos);
    EXPECT_NEAR(engine.Find("Music")->GetComponent<AudioSource>()->Time(), 1.5f, 0.05f);
    // Swapped every half second: after one second it has moved on twice.
    EXPECT_NE(engine.Find("Swapped mesh")->GetComponent<MeshFilter>()->SharedMesh(), firstMesh);
}
