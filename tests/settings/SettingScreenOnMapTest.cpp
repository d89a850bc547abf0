/*
 * Drives the settings screen as a player on the world map would, with scripted keys, pointer and
 * touch, and checks the saved settings, the texts on show and the effects on the map. A test first
 * builds a map and walks into the gate; that opens the screen, and the fixture then keeps the
 * pointer its other helpers read. The selector starts hidden and the first arrow press merely
 * shows it on the tab row, so the key sequences below contain that extra press. Setting changes
 * are checked while the screen is still open, map reloads and headstone redraws after Escape has
 * left it.
 */
#include "support/WorldMapFixture.h"

#include "settings/OptionBox.h"
#include "settings/SettingUIManager.h"
#include "persistence/TextChanger.h"

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using orbeat::SettingUIManager;
using orbeat::TrackType;
using worldmap::KeyCode;
using worldmap::Vector3Int;

// The settings screen opened at the world map's settings gate and played by keys.
class SettingScreenOnMapTest : public worldmap::WorldMapTest {
protected:
    // Null until the screen has been opened, so the helpers that read it must come after
    // OpenAtGate or a test's own assignment.
    SettingUIManager* screen = nullptr;

    // Builds a map with the settings gate two tiles up from the origin and walks into it.
    void OpenAtGate() {
        Build({"T",
               "C",
               "O"});
        Press(KeyCode::UpArrow);
        Press(KeyCode::UpArrow);
        screen = SettingUIManager::Ins();
        // A failed ASSERT returns from this helper alone; the calling test would carry on.
        ASSERT_TRUE(screen->IsShown());
        Frames(1);
    }
    void Keys(const std::vector<KeyCode>& keys) {
        for (const KeyCode key : keys) Press(key);
    }
    // The tab row first shows the selector; from there, right goes to the next tab.
    void ToSystemResetRow() { Keys({KeyCode::RightArrow, KeyCode::RightArrow, KeyCode::RightArrow, KeyCode::DownArrow}); }
    // The text's key, which does not depend on the language. During the count-down the digits are
    // read through ResetLabel instead.
    std::string ResetKey() const { return screen->resetAdditionalText->Key(); }
    std::string ResetLabel() const { return screen->resetAdditionalText->GetComponent<engine::TextLabel>()->Text(); }
    // The selector is attached to the row it marks, so its parent tells which row is selected.
    engine::Transform* SelectedRow() const { return screen->Selector()->GetTransform()->Parent(); }
    int SecretSounds() { return Sounds("SFX/Secret"); }
    static engine::Vector2 ScreenCenter(const engine::GameObject* object) {
        engine::RectTransform::Placement placement;
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(object->GetComponent<engine::RectTransform>()->ScreenPlacement(placement));
        return placement.rect.Center();
    }
    void Click(const engine::GameObject* object) { PointerPress(ScreenCenter(object)); }
    void Touch(const engine::GameObject* object) {
        // Both events are scheduled before any frame runs, so NextFrame gives the same number
        // twice; the two frames at the end then play the press and the release.
        const engine::Vector2 point = ScreenCenter(object);
        backend.Script().TouchAtFrame(NextFrame(), engine::TouchPhase::Began, point);
        backend.Script().TouchAtFrame(NextFrame() + 1, engine::TouchPhase::Ended, point);
        Frames(2);
    }
    void HiddenPresses(const std::vector<int>& numbers) {
        // Calls the button's handler directly, without pointer events or frames between the
        // presses.
        for (const int number : numbers) screen->OnHiddenButtonClick(number);
    }
    // Copies a code into a vector, the form HiddenPresses takes and one a test may alter.
    template <size_t N>
    static std::vector<int> Code(const std::array<int, N>& code) {
        return {code.begin(), code.end()};
    }
};

// Covers the two ways a half-finished reset is abandoned: moving the selector off the row, and
// closing the screen.
TEST_F(SettingScreenOnMapTest, ResetStepsGoBackToTheStartWhenTheSelectorLeavesTheRow) {
    OpenAtGate();
    ToSystemResetRow();
    EXPECT_EQ(ResetKey(), "CO_None");
    Press(KeyCode::Return);
    EXPECT_EQ(screen->ResetClickCount(), 1);
    EXPECT_EQ(ResetKey(), "SE_Reset1");
    Press(KeyCode::Return);
    EXPECT_EQ(ResetKey(), "SE_Reset2");
    Press(KeyCode::UpArrow); // to the tab row
    Frames(1);
    EXPECT_EQ(screen->ResetClickCount(), 0);
    EXPECT_EQ(ResetKey(), "CO_None");
    Press(KeyCode::DownArrow);
    Press(KeyCode::Return);
    EXPECT_EQ(ResetKey(), "SE_Reset1") << "the next press starts again";
    // Closing and opening again also starts from the beginning.
    Press(KeyCode::Escape);
    // Opens the screen directly instead of walking into the gate a second time.
    screen->SettingUIOn();
    EXPECT_EQ(screen->ResetClickCount(), 0);
    EXPECT_EQ(ResetKey(), "CO_None");
}

// Follows the reset through its steps: two presses ask again, the third starts the count-down, its
// end moves the count to 4 by itself, and the fifth step erases.
TEST_F(SettingScreenOnMapTest, TheCountDownIgnoresPressesAndThePressAfterItErasesEverything) {
    progress.stageDatas[0].stars = 3;
    progress.tutorialDatas[0].stars = 5;
    OpenAtGate();
    ToSystemResetRow();
    Keys({KeyCode::Return, KeyCode::Return, KeyCode::Return});
    EXPECT_EQ(screen->ResetClickCount(), 3);
    EXPECT_EQ(ResetLabel(), "5");
    // Four rounds of 30 frames are about two seconds, which takes the label from 5 to 3. The press
    // in each round must neither advance the step nor start the count again.
    for (int second = 0; second < 4; ++second) {
        Frames(30);
        Press(KeyCode::Return);
        EXPECT_EQ(screen->ResetClickCount(), 3) << "presses during the count-down do nothing";
    }
    EXPECT_EQ(ResetLabel(), "3") << "two seconds in";
    // No key is pressed here: the step has to change through time alone, within 300 frames.
    ASSERT_TRUE(RunUntil([this] { return screen->ResetClickCount() == 4; }, 300));
    EXPECT_EQ(ResetKey(), "SE_Reset3");
    EXPECT_EQ(orbeat::UserDataManager::Ins()->GetStageStars(0, TrackType::Stage), 3) << "nothing erased yet";
    Press(KeyCode::Return);
    EXPECT_EQ(screen->ResetClickCount(), 5);
    EXPECT_EQ(ResetKey(), "SE_Reset4");
    EXPECT_EQ(orbeat::UserDataManager::Ins()->GetStageStars(0, TrackType::Stage), 0);
    // Tutorial progress is checked as well as the stages, since both were given stars above.
    EXPECT_EQ(orbeat::UserDataManager::Ins()->GetStageStars(0, TrackType::Tutorial), 0);
    Press(KeyCode::Return);
    EXPECT_EQ(screen->ResetClickCount(), 5) << "done: further presses do nothing";

    // Read just before leaving, so the check below sees the reload caused by Escape and not the
    // loads that came before.
    const int64_t loads = engine::SceneManager::LoadCount();
    Press(KeyCode::Escape);
    Frames(1);
    EXPECT_EQ(engine::SceneManager::LoadCount(), loads + 1) << "the world map is built anew";
    EXPECT_FALSE(screen->IsShown());
}

TEST_F(SettingScreenOnMapTest, HiddenCodesActAtThePressThatCompletesThem) {
    OpenAtGate();
    const auto& codes = SettingUIManager::secretCodes;
    // The code switches auto-play over rather than on, so the test compares with the state before
    // it.
    const bool wasAutoPlay = Info().IsAutoPlay();
    // Noise first, then the auto-play code: it counts whatever came before.
    HiddenPresses({2, 2, 4, 1, 3});
    HiddenPresses(Code(codes[3]));
    EXPECT_NE(Info().IsAutoPlay(), wasAutoPlay);
    EXPECT_EQ(SecretSounds(), 1);
    // The list is not cleared by a match: one long sequence completes two codes one after the other.
    HiddenPresses(Code(codes[0]));
    HiddenPresses(Code(codes[2]));
    EXPECT_TRUE(orbeat::UserDataManager::Ins()->IsFOS());
    // One sound from the auto-play code plus one for each of the two codes just entered.
    EXPECT_EQ(SecretSounds(), 3);
    EXPECT_GT(orbeat::UserDataManager::Ins()->GetStagePlayMinutes(0, TrackType::Stage), 9.9f);
    // A wrong last press is no code and plays nothing.
    std::vector<int> almost = Code(codes[1]);
    // Picks a number that is sure to differ from the right one: 1 becomes 2, anything else becomes
    // 1.
    almost.back() = almost.back() == 1 ? 2 : 1;
    HiddenPresses(almost);
    EXPECT_FALSE(orbeat::UserDataManager::Ins()->IsFOC());
    EXPECT_EQ(SecretSounds(), 3);
    // The full code works straight after the failed try, so a wrong ending does not block later
    // presses.
    HiddenPresses(Code(codes[1]));
    EXPECT_TRUE(orbeat::UserDataManager::Ins()->IsFOC());
    EXPECT_EQ(SecretSounds(), 4);
    // The codes that change progress reload the map on leaving.
    const int64_t loads = engine::SceneManager::LoadCount();
    Press(KeyCode::Escape);
    Frames(1);
    // Several codes were completed, yet leaving loads the map once.
    EXPECT_EQ(engine::SceneManager::LoadCount(), loads + 1);
}

TEST_F(SettingScreenOnMapTest, HiddenCodesDoNothingInDemoMode) {
    // Builds its own map instead of using OpenAtGate, because the demo flag has to be set through
    // the setup callback before the player walks to the gate.
    Build({"T",
           "C",
           "O"},
          [this] { map->isDemo = true; });
    Press(KeyCode::UpArrow);
    Press(KeyCode::UpArrow);
    screen = SettingUIManager::Ins();
    Frames(1);
    HiddenPresses(Code(SettingUIManager::secretCodes[0]));
    EXPECT_FALSE(orbeat::UserDataManager::Ins()->IsFOS());
    EXPECT_EQ(SecretSounds(), 0);
}

TEST_F(SettingScreenOnMapTest, TheSelectorWrapsOverTheRowsAndTheTabs) {
    OpenAtGate();
    EXPECT_FALSE(screen->Selector()->ActiveSelf());
    Press(KeyCode::UpArrow);
    EXPECT_EQ(SelectedRow(), screen->tapParent.Get()) << "the first press only shows the selector on the tab row";
    Press(KeyCode::UpArrow);
    EXPECT_EQ(SelectedRow(), screen->generalTranses.back().Get()) << "up from the tab row: the tab's last row";
    Press(KeyCode::DownArrow);
    EXPECT_EQ(SelectedRow(), screen->tapParent.Get()) << "down from the last row: the tab row";
    // From General, two steps right pass the display tab and reach System.
    Keys({KeyCode::RightArrow, KeyCode::RightArrow});
    EXPECT_TRUE(screen->system->ActiveSelf());
    Press(KeyCode::RightArrow);
    EXPECT_TRUE(screen->general->ActiveSelf()) << "right from System wraps to General";
    EXPECT_FALSE(screen->system->ActiveSelf());
    Press(KeyCode::LeftArrow);
    EXPECT_TRUE(screen->system->ActiveSelf()) << "and left wraps back";
    EXPECT_EQ(SelectedRow(), screen->tapParent.Get());
}

TEST_F(SettingScreenOnMapTest, RowsStepTheirSettingAndShowIt) {
    // Known starting values: the steps to the right below go from very low to low and from English
    // to Korean.
    settings.monsterFreq = orbeat::MonsterFreq::VeryLow;
    settings.language = orbeat::Language::English;
    OpenAtGate();
    // Finds a row by its object's name, skipping empty entries. The cast on the last return gives
    // both returns the same type, which a lambda without a declared return type needs. A name that
    // matches no row yields null.
    const auto row = [this](const char* name) {
        for (const auto& transform : screen->generalTranses)
            if (transform && transform->GetGameObject()->Name() == name) return transform->GetComponent<orbeat::OptionBox>();
        return static_cast<orbeat::OptionBox*>(nullptr);
    };
    EXPECT_EQ(row("MonsterFreq")->optionTextChanger->Key(), "SE_Monster3");
    EXPECT_EQ(row("MonsterFreq")->additionalTextChanger->Key(), "SE_MonsterA3");
    EXPECT_EQ(row("Latency")->optionTMPUI->Text(), "150ms");

    // Down to the monster row (tab row, play mode, heart items, monsters) and step it right: Low.
    Keys({KeyCode::DownArrow, KeyCode::DownArrow, KeyCode::DownArrow, KeyCode::DownArrow, KeyCode::RightArrow});
    EXPECT_EQ(SettingsOnDisk().monsterFreq, orbeat::MonsterFreq::Low);
    EXPECT_EQ(row("MonsterFreq")->optionTextChanger->Key(), "SE_Monster4");
    // The camera row: the map camera moves at once.
    const engine::Vector3 before = camera->GetTransform()->LocalPosition();
    Keys({KeyCode::DownArrow, KeyCode::RightArrow});
    EXPECT_EQ(SettingsOnDisk().zoom, orbeat::Zoom::Out);
    EXPECT_EQ(camera->GetTransform()->LocalPosition(), Settings().GetCameraPosBySightOption());
    EXPECT_NE(camera->GetTransform()->LocalPosition(), before);
    // The latency row, then its default button beside it.
    Keys({KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::LeftArrow});
    EXPECT_EQ(row("Latency")->optionTMPUI->Text(), "130ms");
    // On the default button's row the right arrow triggers the button, which puts 0.15 seconds
    // back.
    Keys({KeyCode::DownArrow, KeyCode::RightArrow});
    EXPECT_FLOAT_EQ(SettingsOnDisk().latency, 0.15f);
    EXPECT_EQ(row("Latency")->optionTMPUI->Text(), "150ms") << "the row shows the latency the button gave";
    // The hit-error bar's switch, on in a new file.
    EXPECT_EQ(row("HitErrorBar")->optionTextChanger->Key(), "SE_HitErrorBar1");
    Keys({KeyCode::DownArrow, KeyCode::RightArrow});
    EXPECT_FALSE(SettingsOnDisk().isHitErrorBar);
    EXPECT_EQ(row("HitErrorBar")->optionTextChanger->Key(), "SE_HitErrorBar0");
    // The language row redraws every text at once.
    const std::string captionBefore = screen->generalTMPUI->Text();
    Keys({KeyCode::DownArrow, KeyCode::DownArrow, KeyCode::DownArrow, KeyCode::RightArrow});
    EXPECT_EQ(SettingsOnDisk().language, orbeat::Language::Korean);
    EXPECT_NE(screen->generalTMPUI->Text(), captionBefore);
    EXPECT_EQ(screen->generalTMPUI->Text(), "일반");
    // The General defaults: everything but the latency and the language goes back, the camera and the bar too.
    Keys({KeyCode::LeftArrow, KeyCode::DownArrow, KeyCode::Return});
    EXPECT_EQ(SettingsOnDisk().monsterFreq, orbeat::MonsterFreq::Normal);
    EXPECT_TRUE(SettingsOnDisk().isHitErrorBar);
    EXPECT_EQ(row("HitErrorBar")->optionTextChanger->Key(), "SE_HitErrorBar1");
    EXPECT_EQ(SettingsOnDisk().zoom, orbeat::Zoom::Normal);
    EXPECT_EQ(camera->GetTransform()->LocalPosition(), orbeat::SettingManager::defaultCameraPos);
    EXPECT_EQ(row("MonsterFreq")->optionTextChanger->Key(), "SE_Monster0");
}

// The same rows by pointer and by touch: the arrows step, the tab captions switch, Back leaves.
TEST_F(SettingScreenOnMapTest, PointerAndTouchWorkTheScreen) {
    OpenAtGate();
    // The fifth General row is the camera's. The test relies on this position in the list, so a
    // row inserted above it would shift the index.
    engine::Transform* zoomRow = screen->generalTranses[4].Get();
    auto* zoom = zoomRow->GetComponent<orbeat::OptionBox>();
    ASSERT_NE(zoom, nullptr);
    Click(zoom->NextButton()->GetGameObject());
    EXPECT_EQ(SettingsOnDisk().zoom, orbeat::Zoom::Out);
    EXPECT_EQ(SelectedRow(), zoomRow) << "a click moves the selector onto its row";
    Touch(zoom->PreviousButton()->GetGameObject());
    EXPECT_EQ(SettingsOnDisk().zoom, orbeat::Zoom::Normal);
    // After a click the selected row and the clicked button could both answer Return. One step
    // from Normal gives Out; a second would move on past it.
    Press(KeyCode::Return);
    EXPECT_EQ(SettingsOnDisk().zoom, orbeat::Zoom::Out) << "Return steps the selected row once, not the clicked button too";
    Touch(screen->systemTMPUI->GetGameObject());
    EXPECT_TRUE(screen->system->ActiveSelf());
    // Back is reached by its place in the hierarchy, the first child of the first child, so
    // reordering those objects breaks this line.
    Click(screen->GetGameObject()->GetTransform()->GetChild(0)->GetChild(0)->GetGameObject()); // Back
    EXPECT_FALSE(screen->IsShown());
    Frames(1);
    // Leaving must also hand the keys back to the map.
    EXPECT_FALSE(map->InputOff());
}

// On a phone the window, vertical-sync, frame-limit and resolution rows are gone and the rows under them
// move up; the selector goes over the rows that are left.
TEST_F(SettingScreenOnMapTest, ThePhoneLayoutDropsTheDesktopRows) {
    // The flag is needed just while the map is built and the screen opened; the layout stays after
    // it is cleared. Clearing it at once keeps the global setting from reaching later steps, and
    // it happens even if the helper's ASSERT fails.
    engine::Application::SetMobilePlatform(true);
    OpenAtGate();
    engine::Application::SetMobilePlatform(false);
    ASSERT_EQ(screen->offDisOptionRects.size(), 4u);
    for (const auto& rect : screen->offDisOptionRects) EXPECT_FALSE(rect->GetGameObject()->ActiveSelf());
    // The first dropped row keeps its position although it is inactive, and serves as the
    // reference: the first moved row lies one step below it, the next one two steps, and so on.
    const float top = screen->offDisOptionRects.front()->AnchoredPosition().y;
    for (size_t k = 0; k < screen->moveDisOptionRects.size(); ++k)
        EXPECT_FLOAT_EQ(screen->moveDisOptionRects[k]->AnchoredPosition().y,
                        top - SettingUIManager::mobileRowStep * static_cast<float>(k + 1));
    // The first press shows the selector, the second opens the display tab, and Down must pass
    // over the hidden rows.
    Keys({KeyCode::RightArrow, KeyCode::RightArrow, KeyCode::DownArrow});
    EXPECT_EQ(SelectedRow()->GetGameObject()->Name(), "AntiAliasing") << "the first row a phone has";
    // Up once returns to the tab row, and once more wraps round to the bottom of the tab.
    Keys({KeyCode::UpArrow, KeyCode::UpArrow});
    EXPECT_EQ(SelectedRow()->GetGameObject()->Name(), "Default") << "the last one";
}

TEST_F(SettingScreenOnMapTest, ChangingTheHeartItemsRedrawsTheHeadstonesOnLeaving) {
    OpenAtGate();
    int redraws = 0;
    // Added after the screen has opened, so redraws made while the map was being built are not
    // counted.
    mapUI->OnItemRatioChangeEvent.Add([&redraws] { ++redraws; });
    // The first Down shows the selector, the second reaches the play mode row, Right steps it and
    // Escape leaves.
    Keys({KeyCode::DownArrow, KeyCode::DownArrow, KeyCode::RightArrow, KeyCode::Escape}); // star mode
    EXPECT_EQ(redraws, 1);
    screen->SettingUIOn();
    Frames(1);
    // The same keys work again because the selector is hidden anew each time the screen opens.
    Keys({KeyCode::DownArrow, KeyCode::DownArrow, KeyCode::RightArrow, KeyCode::Escape}); // another star mode
    EXPECT_EQ(redraws, 1) << "from one star mode to another changes no heart item";
    screen->SettingUIOn();
    Frames(1);
    // One more Down than before, to the heart items row below the play mode.
    Keys({KeyCode::DownArrow, KeyCode::DownArrow, KeyCode::DownArrow, KeyCode::RightArrow, KeyCode::Escape});
    EXPECT_EQ(redraws, 2) << "the heart items' rule";
}

} // namespace
