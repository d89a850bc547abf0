/*
 * Builds the ResourceManager service from its template and checks what it holds and plays, once
 * with the usual resource roots and once with an empty folder as the sole root. The fixture
 * registers all content, and the virtual audio of the headless backend records the one-shots that
 * the tests then read. Resource roots are changed through static calls, so the fixture remembers
 * them and puts them back.
 */
#include "content/CharacterTemplates.h"
#include "content/Content.h"
#include "support/TempFolder.h"
#include "content/ResourceManagerTemplate.h"
#include "core/ResourceManager.h"
#include "persistence/SettingManager.h"

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

using namespace orbeat;

namespace {

class ResourceManagerTemplateTest : public ::testing::Test {
protected:
    ResourceManagerTemplateTest() {
        engine::Files::SetDataFolders(folder, folder);
        Content::RegisterAll();
    }
    ~ResourceManagerTemplateTest() override {
        engine::Resources::SetRoots(roots);
    }

    // Members are built in this order before the constructor body runs: the roots are copied while
    // still untouched, the folder exists before its path is taken, and the backend outlives the
    // engine that refers to it.
    const std::vector<std::filesystem::path> roots = engine::Resources::Roots();
    const support::TempFolder tempFolder{"rmt"};
    const std::filesystem::path folder = tempFolder.Path();
    engine::HeadlessBackend backend;
    engine::Engine engine{backend};
};

} // namespace

// The service made from its template plays the five rendered effects, one per index, each a real sound;
// it carries the four characters in Character order and two transparent fade materials of its own.
TEST_F(ResourceManagerTemplateTest, PlaysItsFiveEffectsAndCarriesCharactersAndFadeMaterials) {
    ResourceManager* manager = ResourceManager::Ins();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->sFXAudioClip.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(ResourceManagerTemplate::effectPaths[i]);
        const auto& clip = manager->sFXAudioClip[static_cast<size_t>(i)];
        EXPECT_EQ(clip->LoadState(), engine::AudioLoadState::Loaded);
        EXPECT_GT(clip->Length(), 0.02);
        float peak = 0.0f;
        for (float s : clip->Data()) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.05f) << "audible";
        // Played in index order, so entry i of the recorded one-shots belongs to effect i below.
        manager->SFXPlay(static_cast<SFXIndex>(i));
    }
    const auto& played = backend.VirtualAudio().OneShots();
    ASSERT_EQ(played.size(), 5u);
    std::set<std::string> names;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(played[static_cast<size_t>(i)].clipName, ResourceManagerTemplate::effectPaths[i]);
        EXPECT_FLOAT_EQ(played[static_cast<size_t>(i)].volume, SettingManager::Ins()->VolumeSFX() * 0.1f);
        names.insert(played[static_cast<size_t>(i)].clipName);
    }
    // A set drops duplicates, so five names mean five different clips.
    EXPECT_EQ(names.size(), 5u);

    ASSERT_EQ(manager->CharacterPrefabs().size(), 4u);
    for (int c = 0; c < 4; ++c) {
        engine::GameObject* model = manager->CharacterPrefabs()[static_cast<size_t>(c)].Instantiate();
        EXPECT_EQ(model->Name(), CharacterTemplates::names[c]);
    }
    ASSERT_TRUE(manager->FadeMaterial());
    ASSERT_TRUE(manager->FadeMaterial2());
    EXPECT_NE(manager->FadeMaterial(), manager->FadeMaterial2());
    EXPECT_TRUE(manager->FadeMaterial()->IsTransparent());
    EXPECT_TRUE(manager->FadeMaterial2()->IsTransparent());
}

// A build without the rendered effects still makes the service: silent stand-ins, and stderr names each
// missing effect once, however often the template is built.
TEST_F(ResourceManagerTemplateTest, MissingEffectsBecomeSilentAndAreReportedOnce) {
    std::filesystem::create_directories(folder / "empty");
    engine::Resources::SetRoots({folder / "empty"});
    // Capturing spans both instantiations, since a repeated report would come from the second.
    testing::internal::CaptureStderr();
    engine::GameObject* first = engine::Resources::Instantiate(ResourceManagerTemplate::path);
    engine::GameObject* second = engine::Resources::Instantiate(ResourceManagerTemplate::path);
    const std::string said = testing::internal::GetCapturedStderr();
    for (engine::GameObject* object : {first, second}) {
        const auto& clips = object->GetComponent<ResourceManager>()->sFXAudioClip;
        ASSERT_EQ(clips.size(), 5u);
        for (const auto& clip : clips) {
            EXPECT_EQ(clip->LoadState(), engine::AudioLoadState::Loaded);
            for (float s : clip->Data()) EXPECT_EQ(s, 0.0f);
        }
    }
    for (const char* effect : ResourceManagerTemplate::effectPaths) {
        // The quotes keep a path from matching inside a longer one.
        const std::string quoted = std::string("\"") + effect + "\"";
        const size_t at = said.find(quoted);
        EXPECT_NE(at, std::string::npos) << effect << " in: " << said;
        // Searches on from just past the first hit. If there was none, npos + 1 wraps to 0 and the
        // search finds nothing again, so just the check above fails.
        EXPECT_EQ(said.find(quoted, at + 1), std::string::npos) << effect << " reported twice";
    }
    // A silent clip must still count as played, so callers need no special case for it.
    ResourceManager::Ins()->SFXPlay(SFXIndex::Kick);
    ASSERT_EQ(backend.VirtualAudio().OneShots().size(), 1u);
}
