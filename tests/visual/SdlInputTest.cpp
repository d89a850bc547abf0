#include "content/demo/DemoScene.h"
#include "content/demo/DemoStatus.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/QualitySettings.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/sdl/SdlBackend.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;

namespace {

class SdlInputTest : public testing::Test {
protected:
    void SetUp() override {
        orbeat::DemoScene::Register();
        SdlBackendOptions options;
        options.hidden = true;
        options.audio.openOutput = false;
        try {
            backend = std::make_unique<SdlBackend>(options);
        } catch (const BackendError& error) {
            GTEST_SKIP() << "no window here: " << error.what();
        }
        QualitySettings::SetTargetFrameRate(0);
    }

    static void Push(SDL_Event event) {
        event.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&event);
    }
    static void PushButton(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        Push(event);
    }
    static void PushKey(SDL_Keycode key, bool repeat = false, Uint32 type = SDL_KEYDOWN) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        event.key.repeat = repeat ? 1 : 0;
        Push(event);
    }
    static void PushKeyUp(SDL_Keycode key) { PushKey(key, false, SDL_KEYUP); }

    std::unique_ptr<SdlBackend> backend;
};

} // namespace

// SDL's window coordinates (origin top left) reach the game as screen pixels (origin bottom left), so a
// click on the showcase's button counts.
TEST_F(SdlInputTest, ClickOnTheButtonArrivesThroughSdlEvents) {
    Engine engine(*backend);
    engine.LoadSceneImmediately(orbeat::DemoScene::Name);
    engine.RunFrame();
    RectTransform::Placement placement;
    ASSERT_TRUE(engine.Find("Button")->GetComponent<RectTransform>()->ScreenPlacement(placement));
    const Vector2 centre = placement.rect.Center();
    const int x = static_cast<int>(centre.x), y = Screen::Height() - static_cast<int>(centre.y);
    PushButton(SDL_MOUSEBUTTONDOWN, x, y);
    engine.RunFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_NEAR(Input::MousePosition().y, centre.y, 1.0f);
    PushButton(SDL_MOUSEBUTTONUP, x, y);
    engine.RunFrame();
    auto* status = engine.FindObjectOfType<orbeat::DemoStatus>();
    EXPECT_EQ(status->Clicks(), 1);
    // A press that ends off the button is no click.
    PushButton(SDL_MOUSEBUTTONDOWN, x, y);
    engine.RunFrame();
    PushButton(SDL_MOUSEBUTTONUP, 5, 5);
    engine.RunFrame();
    EXPECT_EQ(status->Clicks(), 1);
}

TEST_F(SdlInputTest, KeysComeWithTheirTypedTextAndRepeatsAreNotPresses) {
    Engine engine(*backend);
    engine.RunFrame();
    PushKey(SDLK_a);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "a", sizeof text.text.text);
    Push(text);
    PushKey(SDLK_RETURN);
    PushKey(SDLK_BACKSPACE);
    PushKey(SDLK_UP, true);
    engine.RunFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::UpArrow));
    EXPECT_EQ(Input::InputString(), "a\n\b");
    ASSERT_EQ(Input::Frame().keysDown.size(), 3u);
    EXPECT_GE(Input::Frame().keysDown.front().timestamp, 0.0);
    engine.RunFrame();
    EXPECT_FALSE(Input::AnyKeyDown());
    EXPECT_EQ(Input::InputString(), "");
    // Holding space: its first key-down and character count, the repeats and the characters they type do not.
    PushKey(SDLK_SPACE);
    Push(text);
    engine.RunFrame();
    EXPECT_EQ(Input::InputString(), "a");
    for (int i = 0; i < 3; ++i) {
        PushKey(SDLK_SPACE, true);
        Push(text);
        engine.RunFrame();
        EXPECT_FALSE(Input::AnyKeyDown());
        EXPECT_EQ(Input::InputString(), "") << "repeat " << i;
    }
    // A key-down of a key still held is a repeat even when SDL does not mark it so.
    PushKey(SDLK_SPACE);
    Push(text);
    engine.RunFrame();
    EXPECT_FALSE(Input::AnyKeyDown());
    EXPECT_EQ(Input::InputString(), "") << "unmarked repeat";
    PushKeyUp(SDLK_a);
    PushKey(SDLK_a);
    Push(text);
    engine.RunFrame();
    EXPECT_EQ(Input::InputString(), "a") << "a key let go and pressed again types again";
    // Let go and pressed again, or pressed after the window lost the keyboard (whose key-ups never came).
    PushKeyUp(SDLK_SPACE);
    PushKey(SDLK_SPACE);
    engine.RunFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    engine.RunFrame();
    PushKey(SDLK_SPACE);
    engine.RunFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space)) << "after the keyboard was lost";
}

// Touches keep their phases: a finger that goes down and up between two frames is seen beginning, then
// ending in the next frame; a finger held still is stationary.
TEST_F(SdlInputTest, TouchesArriveWithTheirPhases) {
    Engine engine(*backend);
    engine.RunFrame();
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = id;
        event.tfinger.x = x;
        event.tfinger.y = y;
        Push(event);
    };
    finger(SDL_FINGERDOWN, 70, 0.25f, 0.25f);
    finger(SDL_FINGERDOWN, 71, 0.5f, 0.5f);
    finger(SDL_FINGERUP, 71, 0.5f, 0.5f);
    engine.RunFrame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_NEAR(Input::GetTouch(0).position.x, Screen::Width() * 0.25f, 1.0f);
    EXPECT_NEAR(Input::GetTouch(0).position.y, Screen::Height() * 0.75f, 1.0f); // origin at the bottom
    EXPECT_NE(Input::GetTouch(0).fingerId, Input::GetTouch(1).fingerId);
    engine.RunFrame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    finger(SDL_FINGERMOTION, 70, 0.3f, 0.25f);
    engine.RunFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    finger(SDL_FINGERUP, 70, 0.3f, 0.25f);
    engine.RunFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    engine.RunFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
}
