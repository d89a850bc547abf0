/*
 * Checks how a comma-separated text table becomes the strings that labels show. The table tests
 * work on plain strings: rows are split, then columns, then cells are cleaned, with two regular
 * expressions as a second opinion on the splitting. The other tests mostly run labels in a
 * headless engine, where LocalizationManager reads the table in the settings language and raises
 * an event on a change, to which the TextChanger components listen to fill their labels again.
 * Table and settings file must be in place before a run first uses the managers, because these
 * read them when they come into being.
 */
#include "PersistenceFixture.h"

#include "persistence/LocalizationManager.h"
#include "persistence/LocalizationTable.h"
#include "persistence/SettingManager.h"
#include "persistence/TextChanger.h"
#include "persistence/TextFormat.h"

#include "engine/GameObject.h"
#include "engine/TextLabel.h"

#include <gmock/gmock.h>

#include <random>
#include <regex>

using namespace orbeat;

namespace {

// The table's two patterns as regular expressions, to hold the reader's splitting against.
std::vector<std::string> RegexSplit(const std::string& text, const std::regex& pattern) {
    // The piece after the last match is appended outside the loop, so a text without a match gives
    // one part and an empty text gives one empty part. Neither pattern can match an empty piece,
    // so start moves forward on every pass and the loop ends.
    std::vector<std::string> parts;
    auto start = text.cbegin();
    std::smatch match;
    while (std::regex_search(start, text.cend(), match, pattern)) {
        parts.emplace_back(start, match[0].first);
        start = match[0].second;
    }
    parts.emplace_back(start, text.cend());
    return parts;
}

// Alternatives are tried from left to right, so a two-character break is taken whole before a lone
// \n or \r is considered. "a\r\n\rb" is cut at \r\n and then at \r, giving "a", "" and "b".
const std::regex rowPattern("\r\n|\n\r|\n|\r");
// A comma separates when an even number of quotes follows it. In K,"a,b",c the inner comma has one
// quote after it and stays, while the other two have two and none. With an unclosed quote, as in
// K,"a,b, the first comma has one quote after it and the second none, so the parts are K,"a and b.
const std::regex columnPattern(",(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))");

// Copies the pieces into strings so that they compare with the regex result. The text behind the
// views must still be alive at the call.
std::vector<std::string> Strings(const std::vector<std::string_view>& views) {
    return {views.begin(), views.end()};
}

class LocalizationTest : public PersistenceTest {
protected:
    // TearDown drops the bytes again through ClearAdded, so a test that does not call this reads
    // the packaged table.
    void UseTable(const std::string& table) {
        engine::Resources::AddBytes(LocalizationManager::tablePath, std::vector<uint8_t>(table.begin(), table.end()));
    }
    // Takes effect when the settings are next read from disk, so call it before the run's first
    // use of them or follow it with Relaunch().
    void UseSettingsLanguage(int language) {
        WriteFile(persistent / "SettingData.json", "{\"language\": " + std::to_string(language) + "}");
    }
    // A label object with a text changer; the key is set the way a scene sets it, before the creation step.
    TextChanger* MakeLabel(const std::string& key, const std::string& initialText = "") {
        // The batch holds the creation step back until it goes out of scope at the return, so the
        // initial text and the key are both set by the time the changer first looks at its label.
        engine::Engine::BuildBatch batch;
        engine::GameObject* object = engine::GameObject::Create("Label");
        object->AddComponent<engine::TextLabel>()->SetText(initialText);
        TextChanger* changer = object->AddComponent<TextChanger>();
        changer->SetKey(key);
        return changer;
    }
    static std::string Shown(const TextChanger* changer) {
        return changer->GetComponent<engine::TextLabel>()->Text();
    }
};

// The column number equals the Language value: 1 is Korean and 2 is English, with the key in
// column 0. TIME has two placeholders, which shows that additional texts are filled in by
// position.
const char* const smallTable =
    "Key,Korean,English\n"
    "GREETING,안녕하세요,Hello\n"
    "STAGE,스테이지 {0},Stage {0}\n"
    "TIME,{0}분 · {1}%,{0} min · {1}%\n";

} // namespace

TEST(LocalizationTableTest, RowsSplitAtEveryLineBreakLikeThePattern) {
    // Runs of mixed breaks show the pairing: "\r\r\n\n\r" reads as \r, \r\n, \n\r and gives four
    // empty rows. A trailing break leaves an empty last row, so "a\n" gives "a" and "".
    const std::string tables[] = {
        "a\r\nb", "a\n\rb", "a\r\rb", "a\n\nb", "a\r\n\r\nb", "a\n\r\nb", "a\r\n\rb", "a\n", "\n", "", "abc",
        "a\rb\nc\r\nd\n\re", "\r\r\n\n\r",
    };
    for (const std::string& table : tables) {
        EXPECT_EQ(Strings(LocalizationTable::SplitRows(table)), RegexSplit(table, rowPattern))
            << testing::PrintToString(table);
    }
    // Written-out results, so that the splitter and the pattern cannot simply agree on a wrong
    // answer.
    EXPECT_EQ(Strings(LocalizationTable::SplitRows("a\n\rb")), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Strings(LocalizationTable::SplitRows("a\r\rb")), (std::vector<std::string>{"a", "", "b"}));
}

TEST(LocalizationTableTest, ColumnsSplitAtCommasOutsideQuotesLikeThePattern) {
    const std::string rows[] = {
        "K,a,b", "K,\"a,b\",c", "K,\"a,b\",\"c,d\"", "K,,", ",x,y", "K,\"x\"\"y\",z", "K", "", "\"\"",
        "K,\"a,b", "K,a\"b\"c,d", "\",\",\",\"", "K,\"\",\"\"",
    };
    for (const std::string& row : rows)
        EXPECT_EQ(Strings(LocalizationTable::SplitColumns(row)), RegexSplit(row, columnPattern)) << row;

    // The fixed seed gives the same 3000 rows on every run, so a failure can be repeated. Rows
    // have 0 to 13 characters, and a quarter of the alphabet is quotes, so unbalanced quoting
    // comes up often.
    std::mt19937 random(2024);
    const char alphabet[] = {'a', ',', '"', ' '};
    for (int i = 0; i < 3000; ++i) {
        std::string row(random() % 14, ' ');
        for (char& c : row) c = alphabet[random() % 4];
        ASSERT_EQ(Strings(LocalizationTable::SplitColumns(row)), RegexSplit(row, columnPattern)) << row;
    }
}

TEST(LocalizationTableTest, CellsLoseTheirOuterQuotesAndGainLineBreaks) {
    const std::pair<const char*, const char*> cases[] = {
        {"\"abc\"", "abc"},
        {"\"\"abc\"\"\"", "abc"},
        {"\"a\"\"b\"", "a\"\"b"},
        {" \"a\" ", " \"a\" "},
        {"first\\nsecond", "first\nsecond"},
        {"\"a,\\nb\"", "a,\nb"},
        {"a\\\\nb", "a\\\nb"},
        {"\\n", "\n"},
        {"a\\", "a\\"},
        {"\"", ""},
        {"", ""},
    };
    for (const auto& [cell, expected] : cases) EXPECT_EQ(LocalizationTable::CleanText(cell), expected) << cell;
}

TEST(LocalizationTableTest, EdgeRowsAreReadOrSkipped) {
    // Rows are numbered from 1 with the header included: the blank row is 4, the row with an empty
    // key 6, KOREAN_ONLY 7, UNTERMINATED 8, NO_COMMA 9 and the second PLAIN 10. The line lists
    // checked at the end rest on these positions, so a row inserted here shifts them.
    const std::string table =
        "KEY,\"header, not a row\",x\r\n"
        "PLAIN,하나,one\r\n"
        "QUOTED,\"쉼표, 있음\",\"comma, inside\"\r\n"
        "\r\n"
        "TWO_LINES,첫째\\n둘째,first\\nsecond\r\n"
        ",빈 키,empty key\r\n"
        "KOREAN_ONLY,한국어만\r\n"
        "UNTERMINATED,\"열린 따옴표,open quote\r\n"
        "NO_COMMA\r\n"
        "PLAIN,중복,duplicate\r\n"
        " SPACED ,\" 공백 \", spaced \r\n"
        "DOUBLED,\"\"\"인용\"\"\",\"say \"\"hi\"\"\"\r\n"
        "EMPTY,,\r\n";
    const LocalizationTable korean(table, 1);
    const LocalizationTable english(table, 2);
    // PLAIN keeps its first row's texts, not the duplicate's. In DOUBLED the quotes after hi
    // belong to the closing run and go with it, while the pair before hi stays. EMPTY is stored
    // with an empty text, which is not the same as a missing key.
    const std::map<std::string, std::pair<std::string, std::string>> expected{
        {"PLAIN", {"하나", "one"}},
        {"QUOTED", {"쉼표, 있음", "comma, inside"}},
        {"TWO_LINES", {"첫째\n둘째", "first\nsecond"}},
        {" SPACED ", {" 공백 ", " spaced "}},
        {"DOUBLED", {"인용", "say \"\"hi"}},
        {"EMPTY", {"", ""}},
    };
    for (const auto& [key, texts] : expected) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(korean.Texts().contains(key));
        ASSERT_TRUE(english.Texts().contains(key));
        EXPECT_EQ(korean.Texts().at(key), texts.first);
        EXPECT_EQ(english.Texts().at(key), texts.second);
    }
    EXPECT_EQ(korean.Texts().at("KOREAN_ONLY"), "한국어만");
    EXPECT_FALSE(english.Texts().contains("KOREAN_ONLY")) << "a row without the language's column is skipped";
    // The one extra key is KOREAN_ONLY. The exact size also rules out odd keys: split at its
    // second comma, the unterminated row would have the key UNTERMINATED,"열린 따옴표, which no lookup
    // here asks for.
    EXPECT_EQ(korean.Texts().size(), expected.size() + 1);
    EXPECT_EQ(english.Texts().size(), expected.size());
    EXPECT_FALSE(korean.Texts().contains("KEY"));
    EXPECT_FALSE(korean.Texts().contains(""));
    EXPECT_FALSE(korean.Texts().contains("UNTERMINATED"));
    // Rows 4 and 6, the blank one and the one with an empty key, are skipped without being listed.
    // Row 7 is malformed for English alone, since it has a Korean column.
    EXPECT_EQ(korean.MalformedLines(), (std::vector<int>{8, 9}));
    EXPECT_EQ(english.MalformedLines(), (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(korean.DuplicateLines(), (std::vector<int>{10}));
}

TEST(LocalizationTableTest, AnyBytesAreSurvived) {
    std::mt19937 random(99);
    for (int i = 0; i < 200; ++i) {
        std::string table(random() % 400, '\0');
        // About one character in five comes from the five that steer the parser (quote, comma,
        // both breaks, backslash); the rest are arbitrary bytes, zero included. Purely random
        // bytes would seldom reach the quoting and splitting paths.
        for (char& c : table) c = static_cast<char>(random() % 5 == 0 ? "\",\r\n\\"[random() % 5] : random() & 0xff);
        const LocalizationTable read(table, 1 + static_cast<int>(random() % 3));
        for (const auto& [key, text] : read.Texts()) EXPECT_FALSE(key.empty());
    }
}

TEST_F(LocalizationTest, TheTableIsReadInTheSettingsLanguage) {
    UseTable(smallTable);
    // 0 and 7 match neither language column, and the texts come out in English under the fixture's
    // English system language.
    const std::pair<int, const char*> cases[] = {{1, "안녕하세요"}, {2, "Hello"}, {0, "Hello"}, {7, "Hello"}};
    for (const auto& [language, greeting] : cases) {
        SCOPED_TRACE(language);
        UseSettingsLanguage(language);
        // The managers of the previous pass have already read their files, so a new run is needed
        // for the new language to be seen.
        Relaunch();
        EXPECT_EQ(LocalizationManager::Ins()->GetString("GREETING"), greeting);
    }
    LocalizationManager& localization = *LocalizationManager::Ins();
    EXPECT_TRUE(localization.HasKey("STAGE"));
    EXPECT_FALSE(localization.HasKey("MISSING"));
    EXPECT_EQ(localization.GetString("MISSING"), std::nullopt);
    // The form with an output argument reports a missing key by returning false and leaves the
    // caller's string as it was. On success it hands out the raw text, with {0} still unfilled.
    std::string text = "unchanged";
    EXPECT_FALSE(localization.GetString("MISSING", text));
    EXPECT_EQ(text, "unchanged");
    EXPECT_TRUE(localization.GetString("STAGE", text));
    EXPECT_EQ(text, "Stage {0}");
    EXPECT_EQ(engine::Engine::Current().Find("LocalizationManager")->GetComponent<LocalizationManager>(), &localization);
}

TEST_F(LocalizationTest, AMissingTableLeavesNoTextsAndNoCrash) {
    // The roots outlive the engine, so they are kept and put back before the checks. The manager
    // and the label are made while stderr is captured, because the failed load is reported there.
    const auto roots = engine::Resources::Roots();
    engine::Resources::SetRoots({root / "no assets"});
    testing::internal::CaptureStderr();
    LocalizationManager& localization = *LocalizationManager::Ins();
    TextChanger* label = MakeLabel("GREETING", "before");
    const std::string errors = testing::internal::GetCapturedStderr();
    engine::Resources::SetRoots(roots);
    EXPECT_FALSE(localization.HasKey("PL_Stage"));
    EXPECT_EQ(Shown(label), "");
    EXPECT_THAT(errors, testing::HasSubstr("Localization/Localization_csv"));
}

TEST_F(LocalizationTest, ALanguageChangeRaisesTheEventWithTheNewTextsInPlace) {
    UseTable(smallTable);
    LocalizationManager& localization = *LocalizationManager::Ins();
    std::vector<std::string> seen;
    // The listener looks the text up during the event, so it would record the old language if the
    // event were raised before the texts were replaced.
    localization.OnLocalizationChangeEvent.Add([&] { seen.push_back(localization.GetString("GREETING").value_or("")); });
    localization.LocalizationChange(Language::Korean);
    localization.LocalizationChange(Language::English);
    EXPECT_EQ(seen, (std::vector<std::string>{"안녕하세요", "Hello"}));
    localization.LocalizationCSVRead(Language::Korean);
    EXPECT_EQ(seen.size(), 2u) << "reading alone raises nothing";
}

TEST_F(LocalizationTest, LabelsShowTheirKeyFilledWithTheirAdditionalTexts) {
    UseTable(smallTable);
    TextChanger* greeting = MakeLabel("GREETING", "placeholder");
    EXPECT_EQ(Shown(greeting), "Hello") << "the creation step shows the key";
    TextChanger* stage = MakeLabel("STAGE");
    stage->TextChange(std::vector<std::string>{"12"});
    EXPECT_EQ(Shown(stage), "Stage 12");
    // A new key and new texts replace the old ones together. 2.25 is exact in binary and lies
    // midway between 2.2 and 2.3, so the expected 2.3 fixes that halves round away from zero
    // rather than to the even digit.
    stage->TextChange("TIME", {TextFormat::Fixed(2.25, 1), TextFormat::Fixed(12.5, 1)});
    EXPECT_EQ(Shown(stage), "2.3 min · 12.5%");
    stage->TextChange("MISSING");
    EXPECT_EQ(Shown(stage), "") << "a key the table lacks shows nothing";
    // An empty key differs from an unknown one: the unknown key blanks the label, the empty one
    // leaves the scene's text alone.
    TextChanger* unkeyed = MakeLabel("", "kept");
    EXPECT_EQ(Shown(unkeyed), "kept");
    unkeyed->TextChange(std::vector<std::string>{"1"});
    EXPECT_EQ(Shown(unkeyed), "kept") << "without a key the label keeps its text";

    greeting->TextColorChange(engine::Color(1.0f, 0.5f, 0.0f, 0.25f));
    const float* color = greeting->GetComponent<engine::TextLabel>()->Color();
    EXPECT_EQ(std::vector<float>(color, color + 4), (std::vector<float>{1.0f, 0.5f, 0.0f, 0.25f}));
}

TEST_F(LocalizationTest, ATextChangeBeforeTheCreationStepShowsAtOnceAndIsNotOverwritten) {
    UseTable(smallTable);
    engine::GameObject* object = engine::GameObject::Create("Hint");
    // On an inactive object the creation step waits until SetActive(true), which lets TextChange
    // come first.
    object->SetActive(false);
    auto* label = object->AddComponent<engine::TextLabel>();
    auto* changer = object->AddComponent<TextChanger>();
    changer->TextChange("STAGE", {"3"});
    EXPECT_EQ(label->Text(), "Stage 3");
    // Acts as a marker: if the creation step rendered the key again, the label would go back to
    // "Stage 3".
    label->SetText("set by hand");
    object->SetActive(true);
    EXPECT_EQ(label->Text(), "set by hand");
    EXPECT_EQ(LocalizationManager::Ins()->OnLocalizationChangeEvent.Count(), 1u) << "subscribed once";
}

TEST_F(LocalizationTest, ATextChangeWhileATemplateIsBuiltShowsOnceTheBuildEnds) {
    UseTable(smallTable);
    TextChanger* changer = nullptr;
    {
        // Here it is the batch that delays the creation step, and the object is active. The text
        // is checked after the scope closes, and the count shows that TextChange and the creation
        // step together subscribe once.
        engine::Engine::BuildBatch batch;
        engine::GameObject* object = engine::GameObject::Create("Hint");
        object->AddComponent<engine::TextLabel>();
        changer = object->AddComponent<TextChanger>();
        changer->TextChange("STAGE", {"2"});
    }
    EXPECT_EQ(Shown(changer), "Stage 2");
    EXPECT_EQ(LocalizationManager::Ins()->OnLocalizationChangeEvent.Count(), 1u);
}

TEST_F(LocalizationTest, SwitchingTheLanguageRowReRendersEveryLabelAndIsSaved) {
    UseTable(smallTable);
    UseSettingsLanguage(1);
    TextChanger* greeting = MakeLabel("GREETING");
    TextChanger* time = MakeLabel("TIME");
    // These texts are given once, in Korean, and must be kept by the changer so that each language
    // switch can fill the new pattern with them.
    time->TextChange(std::vector<std::string>{"1.5", "20.0"});
    TextChanger* hidden = MakeLabel("STAGE");
    hidden->TextChange(std::vector<std::string>{"4"});
    hidden->GetGameObject()->SetActive(false);
    EXPECT_EQ(Shown(greeting), "안녕하세요");
    EXPECT_EQ(Shown(time), "1.5분 · 20.0%");

    // true steps the option forward, from Korean (1) to English (2), and false further down steps
    // it back.
    SettingManager::Ins()->SetOptionIndex(OptionItem::Language, true);
    EXPECT_EQ(SettingManager::Ins()->Language(), Language::English);
    EXPECT_EQ(Shown(greeting), "Hello");
    EXPECT_EQ(Shown(time), "1.5 min · 20.0%");
    EXPECT_EQ(Shown(hidden), "Stage 4") << "inactive labels follow too";
    EXPECT_THAT(ReadFile(persistent / "SettingData.json"), testing::HasSubstr("\"language\": 2,"));

    SettingManager::Ins()->SetOptionIndex(OptionItem::Language, false);
    EXPECT_EQ(Shown(greeting), "안녕하세요");
    EXPECT_EQ(Shown(hidden), "스테이지 4");
}

TEST_F(LocalizationTest, ADestroyedLabelNoLongerListens) {
    UseTable(smallTable);
    TextChanger* kept = MakeLabel("GREETING");
    TextChanger* gone = MakeLabel("GREETING");
    LocalizationManager& localization = *LocalizationManager::Ins();
    EXPECT_EQ(localization.OnLocalizationChangeEvent.Count(), 2u);
    // The object is gone once the frame has run, so the count is taken after it. A listener left
    // behind would be called on a destroyed component by the language change below.
    engine::Destroy(gone->GetGameObject());
    engine->RunFrame();
    EXPECT_EQ(localization.OnLocalizationChangeEvent.Count(), 1u);
    localization.LocalizationChange(Language::Korean);
    EXPECT_EQ(Shown(kept), "안녕하세요");
}

TEST_F(LocalizationTest, ThePackagedTableHoldsEveryKeyTheGameNamesInBothLanguages) {
    // Key and the number of additional texts it receives.
    const std::pair<const char*, int> keys[] = {
        {"PL_Tuto0M", 0}, {"PL_Tuto0", 0}, {"PL_Tuto1", 0}, {"PL_Tuto2", 0}, {"PL_Tuto3", 0}, {"PL_Tuto4", 0},
        {"PL_Stage", 0}, {"PL_Tutorial", 0}, {"PL_Special", 0}, {"CO_Speed", 1},
        {"SE_Mode0", 0}, {"SE_Mode0_0", 0}, {"SE_Mode0_1", 0}, {"SE_Mode1", 0}, {"SE_Mode2", 0}, {"SE_Mode3", 0},
        {"SE_Monster0", 0}, {"SE_Monster0_0", 0}, {"SE_Monster1", 0}, {"SE_Monster2", 0}, {"SE_Monster3", 0},
        {"SE_Monster4", 0}, {"CO_None", 0}, {"SE_Reset1", 0}, {"SE_Reset2", 0}, {"SE_Reset3", 0}, {"SE_Reset4", 0},
        {"MP_Rock", 1}, {"MP_Funk", 1}, {"MP_Jazz", 1}, {"MP_EDM", 1}, {"MP_Acoustic", 1}, {"MP_Piano", 1},
        {"MP_WorldMusic", 1}, {"MP_Unknown", 1}, {"MP_AcousticE", 1}, {"MP_PianoE", 1},
        {"MP_Stage", 1}, {"MP_Tutor", 1}, {"MP_Special", 1}, {"MP_PlayT", 2}, {"MP_ClearT", 2}, {"MP_JPlayT", 1},
        {"MP_JClearT", 1}, {"MP_SRec", 1}, {"MP_IntroM", 0}, {"MP_Intro", 0}, {"LT_StartM", 0},
        {"LT_Start", 0}, {"LT_Touch", 0}, {"LT_Long", 0}, {"LT_NConst", 0}, {"LT_Fin", 1}, {"PL_GoHome", 0},
        {"PL_GoRetry", 0}, {"PL_GoHomeM", 0}, {"PL_GoRetryM", 0}, {"ED_Thank", 0}, {"ED_Yellow0", 0}, {"ED_Yellow1", 0},
    };
    // No UseTable() here, so this loads the table that ships with the game.
    const std::string table = engine::Resources::LoadText(LocalizationManager::tablePath);
    for (int language : {1, 2}) {
        SCOPED_TRACE(language);
        const LocalizationTable read(table, language);
        // A row lacking this language's column would be listed here, so an empty list in both
        // passes means that no row misses a translation.
        EXPECT_TRUE(read.MalformedLines().empty()) << testing::PrintToString(read.MalformedLines());
        EXPECT_TRUE(read.DuplicateLines().empty()) << testing::PrintToString(read.DuplicateLines());
        for (const auto& [key, arguments] : keys) {
            SCOPED_TRACE(key);
            ASSERT_TRUE(read.Texts().contains(key));
            const std::string& text = read.Texts().at(key);
            EXPECT_EQ(text.empty(), std::string(key) == "CO_None");
            // Placeholders must match the count exactly: with 2 additional texts, {0} and {1} are
            // present and {2} is not. A missing one would drop a value, and a surplus one would
            // stay visible in the label.
            for (int i = 0; i < 3; ++i) {
                const bool hasPlaceholder = text.find("{" + std::to_string(i) + "}") != std::string::npos;
                EXPECT_EQ(hasPlaceholder, i < arguments) << text;
            }
        }
    }
    // Guards against both passes having read the same column.
    EXPECT_NE(LocalizationTable(table, 1).Texts().at("PL_Stage"), LocalizationTable(table, 2).Texts().at("PL_Stage"));
}
