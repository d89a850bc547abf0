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
