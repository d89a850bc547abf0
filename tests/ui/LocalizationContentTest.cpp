/*
 * Checks the game's localisation table against the texts the game shows. The table's text is
 * loaded once and parsed once per language; the tests then look up keys from three sources: a list
 * written out here, the labels found under the overlay, and the captions of the pause menu. The
 * last test also switches the language while the menu exists and expects its labels to follow.
 */
#include "UIFixture.h"

#include "core/GameTypes.h"
#include "persistence/LocalizationTable.h"
#include "persistence/TextChanger.h"
#include "ui/PauseUI.h"

#include <regex>
#include <set>

using namespace orbeat;

namespace {

// A key the game shows and how many additional texts it receives ({0}, {1}, ...).
struct KeyUse {
    std::string key;
    int placeholders;
};

// Every key the code names, and the keys the settings rows build from their bases.
std::vector<KeyUse> KeysTheGameShows() {
    // This list is kept by hand, so a key newly used by the code is checked for its placeholders
    // only once it is added here. The number must match the text: PL_HeartRate with 2 needs both
    // {0} and {1}.
    std::vector<KeyUse> uses{
        {"PL_Stage", 0}, {"PL_Tutorial", 0}, {"PL_Special", 0}, {"CO_Speed", 1}, {"SE_Mode0_0", 0}, {"SE_Mode0_1", 0},
        {"SE_Monster0_0", 0}, {"PL_Tuto0M", 0}, {"PL_GoHome", 0}, {"PL_GoRetry", 0}, {"PL_GoHomeM", 0}, {"PL_GoRetryM", 0}, {"PL_GoEndingM", 0}, {"PL_HeartRate", 2},
        {"PL_Penalty", 0}, {"PL_Back", 0}, {"PL_Retry", 0}, {"PL_Setting", 0}, {"PL_Home", 0}, {"SE_Reset1", 0},
        {"SE_Reset2", 0}, {"SE_Reset3", 0}, {"SE_Reset4", 0}, {"MP_Stage", 1}, {"MP_Tutor", 1}, {"MP_Special", 1},
        {"MP_PlayT", 2}, {"MP_ClearT", 2}, {"MP_JPlayT", 1}, {"MP_JClearT", 1}, {"MP_SRec", 1}, {"MP_IntroM", 0},
        {"MP_Intro", 0}, {"LT_StartM", 0}, {"LT_Start", 0}, {"LT_Touch", 0}, {"LT_Long", 0}, {"LT_NConst", 0}, {"LT_Fin", 1}, {"ED_Thank", 0},
        {"ED_Yellow0", 0}, {"ED_Yellow1", 0}, {"SE_Lang0", 0},
    };
    for (const char* genre : {"MP_Rock", "MP_Funk", "MP_Jazz", "MP_EDM", "MP_Acoustic", "MP_Piano", "MP_WorldMusic",
                              "MP_Unknown", "MP_AcousticE", "MP_PianoE"})
        uses.push_back({genre, 1});
    for (int i = 0; i < tutorialTrackCount; ++i) uses.push_back({"PL_Tuto" + std::to_string(i), 0}); // a hint per tutorial
    const std::vector<std::pair<std::string, int>> settingRows{
        {"SE_Mode", 4}, {"SE_ModeA", 4}, {"SE_Monster", 5}, {"SE_MonsterA", 5}, {"SE_HeartRate", 2},
        {"SE_HeartRateA", 2}, {"SE_Zoom", 3}, {"SE_Switch", 2}, {"SE_Quality", 4}};
    // The count is the number of choices in a row: SE_Zoom with 3 adds SE_Zoom0, SE_Zoom1 and
    // SE_Zoom2, none of them taking a placeholder.
    for (const auto& [base, count] : settingRows)
        for (int i = 0; i < count; ++i) uses.push_back({base + std::to_string(i), 0});
    return uses;
}

class LocalizationContentTest : public UITest {
protected:
    // Must stay declared before the two tables: members are initialised in declaration order and
    // both are built from this text.
    const std::string table = engine::Resources::LoadText("Localization/Localization_csv");
    const LocalizationTable korean{table, 1};
    const LocalizationTable english{table, 2};
};

} // namespace

TEST_F(LocalizationContentTest, TheTableIsWellFormedAndHoldsEveryKeyInBothLanguagesWithItsPlaceholders) {
    for (const LocalizationTable* language : {&korean, &english}) {
        // The streamed part is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(language->MalformedLines().empty()) << "first malformed line " << language->MalformedLines().front();
        EXPECT_TRUE(language->DuplicateLines().empty()) << "first duplicate line " << language->DuplicateLines().front();
    }
    const std::regex placeholder(R"(\{(\d+)\})");
    for (const KeyUse& use : KeysTheGameShows()) {
        SCOPED_TRACE(use.key);
        for (const LocalizationTable* language : {&korean, &english}) {
            const auto found = language->Texts().find(use.key);
            // A missing key ends the test here, because found is dereferenced next; keys later in
            // the list are then not checked in that run.
            ASSERT_NE(found, language->Texts().end());
            const std::string& text = found->second;
            EXPECT_FALSE(text.empty());
            // As sets, the numbers may come in any order and repeat, since word order differs
            // between languages. A gap or an extra one fails: {0} and {2} do not match an expected
            // {0, 1}.
            std::set<int> seen;
            for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
                seen.insert(std::stoi((*it)[1].str()));
            std::set<int> expected;
            for (int i = 0; i < use.placeholders; ++i) expected.insert(i);
            EXPECT_EQ(seen, expected) << text;
        }
    }
    // The one key that is meant to show nothing.
    EXPECT_EQ(english.Texts().at("CO_None"), "");
    // at() throws for an absent key, so a missing entry fails the test instead of passing as an
    // empty text.
    EXPECT_EQ(korean.Texts().at("CO_None"), "");
}

TEST_F(LocalizationContentTest, EveryLabelOfTheOverlayHasATextInBothLanguages) {
    const std::vector<TextChanger*> changers =
        UIManager::Ins()->GetGameObject()->GetComponentsInChildren<TextChanger>(true);
    // Without this, an overlay with no labels would pass, as the loop would have nothing to check.
    ASSERT_FALSE(changers.empty());
    for (const TextChanger* changer : changers) {
        if (changer->Key().empty()) continue; // the hint: its key comes with each hint
        SCOPED_TRACE(changer->Key());
        EXPECT_EQ(korean.Texts().count(changer->Key()), 1u);
        EXPECT_EQ(english.Texts().count(changer->Key()), 1u);
    }
}

TEST_F(LocalizationContentTest, ThePauseMenuNamesItsButtonsInTheChosenLanguage) {
    engine::GameObject* menu = PauseUI::Ins()->GetGameObject();
    std::vector<std::string> captions;
    for (const TextChanger* changer : menu->GetComponentsInChildren<TextChanger>(true)) captions.push_back(changer->Key());
    EXPECT_EQ(captions, (std::vector<std::string>{"PL_Back", "PL_Retry", "PL_Setting", "PL_Home"}));
    // Looks the label up again on each call, so it reads the text as it stands after a language
    // change. The index follows the order of captions: 0 is PL_Back, 3 is PL_Home.
    const auto captionText = [menu](size_t i) {
        return menu->GetComponentsInChildren<TextChanger>(true)[i]->GetComponent<engine::TextLabel>()->Text();
    };
    EXPECT_EQ(captionText(0), "Resume");
    LocalizationManager::Ins()->LocalizationChange(Language::Korean);
    EXPECT_EQ(captionText(3), korean.Texts().at("PL_Home"));
}
