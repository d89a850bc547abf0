/*
 * Checks that the two JSON tables behind the characters, looks and motions, register as they stand
 * and are refused with an exact message when one entry is broken. A shared base fixture registers
 * the characters over a given text, and two derived fixtures fix the resource path and hold the
 * parsed table. The tests list their faults as small edits of that JSON, each paired with the
 * message it must give, and hand them to a common helper. Teardown matters because added resources
 * and registered templates outlive a test.
 */
#include "support/TableRefusals.h"

#include "content/CharacterTemplates.h"

#include "engine/Resources.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using namespace orbeat;
using Json = nlohmann::json;

namespace {

// Registers the characters over a table of their own given as text.
class CharacterTableTest : public ::testing::Test {
protected:
    ~CharacterTableTest() override {
        // The added table has to go first, so that the registration after it reads the committed
        // tables again.
        engine::Resources::ClearAdded();
        CharacterTemplates::Register();
    }

    // The message of the error that registering the characters with `text` at path gives ("" when none).
    static std::string RegisterError(const std::string& path, const std::string& text) {
        // The registration is passed in as a callable, which leaves the helper independent of the
        // kind of table under test.
        return support::RegisterErrorWith(path, text, [] { CharacterTemplates::Register(); });
    }
};

constexpr const char* looksPath = "Content/CharacterLooks";
constexpr const char* motionsPath = "Content/CharacterMotions";

class CharacterLooksTest : public CharacterTableTest {
protected:
    // Hides the two-argument version of the base, so that the bare name RegisterError in a test
    // means this one and can be passed on as a function of the text alone. The base must be named
    // in the call, as the hidden overload is not found otherwise.
    static std::string RegisterError(const std::string& text) { return CharacterTableTest::RegisterError(looksPath, text); }
    const Json looks = Json::parse(engine::Resources::LoadText(looksPath));
};

class CharacterMotionsTest : public CharacterTableTest {
protected:
    static std::string RegisterError(const std::string& text) { return CharacterTableTest::RegisterError(motionsPath, text); }
    const Json motions = Json::parse(engine::Resources::LoadText(motionsPath));
};

TEST_F(CharacterLooksTest, TheCommittedLooksRegisterEveryCharacter) {
    // Goes through the same parse and dump as the broken cases, which shows that the round trip
    // adds no fault of its own.
    EXPECT_EQ(RegisterError(looks.dump()), "");
    for (const char* name : CharacterTemplates::names) {
        EXPECT_TRUE(engine::Resources::HasTemplate(std::string("Characters/") + name)) << name;
        EXPECT_TRUE(engine::Resources::HasTemplate(std::string("Characters/Far/") + name)) << name;
    }
}

// Each broken entry is refused with the resource path, the character and what is wrong with it.
TEST_F(CharacterLooksTest, BrokenEntriesNameThePathAndTheEntry) {
    const std::string at = "resource \"Content/CharacterLooks\": ";
    // One fault per case, because the expected message names a single entry. RedBoy receives a
    // complete copy of DandyBoy's look, so nothing but its name can be refused, and in the
    // negative colour just the -0.1 lies outside 0 to 1.
    const std::vector<support::BrokenEntry> cases{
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
    support::ExpectRefusals(looks, cases, RegisterError);
}

// The unbroken control for the cases below: without it, a refusal there could come from the table
// itself.
TEST_F(CharacterMotionsTest, TheCommittedMotionsRegister) { EXPECT_EQ(RegisterError(motions.dump()), ""); }

// Each broken motion is refused with the resource path, which motion and channel, and what is wrong with it.
TEST_F(CharacterMotionsTest, BrokenEntriesNameThePathAndTheEntry) {
    const std::string at = "resource \"Content/CharacterMotions\": ";
    // The edits address motions by index, up to motions[8], so reordering the table changes what
    // they hit; 'Stand' on entry 3 is a duplicate just as long as one of entries 0 to 2 has that
    // name. Moves set to {1.0} are valid lists, leaving the key as the fault. Nested lists are
    // spelled Json::array because plain braces around a pair that starts with a string, such as
    // "sin3" and "arch", would become an object. In {-4.0, -2.0} the first number is the start and
    // the second stands where a term belongs.
    const std::vector<support::BrokenEntry> cases{
        {"no motions", [](Json& j) { j["motions"] = Json::array(); }, at + "motions: must be a list of at least one entry"},
        {"a motion that is a text", [](Json& j) { j["motions"][2] = "Dance"; }, at + "motions[2]: must be an object"},
        {"a motion without a name", [](Json& j) { j["motions"][0].erase("name"); }, at + "motions[0]: name: is missing"},
        {"two motions of one name", [](Json& j) { j["motions"][3]["name"] = "Stand"; },
         at + "motions[3]: name: 'Stand' is the name of an earlier motion"},
        {"a length of nothing", [](Json& j) { j["motions"][5]["length"] = 0; },
         at + "motions[5]: length: must be a number from 0.01 to 100"},
        {"a timing of no kind", [](Json& j) { j["motions"][1]["timing"] = "Bars"; },
         at + "motions[1]: timing: 'Bars' is not a kind of timing"},
        {"an ending of no kind", [](Json& j) { j["motions"][7]["ending"] = "Stop"; },
         at + "motions[7]: ending: 'Stop' is not a kind of ending"},
        {"a part the figure does not have", [](Json& j) { j["motions"][0]["moves"]["tail.euler.x"] = {1.0}; },
         at + "motions[0]: moves: tail.euler.x: 'tail' is not a part"},
        {"a channel of no kind", [](Json& j) { j["motions"][0]["moves"]["head.colour.x"] = {1.0}; },
         at + "motions[0]: moves: head.colour.x: the channel must be offset, euler or scale"},
        {"an axis of no kind", [](Json& j) { j["motions"][0]["moves"]["head.euler.w"] = {1.0}; },
         at + "motions[0]: moves: head.euler.w: the axis must be x, y or z"},
        {"a move without its axis", [](Json& j) { j["motions"][0]["moves"]["head.euler"] = {1.0}; },
         at + "motions[0]: moves: head.euler: must be part.channel.axis (for example armL.euler.z)"},
        {"an empty move", [](Json& j) { j["motions"][4]["moves"]["hips.euler.y"] = Json::array(); },
         at + "motions[4]: moves: hips.euler.y: must be a list of a number to start from and terms"},
        {"a wave of no kind", [](Json& j) { j["motions"][4]["moves"]["hips.euler.y"] = Json::array({Json::array({25.0, "square"})}); },
         at + "motions[4]: moves: hips.euler.y: each term must be [amplitude, wave] or [amplitude, wave, wave] with waves of the list"},
        {"a term without its amplitude", [](Json& j) { j["motions"][8]["moves"]["head.euler.y"] = Json::array({Json::array({"sin3", "arch"})}); },
         at + "motions[8]: moves: head.euler.y: each term must be [amplitude, wave] or [amplitude, wave, wave] with waves of the list"},
        {"a second number to start from", [](Json& j) { j["motions"][0]["moves"]["armL.euler.z"] = {-4.0, -2.0}; },
         at + "motions[0]: moves: armL.euler.z: each term must be [amplitude, wave] or [amplitude, wave, wave] with waves of the list"},
    };
    support::ExpectRefusals(motions, cases, RegisterError);
}

} // namespace
