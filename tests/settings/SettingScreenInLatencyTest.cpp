#include "support/LatencyFixture.h"

#include "settings/SettingUIManager.h"
#include "ui/PauseUI.h"

#include <gtest/gtest.h>

namespace {

using engine::KeyCode;
using latency::LatencyTest;

// The settings screen over the latency test, from its pause menu: the keys that work the screen are no
// presses of the test, the zoom moves its camera at once, and leaving resumes the song where it stood.
TEST_F(LatencyTest, TheSettingsScreenOverTheTestTakesNoPressesAndResumesTheSong) {
    Load();
    StartTest();
    PressBeats({0.0, 0.0});
    Press(KeyCode::Escape);
    ASSERT_TRUE(orbeat::PauseUI::Ins()->IsShown());
    for (const KeyCode key : {KeyCode::RightArrow, KeyCode::RightArrow, KeyCode::Return}) Press(key); // Setting
    orbeat::SettingUIManager* screen = orbeat::SettingUIManager::Ins();
    ASSERT_TRUE(screen->IsShown());
    const float pausedAt = Music().SongModifiedTime();
    const engine::Vector3 cameraBefore = Test().cameraTrans->LocalPosition();
    for (int i = 0; i < 5; ++i) Press(KeyCode::DownArrow); // the selector's first showing, then down to the camera row
    Press(KeyCode::RightArrow);
    EXPECT_EQ(SettingsOnDisk().zoom, orbeat::Zoom::Out);
    EXPECT_NE(Test().cameraTrans->LocalPosition(), cameraBefore);
    EXPECT_EQ(Test().cameraTrans->LocalPosition(), engine::Vector3(0.0f, 6.3f, -3.6f));
    EXPECT_EQ(Test().CheckCount(), 2) << "no key on the screen is a press of the test";
    Press(KeyCode::Escape);
    EXPECT_FALSE(screen->IsShown());
    EXPECT_FALSE(orbeat::PauseUI::Ins()->IsShown()) << "the Escape that leaves opens no pause menu";
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_NEAR(Music().SongModifiedTime(), pausedAt, 0.05f);
    PressBeat(5);
    EXPECT_EQ(Test().CheckCount(), 3);
}

} // namespace
