/*
 * Registers edited copies of the overlay's committed JSON layout, then compares either the exact
 * message of the refusal or the canvas that results. The fixture reads the committed layout and
 * the resource roots before a test changes anything. Registration and roots are reached through
 * static calls, so a change outlives the test body, and the fixture's destructor has to undo it.
 * The committed layout is therefore both the base of the edits and the state returned to.
 */
#include "UIFixture.h"

#include "content/UICanvasTemplate.h"
#include "support/TableRefusals.h"
#include "support/TempFolder.h"
#include "ui/PlayInfoBox.h"
#include "ui/UIParticleSystem.h"

#include "engine/ResourceError.h"
#include "engine/Resources.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using namespace orbeat;
using Json = nlohmann::json;

namespace {

constexpr const char* layoutPath = "Content/OverlayLayout";

// Registers the overlay over a layout of its own given as text; the committed one again afterwards.
class OverlayLayoutTest : public UITest {
protected:
    // The order matters: Register reads the layout again, so the roots must be back and the test's
    // own text gone by then. With the roots still on an empty folder it would throw, and an
    // exception leaving a destructor ends the program.
    ~OverlayLayoutTest() override {
        engine::Resources::SetRoots(roots);
        engine::Resources::RemoveAdded(layoutPath);
        UICanvasTemplate::Register();
    }

    // The message of the error that registering the overlay over `text` gives ("" when none).
    static std::string RegisterError(const std::string& text) {
        return support::RegisterErrorWith(layoutPath, text, [] { UICanvasTemplate::Register(); });
    }

    // Taken by value when the fixture is constructed, so a later SetRoots in a test does not alter
    // what the destructor restores.
    const std::vector<std::filesystem::path> roots = engine::Resources::Roots();
    // Constant, so a test that wants another layout edits a copy of it.
    const Json layout = Json::parse(engine::Resources::LoadText(layoutPath));
};

// Goes through parse and dump first, which shows that an error in the cases below comes from the
// edit and not from writing the JSON out again.
TEST_F(OverlayLayoutTest, TheCommittedLayoutRegisters) { EXPECT_EQ(RegisterError(layout.dump()), ""); }

// Each broken entry is refused with the resource path, where the entry is and what is wrong with it.
TEST_F(OverlayLayoutTest, BrokenEntriesNameThePathAndTheEntry) {
    const std::string at = "resource \"Content/OverlayLayout\": ";
    const std::string colour = "must be a colour [red, green, blue] or [red, green, blue, alpha], each from 0 to 1";
    // A case is a name, one edit of the layout and the whole message expected. The edits reach up
    // to pieces[3], so the committed list needs at least four pieces: on a shorter one Json's
    // operator[] would fill the gap with nulls, and the refusal could name another entry. The last
    // case needs pieces[0] to be called ConfettiPink, and the prompt case needs a left edge of 100
    // or more, since right = 100 must not lie right of it.
    const std::vector<support::BrokenEntry> cases{
        {"a list at the top", [](Json& j) { j = Json::array(); }, at + "must be a JSON object"},
        {"no info box", [](Json& j) { j.erase("infoBox"); }, at + "infoBox: is missing"},
        {"a panel the overlay does not have", [](Json& j) { j["scoreBox"] = Json::object(); },
         at + "scoreBox: is not a member of this entry"},
        {"a member of no box", [](Json& j) { j["hitErrorBar"]["width"] = 560; }, at + "hitErrorBar: width: is not a member of this entry"},
        {"a text box without its font size", [](Json& j) { j["infoBox"]["songName"].erase("fontSize"); },
         at + "infoBox: songName: fontSize: is missing"},
        {"a box that is a number", [](Json& j) { j["successPanel"]["top"] = 350; }, at + "successPanel: top: must be an object"},
        {"a position of one number", [](Json& j) { j["infoBox"]["trackKind"]["at"] = {26}; },
         at + "infoBox: trackKind: at: must be a pair [x, y] of numbers from -4000 to 4000"},
        {"a position far off the screen", [](Json& j) { j["pauseButton"]["at"] = {-28, -9000}; },
         at + "pauseButton: at: must be a pair [x, y] of numbers from -4000 to 4000"},
        {"a negative size", [](Json& j) { j["pauseMenu"]["choiceSize"] = {-136, 136}; },
         at + "pauseMenu: choiceSize: must be a pair [x, y] of numbers from 0 to 4000"},
        {"a size in words", [](Json& j) { j["defeatPanel"]["heartRate"]["size"] = "wide"; },
         at + "defeatPanel: heartRate: size: must be a pair [x, y] of numbers from 0 to 4000"},
        {"no reference rectangle to speak of", [](Json& j) { j["referenceSize"] = {0, 0}; },
         at + "referenceSize: must be a pair [x, y] of numbers from 100 to 4000"},
        {"a font too small to read", [](Json& j) { j["hint"]["fontSize"] = 2; }, at + "hint: fontSize: must be a number from 8 to 200"},
        {"a portrait scale that shrinks", [](Json& j) { j["hitErrorBar"]["portraitScale"] = 0.5; },
         at + "hitErrorBar: portraitScale: must be a number from 1 to 4"},
        {"an alpha above one", [](Json& j) { j["colours"]["box"] = {0.06, 0.08, 0.15, 1.5}; }, at + "colours: box: " + colour},
        {"a colour of five parts", [](Json& j) { j["pauseMenu"]["selectorColour"] = {1, 1, 1, 1, 1}; },
         at + "pauseMenu: selectorColour: " + colour},
        {"a colour by name", [](Json& j) { j["colours"]["hint"] = "yellow"; }, at + "colours: hint: " + colour},
        {"a choice without its colour", [](Json& j) { j["pauseMenu"]["choiceColours"].erase("home"); },
         at + "pauseMenu: choiceColours: home: is missing"},
        {"half a tick", [](Json& j) { j["hitErrorBar"]["ticks"] = 2.5; }, at + "hitErrorBar: ticks: must be a whole number from 1 to 100"},
        {"a histogram without columns", [](Json& j) { j["hitErrorBox"]["columns"] = 0; },
         at + "hitErrorBox: columns: must be a whole number from 1 to 60"},
        {"a prompt that ends before it starts", [](Json& j) { j["resultPanels"]["prompt"]["right"] = 100; },
         at + "resultPanels: prompt: right: must be right of left"},
        {"no confetti", [](Json& j) { j["confetti"]["pieces"] = Json::array(); },
         at + "confetti: pieces: must be a list of at least one entry"},
        {"a piece that is a number", [](Json& j) { j["confetti"]["pieces"][2] = 7; }, at + "confetti: pieces[2]: must be an object"},
        {"a piece of no shape", [](Json& j) { j["confetti"]["pieces"][3]["shape"] = "Heart"; },
         at + "confetti: pieces[3]: shape: 'Heart' is not a shape of confetti"},
        {"a piece without a name", [](Json& j) { j["confetti"]["pieces"][0]["name"] = ""; },
         at + "confetti: pieces[0]: name: must be a text of at least one character"},
        {"two pieces of one name", [](Json& j) { j["confetti"]["pieces"][1]["name"] = "ConfettiPink"; },
         at + "confetti: pieces[1]: name: 'ConfettiPink' names an earlier piece too"},
    };
    support::ExpectRefusals(layout, cases, RegisterError);
}

TEST_F(OverlayLayoutTest, AFileThatIsNotJsonOrIsMissingIsAResourceError) {
    // A result of 0 from rfind with position 0 means that the message starts with this text. What
    // follows is left open, as it depends on the JSON parser's wording.
    EXPECT_EQ(RegisterError("{\"infoBox\": [").rfind("resource \"Content/OverlayLayout\": is not JSON: ", 0), 0u);
    // With no added text for the path and an empty folder as the one root, there is nowhere left
    // to find the layout.
    engine::Resources::RemoveAdded(layoutPath);
    const support::TempFolder empty("layout");
    engine::Resources::SetRoots({empty.Path()});
    try {
        UICanvasTemplate::Register();
        // Reached when Register returns normally; without it the test would pass although nothing
        // was thrown.
        ADD_FAILURE() << "no error";
    } catch (const engine::ResourceError& error) {
        EXPECT_STREQ(error.what(), "resource \"Content/OverlayLayout\": not found");
    }
}

// The overlay is built from the table: a box moved and resized there, and the confetti cut to one kind of
// piece, are what the canvas shows.
TEST_F(OverlayLayoutTest, TheCanvasIsBuiltFromTheTable) {
    Json changed = layout;
    changed["infoBox"]["margin"] = {40, 12};
    changed["infoBox"]["size"] = {900, 250};
    // Json::array states that a list of one is meant; plain braces around a single Json value can
    // be taken for the value itself.
    changed["confetti"]["pieces"] = Json::array({layout["confetti"]["pieces"][0]});
    // Stops here on a refusal, because the checks below would then look at a canvas that does not
    // come from the changed table.
    ASSERT_EQ(RegisterError(changed.dump()), "");

    // The test asks for the overlay only now, after registering, since a canvas made earlier would
    // not show the new numbers.
    const engine::RectTransform* box = PlayInfoBox::Ins()->GetGameObject()->GetComponent<engine::RectTransform>();
    EXPECT_EQ(box->AnchoredPosition(), engine::Vector2(40.0f, 12.0f));
    EXPECT_EQ(box->SizeDelta(), engine::Vector2(900.0f, 250.0f));
    const UIParticleSystem* confetti = UIManager::Ins()->GetGameObject()->GetComponentInChildren<UIParticleSystem>(true);
    ASSERT_EQ(confetti->particlePrefabs.size(), 1u);
    EXPECT_EQ(confetti->particlePrefabs[0].Name(), "ConfettiPink");
    // With one kind of piece the total has to equal eachParticleCount; pieces left from the full
    // list would raise it.
    EXPECT_EQ(confetti->ParticleCount(), confetti->eachParticleCount);
}

} // namespace
