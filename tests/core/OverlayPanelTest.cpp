/*
 * Checks how a panel inside an overlay canvas is reached through Ins(): the first request builds
 * the canvas from its template and hands back the panel, active although the template left it
 * inactive. Later requests return the same panel. The test registers a small template of its own,
 * and a static counter in Awake shows that only one panel was ever made.
 */
#include "CoreFixture.h"

#include "core/OverlayPanel.h"
#include "core/PersistentService.h"

#include "engine/Resources.h"

using namespace orbeat;

namespace {

// A stand-in overlay canvas with one inactive panel in it.
class TestCanvas : public PersistentService<TestCanvas> {
public:
    static void CreateInstance() { CreateFromTemplate("Test/OverlayCanvas"); }
    static void InstantiateIfNecessary() {
        if (!ins) CreateInstance();
    }
};

class TestPanel : public OverlayPanel<TestPanel, TestCanvas> {
public:
    static inline int creations = 0;

protected:
    void Awake() override {
        ++creations;
        Register();
    }
    void OnDestroy() override { Unregister(); }
};

class OverlayPanelTest : public CoreTest {
protected:
    void SetUp() override {
        // The counter is static and would carry over from one test to the next, so it starts from
        // zero here.
        TestPanel::creations = 0;
        engine::Resources::RegisterTemplate("Test/OverlayCanvas", [] {
            engine::GameObject* canvas = engine::GameObject::Create("Canvas");
            canvas->AddComponent<TestCanvas>();
            engine::GameObject* box = engine::GameObject::Create("Box", canvas);
            engine::GameObject* panel = engine::GameObject::Create("Panel", box);
            panel->AddComponent<TestPanel>();
            panel->SetActive(false);
            return canvas;
        });
    }
};

} // namespace

TEST_F(OverlayPanelTest, InsCreatesTheCanvasAndActivatesThePanelOnce) {
    // No canvas exists before the first request; InsOnDestroy() only looks and creates none.
    EXPECT_FALSE(TestCanvas::InsOnDestroy());
    TestPanel* panel = TestPanel::Ins();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->GetGameObject()->ActiveInHierarchy());
    EXPECT_NE(TestCanvas::InsOnDestroy(), nullptr);
    EXPECT_EQ(TestPanel::Ins(), panel);
    panel->GetGameObject()->SetActive(false); // a hidden panel stays the instance
    EXPECT_EQ(TestPanel::Ins(), panel);
    EXPECT_EQ(TestPanel::creations, 1);
}
