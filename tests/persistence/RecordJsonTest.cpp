/*
 * Pins down the JSON form of the two saved records, SettingData and GameData, and how strictly it
 * is read back. Writing is checked for member names, order and number forms, and by reading the
 * result again. Reading comes in two forms: one takes a list of problems, reports what does not
 * fit and reads the rest, while the other accepts nothing but the exact record and throws
 * RecordFormatError. Texts nested too deeply or too long are refused by both forms.
 */
#include "persistence/RecordFormatError.h"
#include "persistence/RecordJson.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using namespace orbeat;
using json = nlohmann::json;

namespace {

// Takes an ordered_json because the plain json type sorts its members by name, which would hide
// the order in the text.
std::vector<std::string> MemberNames(const nlohmann::ordered_json& object) {
    std::vector<std::string> names;
    for (auto it = object.begin(); it != object.end(); ++it) names.push_back(it.key());
    return names;
}

} // namespace

TEST(RecordJsonTest, SettingsAreWrittenByFieldNameInFieldOrderWithEnumerationsAsIntegers) {
    SettingData settings;
    // The three enumerations get chosen values so that their integers can be checked below; the
    // other members keep their defaults.
    settings.monsterFreq = MonsterFreq::VeryLow;
    settings.language = Language::Korean;
    settings.dPIFactor = DPIFactor::DPI1_000;
    const std::string text = RecordJson::Write(settings);
    const auto json = nlohmann::ordered_json::parse(text);
    const std::vector<std::string> expected{
        "playMode", "extraHeartRate", "monsterFreq", "zoom", "latency", "isMusicPreview", "isSlowMove",
        "language", "resWidth", "resHeight", "resRefreshRate", "isWindowMode", "isVsync", "fPSLimit",
        "antiAliasing", "graphicQuality", "dPIFactor", "volumeMusic", "volumeSFX", "character", "isHitErrorBar"};
    EXPECT_EQ(MemberNames(json), expected);
    EXPECT_EQ(json["monsterFreq"], 3);
    EXPECT_EQ(json["language"], 1);
    EXPECT_EQ(json["dPIFactor"], 3);
    EXPECT_NE(text.find("\n    \"playMode\": 0,"), std::string::npos) << "indented form:\n" << text;
    // As a double, 0.15f would print as 0.15000000596046448, so the number has to be formatted as
    // a float to come out as 0.15.
    EXPECT_NE(text.find("\"latency\": 0.15,"), std::string::npos) << "shortest float form:\n" << text;
}

TEST(RecordJsonTest, ProgressIsWrittenByFieldNameInFieldOrder) {
    GameData gameData;
    // The two flags combine to 3, which is written as one integer.
    gameData.gameProgress = GameProgress::Latency | GameProgress::Tutorial0;
    gameData.stageDatas.resize(2);
    gameData.stageDatas[1] = {3, 90.5f, 60.25f, 15};
    gameData.isFOC = true;
    const auto json = nlohmann::ordered_json::parse(RecordJson::Write(gameData));
    EXPECT_EQ(MemberNames(json), (std::vector<std::string>{"gameProgress", "stageDatas", "tutorialDatas",
                                                           "specialDatas", "isFOS", "isFOC"}));
    EXPECT_EQ(json["gameProgress"], 3);
    EXPECT_EQ(MemberNames(json["stageDatas"][1]),
              (std::vector<std::string>{"stars", "playSecond", "clearSecond", "speedRecord"}));
    // 90.5 is exact in binary, so the float and the parsed double compare equal without a
    // tolerance.
    EXPECT_EQ(json["stageDatas"][1]["playSecond"], 90.5);
    EXPECT_TRUE(json["tutorialDatas"].is_array());
    EXPECT_EQ(json["isFOC"], true);
}

TEST(RecordJsonTest, EveryFloatReadsBackToTheSameBits) {
    // Covers a subnormal (1e-40f), the neighbour of 1 and both signs of zero. The shortest form of
    // FLT_MAX, 3.4028235e38, is as a double slightly above FLT_MAX, so a reader that compared it
    // with the limit before rounding to float would lose it.
    const float values[] = {0.15f, 0.1f, 1.0f / 3.0f, -0.05f, 0.6123457f, 59940.0f, 123456.79f, 1e-40f,
                            FLT_MIN, FLT_MAX, -FLT_MAX, std::nextafter(1.0f, 2.0f), -0.0f, 0.0f};
    for (float value : values) {
        SettingData settings;
        settings.latency = value;
        GameData gameData;
        gameData.stageDatas.push_back({1, value, value, 10});
        const SettingData settingsRead = RecordJson::ReadSettingData(RecordJson::Write(settings));
        const GameData gameRead = RecordJson::ReadGameData(RecordJson::Write(gameData));
        // Bits are compared because -0.0f == 0.0f holds, and a lost sign would go unnoticed.
        EXPECT_EQ(std::bit_cast<uint32_t>(settingsRead.latency), std::bit_cast<uint32_t>(value)) << value;
        EXPECT_EQ(std::bit_cast<uint32_t>(gameRead.stageDatas[0].playSecond), std::bit_cast<uint32_t>(value));
        EXPECT_EQ(std::bit_cast<uint32_t>(gameRead.stageDatas[0].clearSecond), std::bit_cast<uint32_t>(value));
    }
}

// What is not exactly the record is listed and the rest is read; a reader that takes only the exact record
// refuses it.
TEST(RecordJsonTest, MissingAndUnknownMembersAreListedAndTheRestIsRead) {
    // The fallback stands for the settings in use before the read; its values are picked so that
    // they can be recognised in the result.
    SettingData fallback;
    fallback.latency = 0.2f;
    fallback.volumeMusic = 7;
    std::vector<std::string> problems;
    const std::string settingsText = R"({"volumeSFX": 4, "unknown": {"x": [1, 2]}})";
    const SettingData settings = RecordJson::ReadSettingData(settingsText, fallback, problems);
    EXPECT_EQ(settings.volumeSFX, 4);
    EXPECT_EQ(settings.latency, 0.2f) << "a missing member keeps the fallback's value";
    EXPECT_EQ(settings.volumeMusic, 7);
    EXPECT_EQ(problems.size(), 20u) << "19 missing members and one unknown";
    EXPECT_THAT(problems, ::testing::Contains("member \"latency\" is missing"));
    // Unknown members are reported after the missing ones, so the last entry is the unknown one.
    EXPECT_EQ(problems.back(), "member \"unknown\" is not part of the record");
    EXPECT_THROW(RecordJson::ReadSettingData(settingsText), RecordFormatError);

    // Emptied so that the checks below can match messages of the progress read alone.
    problems.clear();
    // The empty entry must still take its place in the list: dropping it would move the second
    // stage's stars to index 0. Progress has no fallback, so what is missing there stays zero or
    // empty.
    const std::string progressText = R"({"isFOS": true, "stageDatas": [{}, {"stars": 2}], "stageDatXs": []})";
    const GameData gameData = RecordJson::ReadGameData(progressText, problems);
    EXPECT_TRUE(gameData.isFOS);
    ASSERT_EQ(gameData.stageDatas.size(), 2u);
    EXPECT_EQ(gameData.stageDatas[1].stars, 2);
    EXPECT_EQ(gameData.stageDatas[0].speedRecord, 0);
    EXPECT_TRUE(gameData.tutorialDatas.empty());
    EXPECT_THAT(problems, ::testing::Contains("member \"tutorialDatas\" is missing"));
    EXPECT_THAT(problems, ::testing::Contains("member \"stars\" of stageDatas entry 0 is missing"));
    EXPECT_THAT(problems, ::testing::Contains("member \"stageDatXs\" is not part of the record"));
    EXPECT_THROW(RecordJson::ReadGameData(progressText), RecordFormatError);
}

// A damaged settings member is listed and keeps the fallback's value; the others are read.
TEST(RecordJsonTest, DamagedSettingsMembersKeepTheFallback) {
    SettingData fallback;
    fallback.latency = 0.15f;
    fallback.volumeMusic = 10;
    fallback.language = Language::Korean;
    // exact differs from the fallback in volumeSFX alone, a member that is not damaged below.
    // Comparing with exact therefore shows two things at once: the damaged member fell back, and
    // volumeSFX was really read from the text.
    SettingData exact = fallback;
    exact.volumeSFX = 3;
    // The plain json type sorts members by name, so the reader gets them in another order than the
    // writer's and must not report that.
    json document = json::parse(RecordJson::Write(exact));
    const std::pair<const char*, json> damage[] = {
        {"latency", "0.15"}, {"latency", 1e39}, {"latency", nullptr}, {"language", 1.5},
        {"volumeMusic", 99999999999LL}, {"isVsync", 0}, {"character", {{"id", 1}}},
    };
    for (const auto& [member, value] : damage) {
        SCOPED_TRACE(std::string(member) + " = " + value.dump());
        // Each case starts from a fresh copy, so that one damaged member gives exactly one
        // problem.
        json damaged = document;
        damaged[member] = value;
        std::vector<std::string> problems;
        const SettingData read = RecordJson::ReadSettingData(damaged.dump(), fallback, problems);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(member), std::string::npos) << problems[0];
        EXPECT_EQ(RecordJson::Write(read), RecordJson::Write(exact)) << "the member keeps the fallback, the rest is read";
    }
}

TEST(RecordJsonTest, IntegersWrittenAnotherWayAreIntegers) {
    std::vector<std::string> problems;
    // 5.0 and 1e1 have whole values and are read as 5 and 10, and 2147483647 is the largest value
    // that fits. The absent members add to the problems, so the list is not checked here.
    const SettingData settings = RecordJson::ReadSettingData(
        R"({"fPSLimit": -1, "volumeMusic": 5.0, "volumeSFX": 1e1, "resWidth": 2147483647})", SettingData{}, problems);
    EXPECT_EQ(settings.fPSLimit, -1);
    EXPECT_EQ(settings.volumeMusic, 5);
    EXPECT_EQ(settings.volumeSFX, 10);
    EXPECT_EQ(settings.resWidth, std::numeric_limits<int32_t>::max());
}

// Deep nesting and oversized texts are refused before anything is built from them, quickly and without
// running out of stack, and the message quotes nothing of them.
TEST(RecordJsonTest, DepthAndSizeAreBounded) {
    const std::string deep = "{\"stageDatas\": " + std::string(200000, '[') + std::string(200000, ']') + "}";
    // The outer object counts as one level, so maxDepth - 1 arrays inside it reach the limit
    // exactly, and maxDepth arrays go one level past it.
    const std::string justDeepEnough = "{\"x\": " + std::string(RecordJson::maxDepth - 1, '[') +
                                       std::string(RecordJson::maxDepth - 1, ']') + "}";
    const std::string tooDeep = "{\"x\": " + std::string(RecordJson::maxDepth, '[') +
                                std::string(RecordJson::maxDepth, ']') + "}";
    // The nine characters around the filling put the text just over the size limit.
    std::string hugeText = "{\"x\": \"";
    hugeText.append(RecordJson::maxTextBytes, 'a');
    hugeText += "\"}";
    const std::string& huge = hugeText;
    for (const std::string* text : {&deep, &tooDeep, &huge}) {
        std::vector<std::string> problems;
        // Caught by hand rather than with EXPECT_THROW so that the length of the message can be
        // checked: under 100 characters, it cannot be carrying the text along.
        try {
            RecordJson::ReadGameData(*text, problems);
            ADD_FAILURE() << "read " << text->size() << " bytes";
        } catch (const RecordFormatError& error) {
            EXPECT_LT(std::string(error.what()).size(), 100u);
        }
        // Passing a problem list does not soften these limits; the lenient form throws too.
        EXPECT_THROW(RecordJson::ReadSettingData(*text, SettingData{}, problems), RecordFormatError);
    }
    std::vector<std::string> problems;
    // x is no member of the record, but for the lenient form that is a listed problem and not an
    // exception.
    EXPECT_NO_THROW(RecordJson::ReadSettingData(justDeepEnough, SettingData{}, problems));
}

TEST(RecordJsonTest, TextThatIsNotTheRecordIsAFormatError) {
    // Damage either record can have, shown on a member both records have no use for and on their own.
    const std::string eitherRecord[] = {
        "",
        "   ",
        "not json",
        "{\"isFOS\": ",
        "null",
        "[]",
        "42",
        "\"GameData\"",
        R"({"a": 1} trailing)",
        R"({"a": 1, "a": 2})",
        R"({"unknown": {"b": 1, "b": 2}})",
        std::string("{\"x\": \"\xff\xfe\"}"),
        std::string("{\"x\": 1\0}", 9),
    };
    // The last text is built with its length, 9, because a string made from the bare literal would
    // end at the embedded zero and lose the closing brace.
    for (const std::string& text : eitherRecord) {
        EXPECT_THROW(RecordJson::ReadGameData(text), RecordFormatError) << text;
        EXPECT_THROW(RecordJson::ReadSettingData(text), RecordFormatError) << text;
    }
    // The integers lie one past either end of the 32-bit range and, with 18446744073709551616, one
    // past the unsigned 64-bit range. 1e400 is too large even for a double, while 3.5e38 fits a
    // double but not a float.
    const std::string progress[] = {
        R"({"gameProgress": "3"})",
        R"({"gameProgress": null})",
        R"({"gameProgress": {"value": 3}})",
        R"({"gameProgress": [3]})",
        R"({"gameProgress": 2.5})",
        R"({"gameProgress": 2147483648})",
        R"({"gameProgress": -2147483649})",
        R"({"gameProgress": 18446744073709551616})",
        R"({"gameProgress": 1e400})",
        R"({"isFOS": 1})",
        R"({"isFOS": "true"})",
        R"({"isFOS": true, "isFOS": false})",
        R"({"stageDatas": {"0": {}}})",
        R"({"stageDatas": [1, 2]})",
        R"({"stageDatas": [null]})",
        R"({"tutorialDatas": [[]]})",
        R"({"specialDatas": "none"})",
        R"({"stageDatas": [{"playSecond": 3.5e38}]})",
        R"({"stageDatas": [{"playSecond": "100"}]})",
        R"({"stageDatas": [{"speedRecord": 15.5}]})",
        R"({"stageDatas": [{"stars": 1, "stars": 5}]})",
    };
    for (const std::string& text : progress) EXPECT_THROW(RecordJson::ReadGameData(text), RecordFormatError) << text;
    // The same kinds of damage that the lenient form lists and replaces by the fallback; the form
    // without a problem list throws.
    const std::string settings[] = {
        R"({"latency": "0.15"})",
        R"({"latency": 1e39})",
        R"({"latency": null})",
        R"({"language": 1.5})",
        R"({"volumeSFX": 99999999999})",
        R"({"isVsync": 0})",
        R"({"character": {"id": 1}})",
    };
    for (const std::string& text : settings) EXPECT_THROW(RecordJson::ReadSettingData(text), RecordFormatError) << text;
}
