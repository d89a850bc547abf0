/*
 * Checks that the background moods file is validated when the background templates are registered.
 * The fixture reads the committed moods, and the tests register the backgrounds over changed
 * versions of that text, comparing the error message with the expected one. Registration and the
 * resource roots are static state, so the fixture rebuilds both after each test.
 */
#include "content/BackgroundTemplates.h"
#include "support/TableRefusals.h"
#include "support/TempFolder.h"

#include "engine/ResourceError.h"
#include "engine/Resources.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using namespace orbeat;
using Json = nlohmann::json;

namespace {

constexpr const char* moodsPath = "Content/BackgroundMoods";

class BackgroundMoodsTest : public ::testing::Test {
protected:
    // The order matters: Register reads the moods through Resources, so the roots must be back and
    // the added bytes gone first. Otherwise later tests would get templates made from a broken or
    // missing file.
    ~BackgroundMoodsTest() override {
        engine::Resources::SetRoots(roots);
        engine::Resources::ClearAdded();
        BackgroundTemplates::Register();
    }

    // The message of the error that registering the backgrounds over `text` gives ("" when none).
    static std::string RegisterError(const std::string& text) {
        return support::RegisterErrorWith(moodsPath, text, [] { BackgroundTemplates::Register(); });
    }

    // Both members are filled before the test body runs, while the real roots are still in place.
    const std::vector<std::filesystem::path> roots = engine::Resources::Roots();
    const Json moods = Json::parse(engine::Resources::LoadText(moodsPath));
};

// An empty message means that no error was raised. This also shows that the text the broken cases
// start from is valid.
TEST_F(BackgroundMoodsTest, TheCommittedMoodsRegister) { EXPECT_EQ(RegisterError(moods.dump()), ""); }

// Each broken entry is refused with the resource path, where the entry is and what is wrong with it.
TEST_F(BackgroundMoodsTest, BrokenEntriesNameThePathAndTheEntry) {
    const std::string at = "resource \"Content/BackgroundMoods\": ";
    // Each case is a label, one edit to otherwise valid moods, and the full message expected.
    // Indexes count from zero, so erasing worlds[4] leaves four of the five. For a bad scenery
    // colour the message names the list, not the position of the colour in it.
    const std::vector<support::BrokenEntry> cases{
        {"a list at the top", [](Json& j) { j = Json::array(); }, at + "must be a JSON object"},
        {"a world too few", [](Json& j) { j["worlds"].erase(4); }, at + "worlds: must be a list of 5 entries"},
        {"a world that is a number", [](Json& j) { j["worlds"][3] = 3; }, at + "worlds[3]: must be an object"},
        {"no tutorial", [](Json& j) { j.erase("tutorial"); }, at + "tutorial: is missing"},
        {"a member of no mood", [](Json& j) { j["worlds"][4]["sky"] = 1; }, at + "worlds[4]: sky: is not a member of this entry"},
        {"a kind of no scenery", [](Json& j) { j["worlds"][1]["kind"] = "Jungle"; },
         at + "worlds[1]: kind: 'Jungle' is not a kind of scenery"},
        {"a fog density in words", [](Json& j) { j["worlds"][2]["fogDensity"] = "thick"; },
         at + "worlds[2]: fogDensity: must be a number from 0 to 1"},
        {"a negative light", [](Json& j) { j["special"]["lightIntensity"] = -1; },
         at + "special: lightIntensity: must be a number from 0 to 8"},
        {"a colour of two parts", [](Json& j) { j["tutorial"]["skyTop"] = {0.5, 0.5}; },
         at + "tutorial: skyTop: must be a colour [red, green, blue], each from 0 to 1"},
        {"a colour brighter than white", [](Json& j) { j["special"]["scenery"][1] = {0.5, 0.5, 1.5}; },
         at + "special: scenery: must be a colour [red, green, blue], each from 0 to 1"},
        {"two scenery colours", [](Json& j) { j["worlds"][0]["scenery"].erase(2); },
         at + "worlds[0]: scenery: must be a list of 3 colours"},
        {"no glow", [](Json& j) { j["special"].erase("glow"); }, at + "special: glow: is missing"},
    };
    support::ExpectRefusals(moods, cases, RegisterError);
}

TEST_F(BackgroundMoodsTest, AFileThatIsNotJsonOrIsMissingIsAResourceError) {
    // rfind with position 0 returns 0 only if the message starts with this text. What follows is
    // the JSON parser's own wording, so it is not compared.
    EXPECT_EQ(RegisterError("{\"worlds\": [").rfind("resource \"Content/BackgroundMoods\": is not JSON: ", 0), 0u);
    // Bytes in memory would shadow the missing file, so they are dropped before the only root
    // becomes an empty folder.
    engine::Resources::ClearAdded();
    const support::TempFolder empty("moods");
    engine::Resources::SetRoots({empty.Path()});
    try {
        BackgroundTemplates::Register();
        ADD_FAILURE() << "no error";
    } catch (const engine::ResourceError& error) {
        EXPECT_STREQ(error.what(), "resource \"Content/BackgroundMoods\": not found");
    }
}

} // namespace
