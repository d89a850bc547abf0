/*
 * Drives the overlay through its public calls, scripted input and counted frames, then reads back
 * what its objects show. The tests cover the overlay's single instance across scene loads, its
 * set-up for a scene, fades, the hint, the miss flash, the result panels and pausing. SetUICanvas
 * brings the overlay into a scene's starting state, and ResetToPlayReadyState brings it back to
 * the start of a play. Much behaviour arrives in a later frame, so the number passed to Frames is
 * part of what is tested. Presence flags and settings hooks stand in for the scenes around the
 * overlay.
 */
#include "UIFixture.h"

#include "chart/StageInfo.h"
#include "core/Common.h"
#include "core/InputManager.h"
#include "music/MusicManager.h"
#include "persistence/TextChanger.h"
#include "ui/DefeatUI.h"
#include "ui/PauseUI.h"
#include "ui/PlayInfoBox.h"
#include "ui/SuccessUI.h"
#include "ui/UIParticleSystem.h"

#include "engine/Button.h"
#include "engine/ClipPlayer.h"
#include "engine/Image.h"
#include "engine/Screen.h"
#include "engine/TextLabel.h"
#include "engine/Transform.h"

#include <functional>
#include <vector>

using namespace orbeat;

namespace {

class OverlayTest : public UITest {
protected:
    // Makes the overlay before the test body starts, but without running its first frame. After
    // Relaunch a test has to ask for the overlay again instead of using this pointer.
    UIManager* ui = UIManager::Ins();

    // The fade is the alpha of the panel's image: 0 lets the scene through, 1 covers it.
    float FadeAlpha() const { return ui->fadePanel->GetComponent<engine::Image>()->GetColor().a; }
    bool IsPauseMenuShown() const { return PauseUI::Ins()->IsShown(); }
    // A music clock in the current scene, so that pausing has something to pause.
    void AddMusicClock() {
        // Call it after loading the scene that is to hold the clock. The audio source is added
        // first, so it is already there when MusicManager joins the object.
        engine::GameObject* music = engine::GameObject::Create("Music");
        music->AddComponent<engine::AudioSource>();
        music->AddComponent<MusicManager>();
    }
    std::string HintText() const { return ui->additionalText->GetComponent<engine::TextLabel>()->Text(); }
};

} // namespace

TEST_F(OverlayTest, OneOverlayIsMadeAndItSurvivesSceneLoads) {
    EXPECT_EQ(UIManager::Ins(), ui);
    engine::Resources::Instantiate(UIManager::templatePath); // a second canvas destroys itself at once
    Frames(1);
    EXPECT_EQ(engine.FindObjectsOfType<UIManager>(true).size(), 1u);
    // ...and its panels leave the first canvas's panels in place.
    ui->SetUICanvas(SceneType::Play);
    // The second canvas brought panels of its own, so each panel's Ins() is checked to lead up to
    // the first overlay, not to the destroyed one.
    for (engine::Component* panel : std::vector<engine::Component*>{SuccessUI::Ins(), DefeatUI::Ins(), PauseUI::Ins(),
                                                                     PlayInfoBox::Ins(), UIParticleSystem::Ins()}) {
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->GetGameObject()->GetComponentInParent<UIManager>(), ui);
    }
    // The counts must stay at one through the loads: zero would mean the overlay went with the old
    // scene, two that the new scene brought another.
    for (SceneType scene : {SceneType::Play, SceneType::WorldMap, SceneType::Latency}) {
        Common::LoadScene(scene);
        Frames(2);
        EXPECT_EQ(engine.ActiveSceneName(), Common::GetSceneName(scene));
        EXPECT_EQ(UIManager::Ins(), ui);
        EXPECT_EQ(engine.FindObjectsOfType<UIManager>(true).size(), 1u);
        EXPECT_EQ(engine.FindObjectsOfType<SuccessUI>(true).size(), 1u);
        EXPECT_EQ(engine.FindObjectsOfType<PauseUI>(true).size(), 1u);
    }
}

TEST_F(OverlayTest, TheTemplateWiresEveryReferenceThePanelsRead) {
    // The references are joined into one condition per object, so a failure says which object is
    // incomplete but not which reference is empty.
    EXPECT_TRUE(ui->fadePanel && ui->additionalText && ui->additionalTextArea && ui->pauseButton && ui->missAnimation);
    SuccessUI* success = SuccessUI::Ins();
    EXPECT_TRUE(success->successUIPanel && success->topRect && success->bottomRect && success->perfectCountText &&
                success->lateCountText && success->earlyCountText && success->tooLateCountText && success->tooEarlyCountText &&
                success->goHomeTextObj && success->penaltyTextObj && success->greenStarSp && success->yellowStarSp &&
                success->grayStarSp);
    EXPECT_EQ(success->starImages.size(), 5u);
    EXPECT_EQ(success->detectionRects.size(), 5u);
    // Goes through addresses so that the references themselves are not copied into the list.
    for (const auto* label : {&success->perfectCountText, &success->lateCountText, &success->earlyCountText,
                              &success->tooLateCountText, &success->tooEarlyCountText})
        EXPECT_NE((*label)->GetComponent<engine::ClipPlayer>(), nullptr);
    for (const auto& star : success->starImages) EXPECT_NE(star->GetComponent<engine::ClipPlayer>(), nullptr);
    DefeatUI* defeat = DefeatUI::Ins();
    EXPECT_TRUE(defeat->defeatUIPanel && defeat->topRect && defeat->bottomRect && defeat->tooLateDefeatText &&
                defeat->tooEarlyDefeatText && defeat->tooLateCountText && defeat->tooEarlyCountText && defeat->heartRateLine &&
                defeat->heartRateObj && defeat->retryTextObj);
    EXPECT_EQ(defeat->heartRateObj->Key(), "PL_HeartRate");
    PlayInfoBox* box = PlayInfoBox::Ins();
    EXPECT_TRUE(box->stageOrTutorialText && box->stageNumberText && box->songNameText && box->currentNoteText &&
                box->totalNoteText && box->noteProgressBarRect && box->noteProgressBarOuterRect && box->noteCountUpAnim &&
                box->speedText && box->monsterFreqText && box->modeText && box->modeImage && box->normalModeSp &&
                box->threeStarModeSp && box->fourStarModeSp && box->perfectModeSp);
    PauseUI* pause = PauseUI::Ins();
    EXPECT_TRUE(pause->selector && pause->pauseBox);
    // The later pause tests index this list: 0 is Back, 1 Retry, 2 Setting and 3 Home. The size is
    // asserted because a different count would break them.
    ASSERT_EQ(pause->optionsTrans.size(), 4u);
    for (const auto& option : pause->optionsTrans) EXPECT_NE(option->GetComponent<engine::Button>(), nullptr);
    EXPECT_GT(UIParticleSystem::Ins()->ParticleCount(), 0);
}

TEST_F(OverlayTest, EachSceneGetsItsOwnSetUp) {
    struct Case {
        SceneType scene;
        bool pauseButton;
        bool infoBoxAndMissFlash;
    };
    // Play comes first and turns everything on, so the scenes after it also show that their set-up
    // switches off what an earlier one left active.
    for (const Case& c : {Case{SceneType::Play, true, true}, Case{SceneType::Latency, true, false},
                          Case{SceneType::Ending, false, false}, Case{SceneType::WorldMap, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.scene));
        // Shown anew for each scene; otherwise the check that the hint is off would pass without
        // the set-up doing anything.
        ui->SetAdditionalText("PL_GoHome", false, true);
        ui->SetUICanvas(c.scene);
        EXPECT_EQ(ui->pauseButton->ActiveSelf(), c.pauseButton);
        EXPECT_EQ(PlayInfoBox::Ins()->GetGameObject()->ActiveSelf(), c.infoBoxAndMissFlash);
        EXPECT_EQ(ui->missAnimation->GetGameObject()->ActiveSelf(), c.infoBoxAndMissFlash);
        EXPECT_FALSE(ui->fadePanel->ActiveSelf());
        EXPECT_FALSE(ui->additionalText->GetGameObject()->ActiveSelf());
        EXPECT_FALSE(IsPauseMenuShown());
        EXPECT_FALSE(SuccessUI::Ins()->IsActive());
        EXPECT_FALSE(DefeatUI::Ins()->IsActive());
    }
}

TEST_F(OverlayTest, TheFirstFrameSetsUpTheWorldMapUnlessASceneDidAlready) {
    Frames(1);
    EXPECT_FALSE(ui->pauseButton->ActiveSelf());
    // Without a set-up call from the test, the first frame is what has to apply the button's size.
    EXPECT_EQ(ui->pauseButton->GetComponent<engine::RectTransform>()->SizeDelta().x, UIManager::pauseButtonSize);
    // A play started straight into the play scene makes the overlay in its own first frame.
    Relaunch();
    engine.LoadSceneImmediately("PlayScene");
    // The relaunch leaves the fixture's pointer behind, so the rest of the test works on the
    // overlay of the new run.
    UIManager* fresh = UIManager::Ins();
    fresh->SetUICanvas(SceneType::Play);
    // Works as a marker. A set-up repeated by the first frame would hide the play's objects and
    // could drop this listener, so a count of 1 shows that the scene's own set-up was kept.
    SuccessUI::Ins()->OnFinishedEvent.Add([] {});
    Frames(2);
    EXPECT_TRUE(fresh->pauseButton->ActiveSelf());
    EXPECT_TRUE(PlayInfoBox::Ins()->GetGameObject()->ActiveSelf());
    EXPECT_EQ(SuccessUI::Ins()->OnFinishedEvent.Count(), 1u);
}

TEST_F(OverlayTest, AFadeLastsHalfASecondAndLoadsTheSceneOnTheFrameAfter) {
    // At 0.1 s a frame, a fade of 0.5 s moves by 0.2 a step: 0.2 in the call itself, then 0.4,
    // 0.6, 0.8 and 1.0 in the four frames of the loop. The scene changes in the fifth frame, so
    // one frame is fully black in the old scene.
    backend.SetFrameTime(0.1f);
    Frames(1); // past the overlay's own first-frame set-up, which would stop the fade
    ui->SmoothMoveToScene(SceneType::Play);
    EXPECT_EQ(Sounds("Enter"), 1);
    EXPECT_TRUE(ui->fadePanel->ActiveSelf());
    EXPECT_NEAR(FadeAlpha(), 0.2f, 1e-5f); // the first step runs at once, on this frame's time
    std::vector<float> alphas;
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        alphas.push_back(FadeAlpha());
        EXPECT_EQ(engine.ActiveSceneName(), "WorldMapScene");
    }
    EXPECT_NEAR(alphas[0], 0.4f, 1e-5f);
    EXPECT_NEAR(alphas[2], 0.8f, 1e-5f);
    EXPECT_FLOAT_EQ(alphas[3], 1.0f);
    Frames(1);
    EXPECT_EQ(engine.ActiveSceneName(), "PlayScene");
    EXPECT_EQ(StageInfo::Ins()->PreviousSceneType(), SceneType::WorldMap);
    EXPECT_EQ(StageInfo::Ins()->TargetSceneType(), SceneType::Play);
    // The black panel stays until the new scene sets the overlay up.
    EXPECT_TRUE(ui->fadePanel->ActiveSelf());
    ui->SetUICanvas(SceneType::Play);
    EXPECT_FALSE(ui->fadePanel->ActiveSelf());
    // The alpha goes back to 0 along with the switch-off, so the next fade starts from a clear
    // screen.
    EXPECT_FLOAT_EQ(FadeAlpha(), 0.0f);
}

TEST_F(OverlayTest, AFadeStandsStillWhileTimeIsStopped) {
    Frames(1);
    // Set before the fade begins, so that just the step made inside SmoothMoveToScene can move it.
    engine::Time::SetTimeScale(0.0f);
    ui->SmoothMoveToScene(SceneType::Play);
    const float started = FadeAlpha(); // the first step ran on the frame time from before the stop
    Frames(120);
    EXPECT_FLOAT_EQ(FadeAlpha(), started);
    // Shows that the fade was stopped partway; one already finished would also keep its alpha and
    // make the check above worthless.
    EXPECT_LT(started, 1.0f);
    EXPECT_EQ(engine.ActiveSceneName(), "WorldMapScene");
}

TEST_F(OverlayTest, TheQuitFadeQuitsInsteadOfLoading) {
    Frames(1);
    ui->SmoothMoveToQuit();
    // Quitting sounds like a button, whereas the fade into the play scene above sounds "Enter".
    EXPECT_EQ(Sounds("Button"), 1);
    // The limit of 60 frames turns a fade that never ends into a failure instead of an endless
    // loop.
    EXPECT_TRUE(RunUntil([] { return engine::Application::IsQuitting(); }, 60));
    EXPECT_EQ(engine.ActiveSceneName(), "WorldMapScene");
}

TEST_F(OverlayTest, TheHintSitsAtTheTopOrTheBottomInTheCurrentLanguage) {
    engine::GameObject* hint = ui->additionalText->GetGameObject();
    auto* clip = hint->GetComponent<engine::ClipPlayer>();
    // The second argument decides whether the clip plays and the third picks the edge: true gives
    // y = 426, false gives -426.
    ui->SetAdditionalText("PL_GoRetry", false, true);
    EXPECT_TRUE(hint->ActiveSelf());
    EXPECT_EQ(hint->GetComponent<engine::RectTransform>()->AnchoredPosition(), engine::Vector2(0.0f, 426.0f));
    EXPECT_FALSE(clip->IsPlaying());
    EXPECT_EQ(HintText(), "Press any key to try again");
    // The text has to follow the language without another SetAdditionalText call, so the hint must
    // keep its key and not just the finished words.
    LocalizationManager::Ins()->LocalizationChange(Language::Korean);
    EXPECT_EQ(HintText(), "아무 키나 누르면 다시 도전해요");

    ui->SetAdditionalText("PL_Tuto0M", true, false);
    EXPECT_EQ(hint->GetComponent<engine::RectTransform>()->AnchoredPosition(), engine::Vector2(0.0f, -426.0f));
    EXPECT_TRUE(clip->IsPlaying());
    // Lets the clip run before the hint is switched off. The scale is checked afterwards because a
    // hint stopped mid-clip must not keep the clip's size for its next showing.
    Frames(3);
    ui->AdditionalTextOff();
    EXPECT_FALSE(hint->ActiveSelf());
    EXPECT_FALSE(clip->IsPlaying());
    EXPECT_EQ(hint->GetTransform()->LocalScale(), engine::Vector3::One());
}

TEST_F(OverlayTest, TheHintKeepsItsDistanceFromItsEdgeOnAWideOrATallScreen) {
    struct Case {
        int width, height;
        bool isUpper;
        float fromEdge; // screen pixels from the hint's centre to the edge it is shown at
    };
    // 114 canvas units from the edge: 540 of half the reference height less 426; 2/3 or 3/8 pixel a unit.
    for (const Case& c : {Case{1280, 720, true, 76.0f}, Case{1280, 720, false, 76.0f}, Case{720, 1280, true, 42.75f},
                          Case{720, 1280, false, 42.75f}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.isUpper ? " top" : " bottom"));
        engine::Screen::SetSizeFromBackend(c.width, c.height);
        ui->SetAdditionalText("PL_Tuto0M", false, c.isUpper);
        const engine::Vector2 centre = ScreenCenter(ui->additionalText->GetGameObject());
        // Screen y grows upwards, so the distance to the top is the height less y, and the
        // distance to the bottom is y itself.
        EXPECT_NEAR(c.isUpper ? static_cast<float>(c.height) - centre.y : centre.y, c.fromEdge, 0.01f);
        EXPECT_NEAR(centre.x, static_cast<float>(c.width) * 0.5f, 0.01f);
    }
    // The screen size is static state, so the usual size is put back once the cases are done.
    engine::Screen::SetSizeFromBackend(1280, 720);
}

TEST_F(OverlayTest, TheOverlayStaysOnTheScreenAndClearOfThePlayInfoBoxInAnyShape) {
    ui->SetUICanvas(SceneType::Play);
    ui->SetAdditionalText("PL_Tuto0M", false, true);
    // Uses EXPECT_TRUE because ASSERT_TRUE returns without a value, which does not compile in a
    // lambda that returns a rectangle.
    auto placed = [](const engine::GameObject* object) {
        engine::RectTransform::Placement placement;
        EXPECT_TRUE(object->GetComponent<engine::RectTransform>()->ScreenPlacement(placement));
        return placement.rect;
    };
    // The margin of 0.01 pixel absorbs float rounding for a box that lies exactly on the screen's
    // edge.
    auto inside = [](const engine::Rect& rect, float width, float height) {
        return rect.x >= -0.01f && rect.y >= -0.01f && rect.Max().x <= width + 0.01f && rect.Max().y <= height + 0.01f;
    };
    // The comparisons are strict, so boxes that merely touch do not overlap: one that ends at x =
    // 100 and one that starts there are clear of each other.
    auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.Max().x && b.x < a.Max().x && a.y < b.Max().y && b.y < a.Max().y;
    };
    struct Item {
        const char* name;
        const engine::GameObject* object;
    };
    // The menu and the result panels are closed here; their boxes are measured without opening
    // them. The hint and the pause button must stay first, as the last check of the loop takes
    // them by index.
    const std::vector<Item> items{{"hint", ui->additionalText->GetGameObject()},
                                  {"pause button", ui->pauseButton.Get()},
                                  {"pause box", PauseUI::Ins()->pauseBox->GetGameObject()},
                                  {"success prompt", SuccessUI::Ins()->goHomeTextObj.Get()},
                                  {"defeat prompt", DefeatUI::Ins()->retryTextObj.Get()}};
    const engine::GameObject* infoBox = PlayInfoBox::Ins()->GetGameObject();
    struct Screen {
        int width, height;
    };
    // Covers 16:9, 9:16, 4:3 and 20:9, so that both a narrow and a very wide canvas are laid out.
    for (const Screen screen : {Screen{1280, 720}, Screen{720, 1280}, Screen{1024, 768}, Screen{2400, 1080}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        engine::Screen::SetSizeFromBackend(screen.width, screen.height);
        const auto w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
        const engine::Rect box = placed(infoBox);
        EXPECT_TRUE(inside(box, w, h));
        for (const Item& item : items) {
            SCOPED_TRACE(item.name);
            const engine::Rect rect = placed(item.object);
            EXPECT_TRUE(inside(rect, w, h));
            EXPECT_FALSE(overlap(rect, box));
        }
        EXPECT_FALSE(overlap(placed(items[0].object), placed(items[1].object))); // hint and pause button
    }
    engine::Screen::SetSizeFromBackend(1280, 720);
}

TEST_F(OverlayTest, AResultPanelCoversTheHintUntilItIsGone) {
    // Without a play flow, PauseButtonClick would do nothing and the pause steps below would fail.
    isPlayFlowPresent = true;
    ui->SetUICanvas(SceneType::Play);
    engine::GameObject* hint = ui->additionalText->GetGameObject();
    // The object can stay active while its image and label are switched off, so being active is
    // not enough to count as drawn.
    auto isDrawn = [hint] {
        return hint->ActiveInHierarchy() && hint->GetComponent<engine::Image>()->Enabled() &&
               hint->GetComponent<engine::TextLabel>()->Enabled();
    };
    ui->SetAdditionalText("PL_Tuto0", false, true);
    Frames(1);
    EXPECT_TRUE(isDrawn());
    struct Case {
        const char* panel;
        std::function<void()> play;
    };
    const std::vector<Case> cases{{"success", [] { SuccessUI::Ins()->Play(3, 0, 0, 0, 0, 5, false); }},
                                  {"defeat", [] { DefeatUI::Ins()->Play(0, 0, 4, 0, false, false, 0.0f, 0.0f); }}};
    // Both panels go through the same steps on one overlay. The reset at the end of a round is
    // what gives the next panel a clean start.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        c.play();
        Frames(1);
        EXPECT_FALSE(isDrawn());
        EXPECT_TRUE(hint->ActiveSelf()); // still set, with its text
        // The pause menu hides the panel, and the hint is drawn with the menu.
        ui->PauseButtonClick();
        Frames(1);
        EXPECT_TRUE(isDrawn());
        PauseUI::Ins()->BackButtonClick();
        Frames(2);
        EXPECT_FALSE(isDrawn());
        // A retry puts the panel away and brings the hint back as it was.
        ui->ResetToPlayReadyState(true);
        Frames(1);
        EXPECT_TRUE(isDrawn());
        EXPECT_EQ(HintText(), "Press any key on the beat, just as each stone reaches you.");
    }
}

TEST_F(OverlayTest, TheMissFlashPlaysFromItsStartAndAResetClearsIt) {
    ui->SetUICanvas(SceneType::Play);
    auto images = ui->missAnimation->GetGameObject()->GetComponentsInChildren<engine::Image>(true);
    // Asserted because the checks below read images[0].
    ASSERT_FALSE(images.empty());
    ui->PlayMissAnim();
    Frames(2);
    const float early = images[0]->GetColor().a;
    EXPECT_GT(early, 0.0f);
    EXPECT_GT(images[0]->GetColor().r, images[0]->GetColor().g); // red
    Frames(5);
    EXPECT_LT(images[0]->GetColor().a, early);
    // Seven frames into the flash it is started again. Two frames later the alpha must equal the
    // first reading; had the call let the running flash go on, this would be its ninth frame and a
    // different alpha.
    ui->PlayMissAnim(); // from its start again
    Frames(2);
    EXPECT_FLOAT_EQ(images[0]->GetColor().a, early);
    ui->ResetToPlayReadyState(true);
    EXPECT_FALSE(ui->missAnimation->IsPlaying());
    // The colour is checked as well as the stop, since a flash halted midway would otherwise leave
    // a red tint on the screen.
    EXPECT_EQ(images[0]->GetColor(), engine::Color::White().WithAlpha(0.0f));
    ui->SetUICanvas(SceneType::Ending);
    EXPECT_FALSE(ui->missAnimation->GetGameObject()->ActiveSelf());
}

TEST_F(OverlayTest, AResetRemovesTheResultPanelsListeners) {
    int calls = 0;
    SuccessUI::Ins()->OnFinishedEvent.Add([&] { ++calls; });
    DefeatUI::Ins()->OnFinishedEvent.Add([&] { ++calls; });
    ui->ResetToPlayReadyState(true);
    EXPECT_EQ(SuccessUI::Ins()->OnFinishedEvent.Count(), 0u);
    EXPECT_EQ(DefeatUI::Ins()->OnFinishedEvent.Count(), 0u);
    // Plays a result after the reset and gives it 300 frames, so that a listener still attached
    // would have its chance to raise the count.
    DefeatUI::Ins()->Play(0, 0, 1, 0, false, false, 0.0f, 0.0f);
    Frames(300);
    EXPECT_EQ(calls, 0);
}

TEST_F(OverlayTest, ThePauseButtonDoesNothingOutsideThePlayAndLatencyScenes) {
    ui->SetUICanvas(SceneType::WorldMap);
    ui->PauseButtonClick();
    EXPECT_FALSE(IsPauseMenuShown());
    // The last set-up is still that of the world map, so it is the presence of the latency scene
    // that lets the button work, not the scene given to SetUICanvas.
    isLatencyPresent = true;
    ui->PauseButtonClick();
    EXPECT_TRUE(IsPauseMenuShown());
}

TEST_F(OverlayTest, ThePauseButtonDoesNothingWhileTheSettingsScreenIsOpen) {
    isPlayFlowPresent = true;
    bool settingsShown = true;
    UIManager::settingScreen.isShown = [&] { return settingsShown; };
    ui->PauseButtonClick();
    EXPECT_FALSE(IsPauseMenuShown());
    // A refused click has to be silent too; the sound belongs to a menu that really opens.
    EXPECT_EQ(Sounds("Button"), 0);
    settingsShown = false;
    ui->PauseButtonClick();
    EXPECT_TRUE(IsPauseMenuShown());
    EXPECT_EQ(Sounds("Button"), 1);
    ui->PauseButtonClick(); // already open: nothing more
    EXPECT_EQ(Sounds("Button"), 1);
}

TEST_F(OverlayTest, PausingStopsTimeAndBackResumesIt) {
    engine.LoadSceneImmediately("PlayScene");
    isPlayFlowPresent = true;
    // Added after the scene is loaded, as the clock has to live in the scene being played.
    AddMusicClock();
    ui->SetUICanvas(SceneType::Play);
    Frames(1);
    ui->PauseButtonClick();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
    PauseUI::Ins()->BackButtonClick();
    EXPECT_FALSE(IsPauseMenuShown());
    // Time resumes at the music's pitch and not at a fixed 1, so that a play at another speed goes
    // on at that speed.
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), MusicManager::Ins()->Pitch());
}

TEST_F(OverlayTest, APanelHiddenByThePauseComesBackOnceMenuAndSettingsAreClosed) {
    isPlayFlowPresent = true;
    ui->SetUICanvas(SceneType::Play);
    DefeatUI* defeat = DefeatUI::Ins();
    defeat->Play(1, 2, 3, 4, false, false, 0.0f, 0.0f);
    bool settingsShown = false;
    UIManager::settingScreen.isShown = [&] { return settingsShown; };
    // Replaces the opening of the settings screen, so that the test alone decides when the screen
    // counts as open.
    UIManager::settingScreen.settingUIOn = [&] { settingsShown = true; };

    ui->PauseButtonClick();
    EXPECT_FALSE(defeat->IsActive());
    Frames(3);
    // The menu closes while the settings open. The panel must wait for both to be gone, so three
    // frames with just the menu closed must not bring it back.
    PauseUI::Ins()->SettingButtonClick();
    EXPECT_FALSE(IsPauseMenuShown());
    Frames(3);
    EXPECT_FALSE(defeat->IsActive()); // the settings screen is still open
    settingsShown = false;
    Frames(2);
    EXPECT_TRUE(defeat->IsActive());

    // A second round, closed by Back this time, shows that hiding and returning work again after
    // the way through the settings.
    ui->PauseButtonClick();
    EXPECT_FALSE(defeat->IsActive());
    PauseUI::Ins()->BackButtonClick();
    Frames(2);
    EXPECT_TRUE(defeat->IsActive());
    // Only the panel that was showing before the pause may return; the success panel was never
    // played.
    EXPECT_FALSE(SuccessUI::Ins()->IsActive());
}

TEST_F(OverlayTest, TheOnScreenPauseButtonOpensTheMenuAndLetsGoOfTheSelection) {
    engine.LoadSceneImmediately("PlayScene");
    isPlayFlowPresent = true;
    ui->SetUICanvas(SceneType::Play);
    Frames(1);
    Click(ui->pauseButton.Get());
    EXPECT_TRUE(IsPauseMenuShown());
    // A button left selected after a pointer click could be pressed again by a key meant for the
    // play, so the selection has to be empty.
    EXPECT_EQ(engine::Input::SelectedElement(), nullptr);
    // Back by pointer too; afterwards the play's presses count again.
    Click(PauseUI::Ins()->optionsTrans[0]->GetGameObject());
    EXPECT_FALSE(IsPauseMenuShown());
    EXPECT_EQ(engine::Input::SelectedElement(), nullptr);
    // Scripted for the coming frame, so the single Frames call delivers it; a count of 1 means the
    // press reached the play.
    backend.Script().TextAtFrame(NextFrame(), "k");
    Frames(1);
    EXPECT_EQ(InputManager::InputLength(), 1);
}
