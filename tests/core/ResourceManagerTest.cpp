/*
 * Checks that an effect played by its index starts a single one-shot of that clip, at a tenth of
 * full volume for each step of the stored setting, and that an index outside the list plays
 * nothing. The virtual audio device records what was played.
 */
#include "CoreFixture.h"

#include "core/ResourceManager.h"
#include "persistence/SettingManager.h"

#include "engine/AudioSource.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"

#include <filesystem>
#include <vector>

using namespace orbeat;

namespace {

class ResourceManagerTest : public CoreTest {
protected:
    void SetUp() override {
        // A stand-in template with five distinct effects.
        engine::Resources::RegisterTemplate("Managers/ResourceManager", [] {
            engine::GameObject* object = engine::GameObject::Create("ResourceManager");
            object->AddComponent<engine::AudioSource>();
            ResourceManager* manager = object->AddComponent<ResourceManager>();
            // The position in this list is the index: SFXIndex::Wrong has to find the third clip,
            // and 5 is the first index past the end.
            for (const char* name : {"button", "enter", "wrong", "secret", "kick"})
                manager->sFXAudioClip.push_back(engine::AudioClip::FromSamples(name, std::vector<float>(100), 1, 44100));
            return object;
        });
    }
};

} // namespace

TEST_F(ResourceManagerTest, EffectsPlayOnceAtTheStoredEffectVolume) {
    const int stored = SettingManager::Ins()->VolumeSFX();
    // The setting is lowered by one step further down, so it must start above 0.
    ASSERT_GT(stored, 0);
    ResourceManager::Ins()->SFXPlay(SFXIndex::Wrong);
    ResourceManager::Ins()->SFXPlay(static_cast<SFXIndex>(5)); // outside the list: nothing
    ResourceManager::Ins()->SFXPlay(static_cast<SFXIndex>(-1));
    // This is a reference to the device's own list, so the later effect appears in it as well.
    const auto& played = backend.VirtualAudio().OneShots();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].clipName, "wrong");
    EXPECT_FLOAT_EQ(played[0].volume, stored * 0.1f);
    SettingManager::Ins()->SetOptionIndex(OptionItem::VolumeSFX, false);
    ResourceManager::Ins()->SFXPlay(SFXIndex::Kick);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_FLOAT_EQ(played[1].volume, (stored - 1) * 0.1f);
}
