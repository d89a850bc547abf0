/*
 * Checks how resource paths are resolved against files on disk, bytes added in memory and
 * registered templates, and how failures are reported. The fixture points the resource roots at a
 * temporary folder holding one small file, and puts the former roots back afterwards. Roots and
 * added resources are static state, so a test that left them changed would affect the ones that
 * run later.
 */
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "support/TempFolder.h"
#include "engine/ResourceError.h"
#include "engine/Resources.h"
#include "engine/Transform.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

class ResourcesTest : public EngineTest {
protected:
    const support::TempFolder tempFolder{"res"};
    fs::path root = tempFolder.Path();
    // Read while the fixture is constructed, before SetUp replaces the roots, so TearDown has the
    // real ones to restore.
    std::vector<fs::path> savedRoots = Resources::Roots();
    void SetUp() override {
        fs::create_directories(root / "Tracks");
        std::ofstream(root / "Tracks" / "Stage0_mid.mid") << "MThd";
        Resources::SetRoots({root});
    }
    void TearDown() override {
        Resources::SetRoots(savedRoots);
        Resources::ClearAdded();
    }
};

} // namespace

TEST_F(ResourcesTest, PathsWithoutExtensionFindTheirFiles) {
    EXPECT_EQ(Resources::LoadText("Tracks/Stage0_mid"), "MThd");
    EXPECT_TRUE(Resources::Exists("Tracks/Stage0_mid"));
    EXPECT_FALSE(Resources::Exists("Tracks/Stage1_mid"));
}

TEST_F(ResourcesTest, MissingOrEscapingPathsAreTypedErrors) {
    // A missing file, a path that climbs out of the root, an absolute path and an empty path all
    // end in the same error type, which carries the path exactly as it was asked for.
    for (const char* path : {"Tracks/Stage1_mid", "../etc/passwd", "/etc/passwd", ""}) {
        try {
            Resources::LoadBytes(path);
            ADD_FAILURE() << path;
        } catch (const ResourceError& error) {
            EXPECT_EQ(error.Path(), path);
        }
    }
    EXPECT_THROW(Resources::Instantiate("Managers/Nothing"), ResourceError);
}

TEST_F(ResourcesTest, InMemoryResourcesShadowFilesAndTemplatesBuildFreshTrees) {
    // The file on disk still holds "MThd"; the bytes in memory win.
    Resources::AddBytes("Tracks/Stage0_mid", {'x'});
    EXPECT_EQ(Resources::LoadText("Tracks/Stage0_mid"), "x");
    Resources::RegisterTemplate("Test/Pair", [] {
        GameObject* root = GameObject::Create("Pair");
        GameObject::Create("Child", root)->GetTransform()->SetLocalPosition({0, 1, 0});
        return root;
    });
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform()->SetPosition({5, 0, 0});
    GameObject* first = Resources::Instantiate("Test/Pair", parent);
    GameObject* second = Resources::Instantiate("Test/Pair");
    EXPECT_NE(first, second);
    // The pair's root sits at the parent's position (5, 0, 0), and the child's local (0, 1, 0)
    // adds to that. The second tree has no parent, so its child stays at (0, 1, 0).
    EXPECT_TRUE(first->FindChild("Child")->GetTransform()->Position() == Vector3(5, 1, 0));
    EXPECT_TRUE(second->FindChild("Child")->GetTransform()->Position() == Vector3(0, 1, 0));
}

TEST_F(ResourcesTest, TemplatePathsListEveryRegisteredTemplateInOrder) {
    Resources::RegisterTemplate("Test/Zebra", [] { return GameObject::Create("Zebra"); });
    Resources::RegisterTemplate("Test/Apple", [] { return GameObject::Create("Apple"); });
    // Registering a path again must not list it twice.
    Resources::RegisterTemplate("Test/Apple", [] { return GameObject::Create("Apple again"); });
    const std::vector<std::string> paths = Resources::TemplatePaths();
    EXPECT_TRUE(std::is_sorted(paths.begin(), paths.end()));
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "Test/Apple"), 1);
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "Test/Zebra"), 1);
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "Tracks/Stage0_mid"), 0); // a file, not a template
}
