/*
 * Checks that an animator records what is set and triggered on it, and that a clip moves its own
 * node frame by frame until it ends.
 */
#include "support/EngineFixture.h"

#include "engine/Animator.h"
#include "engine/ClipPlayer.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

using namespace engine;

class AnimationTest : public EngineTest {};

TEST_F(AnimationTest, AnimatorKeepsALogOfWhatFired) {
    Animator* animator = GameObject::Create("a")->AddComponent<Animator>();
    animator->SetFloat("bPM", 1.2f);
    animator->SetTrigger("danceTrigger");
    animator->SetTrigger("missTrigger");
    animator->SetTrigger("danceTrigger");
    EXPECT_FLOAT_EQ(animator->GetFloat("bPM"), 1.2f);
    EXPECT_FLOAT_EQ(animator->GetFloat("unset"), 0.0f);
    EXPECT_EQ(animator->TriggerCount("danceTrigger"), 2);
    EXPECT_EQ(animator->LastTrigger(), "danceTrigger");
    // One float and three triggers make four entries; the reads above add none.
    EXPECT_EQ(animator->Log().size(), 4u);
}

TEST_F(AnimationTest, ClipPlaysItsCurveOnItsNodeAndStopsAtItsEnd) {
    ClipPlayer* player = GameObject::Create("c")->AddComponent<ClipPlayer>();
    player->AddClip({"jump", 0.5f, WrapMode::Once, [](Transform& node, float t) {
                         node.SetLocalPosition({0, t, 0});
                     }});
    ASSERT_TRUE(player->Play());
    EXPECT_FALSE(player->Play("nothing"));
    Frames(15);
    EXPECT_TRUE(player->IsPlaying("jump"));
    EXPECT_NEAR(player->GetTransform()->LocalPosition().y, 0.25f, 1e-4f);
    // Fifteen frames gave 0.25 s, so 35 frames reach 35/60 s, past the clip's 0.5 s. The final
    // height of 0.5 shows the curve sampled at the end itself, not overshot to 0.583.
    Frames(20);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_NEAR(player->GetTransform()->LocalPosition().y, 0.5f, 1e-6f);
}
