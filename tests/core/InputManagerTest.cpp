#include "CoreFixture.h"

#include "core/InputManager.h"

#include "engine/GameObject.h"
#include "engine/Input.h"

#include <vector>

using namespace orbeat;
using engine::KeyCode;
using engine::TouchPhase;

namespace {

// Keeps InputLength of every frame.
class Counter : public engine::Component {
public:
    std::vector<int> counts;

protected:
    void Update() override { counts.push_back(InputManager::InputLength()); }
};

class InputManagerTest : public CoreTest {
protected:
    Counter* counter = engine::GameObject::Create("counter")->AddComponent<Counter>();
    int CountInFrame(int frame) const { return counter->counts.at(static_cast<size_t>(frame - 1)); }
};

} // namespace

TEST_F(InputManagerTest, CountsTypedCharactersArrowsAndBeganTouches) {
    auto& script = backend.Script();
    script.KeyAtFrame(2, KeyCode::A);                // a letter types one character
    script.KeyAtFrame(2, KeyCode::UpArrow);          // and an arrow adds one: 2
    script.KeyAtFrame(3, KeyCode::Escape);           // types nothing, not an arrow: 0
    script.TextAtFrame(4, "가나");                   // two Hangul characters: 2
    script.TouchAtFrame(5, TouchPhase::Began, {10, 10});
    script.TouchAtFrame(5, TouchPhase::Moved, {10, 10}, 1); // only beginnings count: 1
    script.PointerAtFrame(6, true, {5, 5});          // mouse buttons never count: 0
    script.KeyAtFrame(7, KeyCode::Space);
    script.KeyAtFrame(7, KeyCode::LeftArrow);
    script.KeyAtFrame(7, KeyCode::RightArrow);       // 3
    Frames(8);
    const int expected[] = {0, 2, 0, 2, 1, 0, 3, 0};
    for (int frame = 1; frame <= 8; ++frame) EXPECT_EQ(CountInFrame(frame), expected[frame - 1]) << "frame " << frame;
}

TEST_F(InputManagerTest, SelectedElementSwallowsKeysAndTouches) {
    engine::Input::SetSelectedElement(engine::GameObject::Create("button"));
    backend.Script().KeyAtFrame(1, KeyCode::Space);
    backend.Script().KeyAtFrame(1, KeyCode::DownArrow);
    backend.Script().TouchAtFrame(1, TouchPhase::Began, {1, 1});
    Frames(1);
    EXPECT_EQ(CountInFrame(1), 0);
}

TEST_F(InputManagerTest, OpenBlockingPanelGivesZero) {
    bool open = true;
    const int token = InputManager::AddBlockingPanel([&open] { return open; });
    backend.Script().KeyAtFrame(1, KeyCode::Space);
    backend.Script().KeyAtFrame(2, KeyCode::Space);
    Frames(1);
    open = false;
    Frames(1);
    InputManager::RemoveBlockingPanel(token);
    EXPECT_EQ(CountInFrame(1), 0);
    EXPECT_EQ(CountInFrame(2), 1);
}

// Each press carries its own moment: the ages are the real seconds from each press to the frame's moment,
// in the order the presses were made, whatever kind they are; scripted scene times fall between frames.
TEST_F(InputManagerTest, PressAgesAreTheSecondsFromEachPressToTheFramesMomentInTheOrderMade) {
    std::vector<std::vector<double>> ages;
    struct Ages : engine::Component {
        std::vector<std::vector<double>>* out = nullptr;
        void Update() override { out->push_back(InputManager::PressAges()); }
    };
    engine::GameObject::Create("ages")->AddComponent<Ages>()->out = &ages;
    backend.SetFrameTime(0.25f);
    auto& script = backend.Script();
    // Scene time counts from the end of the first frame (0.25 s of real time).
    script.KeyAtSceneTime(0.6, KeyCode::UpArrow);            // at 0.85: frame 4 (1.0), age 0.15
    script.KeyAtSceneTime(0.55, KeyCode::Space);             // at 0.80: age 0.20, made first
    script.KeyAtFrame(4, KeyCode::B);                        // at the frame's moment: age 0
    script.KeyAtSceneTime(1.0, KeyCode::Escape);             // types nothing, no press
    Frames(5);
    ASSERT_EQ(ages.size(), 5u);
    ASSERT_EQ(ages[3].size(), 3u);
    EXPECT_NEAR(ages[3][0], 0.20, 1e-9);
    EXPECT_NEAR(ages[3][1], 0.15, 1e-9);
    EXPECT_NEAR(ages[3][2], 0.0, 1e-9);
    EXPECT_TRUE(ages[4].empty());
}

// A key held down is one press however long it is held and however often it repeats; let go, it presses
// again; another key meanwhile is a press of its own.
TEST_F(InputManagerTest, AHeldKeyIsOnePress) {
    backend.Script().KeyHoldAtSceneTime(0.1, 2.0, KeyCode::Space);
    backend.Script().KeyAtSceneTime(1.0, KeyCode::Space); // a repeat while held: nothing
    backend.Script().KeyAtSceneTime(1.2, KeyCode::A);
    backend.Script().KeyAtSceneTime(2.5, KeyCode::Space);
    Frames(200);
    int total = 0;
    for (int count : counter->counts) total += count;
    EXPECT_EQ(total, 3);
}
