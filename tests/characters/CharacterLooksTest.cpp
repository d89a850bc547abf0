/*
 * Feeds the character registration a JSON table of looks and checks its answer: the table as
 * loaded must register both figures of each character, and ten copies with one fault apiece must
 * be refused with an exact message. A test edits the parsed table, turns it back into text, lays
 * that over the same resource path and registers again. Resources and templates are reached
 * through static calls and outlive a fixture, so the destructor puts both back.
 */
#include "content/CharacterTemplates.h"

#include "engine/ResourceError.h"
#include "engine/Resources.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

using namespace orbeat;
using Json = nlohmann::json;

namespace {

constexpr const char* looksPath = "Content/CharacterLooks";

class CharacterLooksTest : public ::testing::Test {
protected:
    ~CharacterLooksTest() override {
        // Cleared before registering, because the other order would register the characters over
        // the last table a test added.
        engine::Resources::ClearAdded();
        CharacterTemplates::Register();
    }

    // The message of the error that registering the characters over `text` gives ("" when none).
    static std::string RegisterError(const std::string& text) {
        engine::Resources::AddBytes(looksPath, std::vector<uint8_t>(text.begin(), text.end()));
        try {
            CharacterTemplates::Register();
        } catch (const engine::ResourceError& error) {
            // EXPECT rather than ASSERT, since a fatal assertion returns without a value and
            // cannot stand in a function that returns a string.
            EXPECT_EQ(error.Path(), looksPath);
            return error.what();
        }
        return "";
    }

    // Read while the fixture is built, before a test body adds its own bytes, so it holds the
    // unbroken table.
    const Json looks = Json::parse(engine::Resources::LoadText(looksPath));
};

TEST_F(CharacterLooksTest, TheCommittedLooksRegisterEveryCharacter) {
    EXPECT_EQ(RegisterError(looks.dump()), "");
    for (const char* name : CharacterTemplates::names) {
        EXPECT_TRUE(engine::Resources::HasTemplate(std::string("Characters/") + name)) << name;
        EXPECT_TRUE(engine::Resources::HasTemplate(std::string("Characters/Far/") + name)) << name;
    }
}

// Each broken entry is refused with the resource path, the character and what is wrong with it.
TEST_F(CharacterLooksTest, BrokenEntriesNameThePathAndTheEntry) {
    struct Case {
        const char* what;
        std::function<void(Json&)> breakIt;
        std::string message;
    };
    const std::string at = "resource \"Content/CharacterLooks\": ";
    const std::vector<Case> cases{
        {"no looks", [](Json& j) { j.erase("looks"); }, at + "looks: is missing"},
        {"a character missing", [](Json& j) { j["looks"].erase("DandyBoy"); }, at + "looks: DandyBoy: is missing"},
        {"a character the game does not have", [](Json& j) { j["looks"]["RedBoy"] = j["looks"]["DandyBoy"]; },
         at + "looks: RedBoy: is not a member of this entry"},
        {"a look that is a list", [](Json& j) { j["looks"]["HiphopBoy"] = Json::array(); },
         at + "looks: HiphopBoy: must be an object"},
        {"a hair style of no figure", [](Json& j) { j["looks"]["BlondeGirl"]["hairStyle"] = "Mohawk"; },
         at + "looks: BlondeGirl: hairStyle: 'Mohawk' is not a hair style"},
        {"a skirt in words", [](Json& j) { j["looks"]["BrownGirl"]["skirt"] = "yes"; },
         at + "looks: BrownGirl: skirt: must be true or false"},
        {"a colour in words", [](Json& j) { j["looks"]["DandyBoy"]["shoes"] = "black"; },
         at + "looks: DandyBoy: shoes: must be a colour [red, green, blue], each from 0 to 1"},
        {"a negative colour", [](Json& j) { j["looks"]["HiphopBoy"]["skin"] = {0.5, -0.1, 0.2}; },
         at + "looks: HiphopBoy: skin: must be a colour [red, green, blue], each from 0 to 1"},
        {"no accent", [](Json& j) { j["looks"]["BrownGirl"].erase("accent"); }, at + "looks: BrownGirl: accent: is missing"},
        {"a member of no look", [](Json& j) { j["looks"]["BrownGirl"]["hat"] = true; },
         at + "looks: BrownGirl: hat: is not a member of this entry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy per case keeps faults from piling up; otherwise the second case would still
        // lack "looks" from the first.
        Json broken = looks;
        c.breakIt(broken);
        EXPECT_EQ(RegisterError(broken.dump()), c.message);
    }
}

} // namespace
