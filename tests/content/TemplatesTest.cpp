#include "support/HeadlessGame.h"

#include "chart/SongCatalogue.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class TemplatesTest : public support::HeadlessGame {
protected:
    TemplatesTest() : HeadlessGame("templates") {}
};

// Every template the game registers builds a scene object headless, each on its own and then again
// (a second build of the same template is a fresh tree).
TEST_F(TemplatesTest, EveryRegisteredTemplateBuilds) {
    const std::vector<std::string> paths = engine::Resources::TemplatePaths();
    ASSERT_FALSE(paths.empty());
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        engine::GameObject* first = nullptr;
        engine::GameObject* second = nullptr;
        ASSERT_NO_THROW(first = engine::Resources::Instantiate(path));
        ASSERT_NO_THROW(second = engine::Resources::Instantiate(path));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(first, second);
        EXPECT_EQ(first->Name(), second->Name());
        engine::Destroy(first);
        engine::Destroy(second);
        Frames(1);
    }
}

// Every track of the catalogue has its background and the list holds the service and world-map templates.
TEST_F(TemplatesTest, TheListHoldsABackgroundForEveryTrackAndTheServiceTemplates) {
    const std::vector<std::string> paths = engine::Resources::TemplatePaths();
    const auto has = [&paths](const std::string& path) { return std::binary_search(paths.begin(), paths.end(), path); };
    for (int stage = 0; stage < orbeat::SongCatalogue::StageCount; ++stage) EXPECT_TRUE(has("BGs/BGPrefab" + std::to_string(stage))) << stage;
    for (int tutorial = 0; tutorial < orbeat::SongCatalogue::TutorialCount; ++tutorial)
        EXPECT_TRUE(has("BGs/TutorialBGPrefab" + std::to_string(tutorial))) << tutorial;
    for (int special = 0; special < orbeat::SongCatalogue::SpecialCount; ++special)
        EXPECT_TRUE(has("BGs/SpecialBGPrefab" + std::to_string(special))) << special;
    EXPECT_FALSE(has("BGs/BGPrefab" + std::to_string(orbeat::SongCatalogue::StageCount)));
    for (const char* path : {"Managers/ResourceManager", "Managers/StageInfo", "Managers/UICanvas", "StartPrefabs/IntroBG",
                             "StartPrefabs/MobileCursorCanvas", "StartPrefabs/TutorialArrow3D", "StartPrefabs/TutorialArrow2D",
                             "StoneSet/StoneSet1"})
        EXPECT_TRUE(has(path)) << path;
}

} // namespace
