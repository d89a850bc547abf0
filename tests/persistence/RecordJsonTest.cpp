#include "persistence/RecordFormatError.h"
#include "persistence/RecordJson.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>

using namespace orbeat;

namespace {

std::vector<std::string> MemberNames(const nlohmann::ordered_json& object) {
    std::vector<std::string> names;
    for (auto it = object.begin(); it != object.end(); ++it) names.push_back(it.key());
    return names;
}

} // namespace

TEST(RecordJsonTest, SettingsAreWrittenByFieldNameInFieldOrderWithEnumerationsAsIntegers) {
    SettingData settings;
    settings.monsterFreq = MonsterFreq::VeryLow;
    settings.language = Language::Korean;
    settings.dPIFactor = DPIFactor::DPI1_000;
    const std::string text = RecordJson::Write(settings);
    const auto json = nlohmann::ordered_json::parse(text);
    const std::vector<std::string> expected{
        "playMode", "extraHeartRate", "monsterFreq", "zoom", "latency", "isMusicPreview", "isSlowMove",
        "language", "resWidth", "resHeight", "resRefreshRate", "isWindowMode", "isVsync", "fPSLimit",
        "antiAliasing", "graphicQuality", "dPIFactor", "volumeMusic", "volumeSFX", "character"};
    EXPECT_EQ(MemberNames(json), expected);
    EXPECT_EQ(json["monsterFreq"], 3);
    EXPECT_EQ(json["language"], 1);
    EXPECT_EQ(json["dPIFactor"], 3);
    EXPECT_NE(text.find("\n    \"playMode\": 0,"), std::string::npos) << "indented form:\n" << text;
    EXPECT_NE(text.find("\"latency\": 0.15,"), std::string::npos) << "shortest float form:\n" << text;
}

TEST(RecordJsonTest, ProgressIsWrittenByFieldNameInFieldOrder) {
    GameData gameData;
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
    EXPECT_EQ(json["stageDatas"][1]["playSecond"], 90.5);
    EXPECT_TRUE(json["tutorialDatas"].is_array());
    EXPECT_EQ(json["isFOC"], true);
}

TEST(RecordJsonTest, EveryFloatReadsBackToTheSameBits) {
    const float values[] = {0.15f, 0.1f, 1.0f / 3.0f, -0.05f, 0.6123457f, 59940.0f, 123456.79f, 1e-40f,
                            FLT_MIN, FLT_MAX, -FLT_MAX, std::nextafter(1.0f, 2.0f), -0.0f, 0.0f};
    for (float value : values) {
        SettingData settings;
        settings.latency = value;
        GameData gameData;
        gameData.stageDatas.push_back({1, value, value, 10});
        const SettingData settingsRead = RecordJson::ReadSettingData(RecordJson::Write(settings));
        const GameData gameRead = RecordJson::ReadGameData(RecordJson::Write(gameData));
        EXPECT_EQ(std::bit_cast<uint32_t>(settingsRead.latency), std::bit_cast<uint32_t>(value)) << value;
        EXPECT_EQ(std::bit_cast<uint32_t>(gameRead.stageDatas[0].playSecond), std::bit_cast<uint32_t>(value));
        EXPECT_EQ(std::bit_cast<uint32_t>(gameRead.stageDatas[0].clearSecond), std::bit_cast<uint32_t>(value));
    }
}

TEST(RecordJsonTest, AbsentMembersReadAsZeroAndUnknownMembersAreIgnored) {
    const SettingData settings = RecordJson::ReadSettingData(R"({"volumeSFX": 4, "unknown": {"x": [1, 2]}})");
    EXPECT_EQ(settings.volumeSFX, 4);
    EXPECT_EQ(settings.latency, 0.0f);
    EXPECT_EQ(settings.volumeMusic, 0);
    EXPECT_EQ(settings.fPSLimit, 0);
    EXPECT_EQ(static_cast<int>(settings.language), 0);
    EXPECT_EQ(static_cast<int>(settings.graphicQuality), 0);
    EXPECT_EQ(static_cast<int>(settings.dPIFactor), 0);

    const GameData gameData = RecordJson::ReadGameData(R"({"isFOS": true, "stageDatas": [{}, {"stars": 2}]})");
    EXPECT_TRUE(gameData.isFOS);
    ASSERT_EQ(gameData.stageDatas.size(), 2u);
    EXPECT_EQ(gameData.stageDatas[1].stars, 2);
    EXPECT_EQ(gameData.stageDatas[0].speedRecord, 0);
    EXPECT_TRUE(gameData.tutorialDatas.empty());
}

TEST(RecordJsonTest, IntegersWrittenAnotherWayAreIntegers) {
    const SettingData settings =
        RecordJson::ReadSettingData(R"({"fPSLimit": -1, "volumeMusic": 5.0, "volumeSFX": 1e1, "resWidth": 2147483647})");
    EXPECT_EQ(settings.fPSLimit, -1);
    EXPECT_EQ(settings.volumeMusic, 5);
    EXPECT_EQ(settings.volumeSFX, 10);
    EXPECT_EQ(settings.resWidth, std::numeric_limits<int32_t>::max());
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
    for (const std::string& text : eitherRecord) {
        EXPECT_THROW(RecordJson::ReadGameData(text), RecordFormatError) << text;
        EXPECT_THROW(RecordJson::ReadSettingData(text), RecordFormatError) << text;
    }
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
