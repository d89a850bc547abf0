/*
 * Checks the pause menu: moving through its choices, taking one, and keeping its keys apart from
 * those of the play. The fixture puts a play scene with a music clock in place and replaces the
 * play flow's and latency scene's hooks by ones that write to a shared log, so the tests can
 * compare which were called and in what order. Opening stops time, and leaving the menu for the
 * play starts it again. Several tests turn on the frame in which a key is seen, because menu and
 * play flow can both read the same press.
 */
#include "UIFixture.h"

#include "chart/StageInfo.h"
#include "core/Common.h"
#include "core/InputManager.h"
#include "music/MusicManager.h"
#include "ui/PauseUI.h"

#include "engine/AudioSource.h"

#include "engine/Component.h"

using namespace orbeat;
using engine::KeyCode;

namespace {

// Stands in for the play flow's frame step: Escape opens the pause menu.
class EscapeOpensPause : public engine::Component {
protected:
    void Update() override {
        if (engine::Input::GetKeyDown(KeyCode::Escape)) UIManager::Ins()->PauseButtonClick();
    }
};

class PauseUITest : public UITest {
protected:
    UIManager* ui = nullptr;
    PauseUI* pause = nullptr;
    // The hooks add their names in the order they are called, so comparing the whole list also
    // catches an extra call.
    std::vector<std::string> calls;

    // The scene is loaded before the music object is made, so the clock belongs to it. SetUICanvas
    // runs before the first frame, which would otherwise set the overlay up for the world map.
    PauseUITest() {
        engine.LoadSceneImmediately("PlayScene");
        engine::GameObject* music = engine::GameObject::Create("Music");
        music->AddComponent<engine::AudioSource>();
        music->AddComponent<MusicManager>();
        isPlayFlowPresent = true;
        UIManager::playFlow.saveDefeatInfoIfNecessary = [this] { calls.push_back("save"); };
        UIManager::playFlow.resetToReadyState = [this] { calls.push_back("reset"); };
        // Returns Ending, which differs from the world map that Home leads to in the latency
        // scene, so the tests can tell the two ways apart.
        UIManager::playFlow.getNextSceneWhenHomeButtonClick = [this] {
            calls.push_back("home");
            return SceneType::Ending;
        };
        UIManager::latencyScene.resetToReadyState = [this] { calls.push_back("latency reset"); };
        ui = UIManager::Ins();
        ui->SetUICanvas(SceneType::Play);
        pause = PauseUI::Ins();
        Frames(1);
    }
    // Opens the menu in a frame of its own (a menu closed in this frame does not open again in it).
    void Open() {
        Frames(1);
        ui->PauseButtonClick();
        // A failed ASSERT leaves Open but not the test that called it, so the caller still runs on
        // after the failure is recorded.
        ASSERT_TRUE(pause->IsShown());
        Frames(1);
    }
    std::string Selected() const { return pause->optionsTrans[static_cast<size_t>(pause->SelectedIndex())]->GetGameObject()->Name(); }
};

} // namespace

TEST_F(PauseUITest, TheArrowsAndWASDMoveTheSelectorAroundTheChoices) {
    Open();
    ASSERT_EQ(pause->optionsTrans.size(), 4u);
    EXPECT_EQ(Selected(), "Back");
    struct Step {
        KeyCode key;
        const char* selected;
    };
    // The choices form a ring of Back, Retry, Setting, Home. Up, Left, W and A go one back, the
    // other four go one on. From Back (0) the steps give 3, 0, 1, 2, 3, 0, 3, 2, 1, which crosses
    // the ends both ways.
    for (const Step& step : {Step{KeyCode::UpArrow, "Home"}, Step{KeyCode::DownArrow, "Back"}, Step{KeyCode::RightArrow, "Retry"},
                             Step{KeyCode::D, "Setting"}, Step{KeyCode::S, "Home"}, Step{KeyCode::DownArrow, "Back"},
                             Step{KeyCode::A, "Home"}, Step{KeyCode::W, "Setting"}, Step{KeyCode::LeftArrow, "Retry"}}) {
        Key(step.key);
        EXPECT_EQ(Selected(), step.selected);
    }
    // One sound for opening the menu and one for each of the nine moves.
    EXPECT_EQ(Sounds("Button"), 1 + 9);
    // Every opening starts on the first choice again.
    pause->BackButtonClick();
    Frames(1);
    Open();
    EXPECT_EQ(Selected(), "Back");
}

TEST_F(PauseUITest, ReturnTakesTheSelectedChoice) {
    Open();
    Key(KeyCode::RightArrow);
    Key(KeyCode::Return);
    // The defeat is saved before the reset, and the order in the log is part of the check.
    EXPECT_EQ(calls, (std::vector<std::string>{"save", "reset"}));
    EXPECT_FALSE(pause->IsShown());
    Frames(2);
    EXPECT_EQ(calls.size(), 2u); // taken once, not again by the button itself
}

TEST_F(PauseUITest, OneEscapeOpensAndTheNextOneGoesBack) {
    // Added after the overlay exists; the last test of the file covers the opposite order.
    engine::GameObject::Create("PlayFlow")->AddComponent<EscapeOpensPause>();
    Frames(1);
    Key(KeyCode::Escape);
    EXPECT_TRUE(pause->IsShown());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
    Frames(3);
    EXPECT_TRUE(pause->IsShown());
    Key(KeyCode::Escape);
    EXPECT_FALSE(pause->IsShown());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    Frames(2);
    EXPECT_FALSE(pause->IsShown());
    Key(KeyCode::Escape);
    EXPECT_TRUE(pause->IsShown());
}

TEST_F(PauseUITest, PressesAreSwallowedWhileTheMenuIsOpen) {
    backend.Script().TextAtFrame(NextFrame(), "x");
    Frames(1);
    EXPECT_EQ(InputManager::InputLength(), 1);
    Open();
    // A key and a touch are set for the same frame, so both kinds of press have to be held back.
    backend.Script().TextAtFrame(NextFrame(), "x");
    backend.Script().TouchAtFrame(NextFrame(), engine::TouchPhase::Began, {5.0f, 5.0f});
    Frames(1);
    EXPECT_EQ(InputManager::InputLength(), 0);
    Key(KeyCode::UpArrow);
    EXPECT_EQ(InputManager::InputLength(), 0);
    Key(KeyCode::Escape);
    EXPECT_FALSE(pause->IsShown());
    // The Escape that closed the menu has passed, so this press in a later frame must count as the
    // play's own.
    backend.Script().TextAtFrame(NextFrame(), "x");
    Frames(1);
    EXPECT_EQ(InputManager::InputLength(), 1);
}

TEST_F(PauseUITest, RetryAndHomeByPointerCallThePlayFlow) {
    Open();
    Click(pause->optionsTrans[1]->GetGameObject()); // Retry
    EXPECT_EQ(calls, (std::vector<std::string>{"save", "reset"}));
    EXPECT_FALSE(pause->IsShown());
    EXPECT_EQ(engine::Input::SelectedElement(), nullptr);

    Open();
    Click(pause->optionsTrans[3]->GetGameObject()); // Home
    EXPECT_EQ(calls.back(), "home");
    EXPECT_EQ(engine.ActiveSceneName(), "EndingScene");
    EXPECT_EQ(StageInfo::Ins()->PreviousSceneType(), SceneType::Play);
    // The next scene's set-up closes the menu.
    ui->SetUICanvas(SceneType::Ending);
    EXPECT_FALSE(pause->IsShown());
}

TEST_F(PauseUITest, InTheLatencySceneRetryRestartsTheTestAndHomeGoesToTheWorldMap) {
    engine.LoadSceneImmediately("LatencyScene");
    // The flags are swapped so that the menu's choices go to the latency hooks instead of the play
    // flow's.
    isPlayFlowPresent = false;
    isLatencyPresent = true;
    ui->SetUICanvas(SceneType::Latency);
    Open();
    pause->RetryButtonClick();
    EXPECT_EQ(calls, std::vector<std::string>{"latency reset"});
    Open();
    pause->HomeButtonClick();
    Frames(1);
    EXPECT_EQ(engine.ActiveSceneName(), "WorldMapScene");
    // Still the one entry from Retry: Home asked the play flow neither to save nor for the next
    // scene.
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(PauseUITest, SettingOpensTheSettingsScreenInsteadOfTheMenu) {
    engine::GameObject::Create("PlayFlow")->AddComponent<EscapeOpensPause>();
    const auto isSettingShown = [] { return UIManager::settingScreen.isShown(); };
    Open();
    pause->SettingButtonClick();
    EXPECT_TRUE(isSettingShown());
    EXPECT_FALSE(pause->IsShown());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f); // the music stays paused
    ui->PauseButtonClick(); // the settings screen is open: no menu over it
    EXPECT_FALSE(pause->IsShown());
    Frames(2);
    Key(KeyCode::Escape); // leaves the screen, and is not taken for a new pause
    EXPECT_FALSE(isSettingShown());
    EXPECT_FALSE(pause->IsShown());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(calls.empty()) << "nothing changed: the play goes on";
}

TEST_F(PauseUITest, TheBoxIsScaledOnceTheMenuExists) {
    EXPECT_EQ(pause->pauseBox->LocalScale(), engine::Vector3(1.4f, 1.4f, 1.4f));
}

TEST_F(PauseUITest, AnEscapeThatOpensTheMenuIsNotTakenByTheMenuToo) {
    // The play flow's frame step may run before the menu's in the same frame: make one that is registered
    // before the overlay (a fresh run in which the play scene comes first).
    Relaunch();
    engine.LoadSceneImmediately("PlayScene");
    engine::GameObject::Create("PlayFlow")->AddComponent<EscapeOpensPause>();
    // The relaunch made a new overlay, so both pointers are fetched again before Open uses them.
    ui = UIManager::Ins();
    ui->SetUICanvas(SceneType::Play);
    pause = PauseUI::Ins();
    Open();
    pause->BackButtonClick(); // the menu has run its frame steps once
    Frames(2);
    Key(KeyCode::Escape);
    EXPECT_TRUE(pause->IsShown());
    Frames(1);
    EXPECT_TRUE(pause->IsShown());
}
