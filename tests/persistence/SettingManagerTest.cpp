/*
 * Tests how the player's settings are loaded, repaired, stepped, shown and stored, and how the
 * display settings reach the engine. A typical test puts a JSON file in place, relaunches, and
 * then touches the manager, whose first use after a start reads the file, corrects it and applies
 * it. Checks compare three views of the same value: the record in memory, the member on disk and
 * the engine state. Order matters: the file, platform and device language must be set before the
 * manager is first used, because a later change to them is not seen until the next relaunch.
 */
#include "PersistenceFixture.h"

#include "persistence/RecordJson.h"
#include "persistence/SettingManager.h"

#include "engine/Application.h"
#include "engine/QualitySettings.h"
#include "engine/Screen.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

using namespace orbeat;
using nlohmann::json;

namespace {

// Adds shortcuts for the settings file to the shared persistence fixture. The two reading helpers
// both go through JSON, so enums compare as plain numbers and a test can check memory and disk
// with the same member name.
class SettingTest : public PersistenceTest {
protected:
    std::filesystem::path SettingPath() const { return persistent / "SettingData.json"; }
    // The first call after a start creates the manager, which loads the file and may rewrite it.
    // That is why some tests call this as a bare statement before they look at the disk or the
    // engine.
    SettingManager& Store() { return *SettingManager::Ins(); }
    // The new-file record with the members of overrides replaced, written in a compact layout.
    void WriteSettings(const json& overrides) {
        // Starting from a complete record keeps the unnamed members valid, so a test sees only the
        // effect of its overrides. The compact text differs from the writer's own layout, so a
        // later match with the writer's output shows that the manager really rewrote the file.
        json file = json::parse(RecordJson::Write(SettingData{}));
        file.update(overrides);
        WriteFile(SettingPath(), file.dump());
    }
    // Serializes the record in memory, so it shows what the manager holds even when nothing was
    // written. A name that does not exist yields a JSON null, which fails a comparison with a
    // number or flag instead of passing unnoticed.
    json Member(const char* name) { return json::parse(RecordJson::Write(Store().UserSetting()))[name]; }
    // Parses the file afresh on each call without going through the manager, so reading it cannot
    // trigger a load or a repair.
    json MemberOnDisk(const char* name) const { return json::parse(ReadFile(SettingPath()))[name]; }
};

} // namespace

TEST_F(SettingTest, ANewFileTakesTheLanguageFromTheDevice) {
    // Korean gives 1. Other languages, including German and the bare "C" locale, fall back to 2,
    // which is English.
    const std::pair<const char*, int> cases[] = {
        {"ko_KR.UTF-8", 1}, {"en_US.UTF-8", 2}, {"de_DE.UTF-8", 2}, {"C", 2}};
    for (const auto& [lang, expected] : cases) {
        SCOPED_TRACE(lang);
        // The previous round left a file holding its own language, and a stored language would win
        // over the device. Removing it makes this start a first start again.
        std::filesystem::remove(SettingPath());
        SetSystemLanguage(lang);
        Relaunch();
        EXPECT_EQ(static_cast<int>(Store().Language()), expected);
        EXPECT_EQ(MemberOnDisk("language"), expected);
    }
}

TEST_F(SettingTest, ANewFileHoldsTheNewFileValues) {
    Store();
    // The comparison ignores member order but not missing or extra members. The latency must be
    // stored as the short text 0.15: a float widened to double would read back as about
    // 0.15000000596 and differ from the 0.15 here.
    const json expected = {
        {"playMode", 0},       {"extraHeartRate", 0}, {"monsterFreq", 0},    {"zoom", 0},
        {"latency", 0.15},     {"isMusicPreview", false}, {"isSlowMove", false}, {"language", 2},
        {"resWidth", 0},       {"resHeight", 0},      {"resRefreshRate", 0}, {"isWindowMode", true},
        {"isVsync", false},    {"fPSLimit", 60},      {"antiAliasing", 0},   {"graphicQuality", 1},
        {"dPIFactor", 1},      {"volumeMusic", 10},   {"volumeSFX", 6},      {"character", 0},
        {"isHitErrorBar", true}};
    EXPECT_EQ(json::parse(ReadFile(SettingPath())), expected) << "the desktop build starts in a window";
    EXPECT_FALSE(engine::Screen::FullScreen());
    EXPECT_EQ(Store().VolumeSFX(), 6);
    EXPECT_EQ(Store().VolumeMusic(), 10);
    EXPECT_EQ(engine::QualitySettings::TargetFrameRate(), 60);
    EXPECT_EQ(engine::QualitySettings::VSyncCount(), 0);
    EXPECT_EQ(engine::QualitySettings::Level(), 1);
    // Resolution factor 1 is the 720p step, which renders at half of the 1440p step: 720 / 1440 =
    // 0.5.
    EXPECT_EQ(engine::QualitySettings::RenderScale(), 0.5f);
    EXPECT_EQ(engine::Engine::Current().Find("SettingManager")->GetComponent<SettingManager>(), &Store());
}

// Whatever is wrong with the file, the start must succeed, keep the old bytes as a backup and
// leave a valid file. Where the text is still readable JSON, its one member is damaged and the
// others are missing, so the result is again a full set of new values.
TEST_F(SettingTest, DamagedFilesOfEveryKindAreBackedUpAndReplacedByNewSettings) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(777);
    std::string randomBytes(300, '\0');
    for (char& byte : randomBytes) byte = static_cast<char>(random() & 0xff);
    // The contents are std::string rather than C strings because the random bytes may include
    // zeros, which would cut a C string short and spoil the byte-for-byte check.
    const std::pair<const char*, std::string> cases[] = {
        {"empty file", ""},
        {"not JSON", "volume = 3"},
        {"random bytes", randomBytes},
        {"an array", "[0, 0, 0]"},
        {"a string where a number belongs", R"({"volumeSFX": "loud"})"},
        {"an object where a number belongs", R"({"latency": {"ms": 150}})"},
        {"a fractional integer", R"({"zoom": 1.5})"},
        {"a huge number", R"({"fPSLimit": 1e300})"},
        {"a member given twice", R"({"playMode": 1, "playMode": 2})"},
        {"cut short", R"({"playMode": 1, "late)"},
        {"nested far too deep", "{\"zoom\": " + std::string(100000, '[') + std::string(100000, ']') + "}"},
    };
    // Korean differs from the English fallback, so the check also shows that a replacement file
    // asks the device for its language, just as a first file does.
    SetSystemLanguage("ko_KR.UTF-8");
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        WriteFile(SettingPath(), content);
        Relaunch();
        SettingData expected;
        // Language and window mode depend on the device and the platform, so they are set here by
        // hand instead of being left to the bare record.
        expected.language = Language::Korean;
        expected.isWindowMode = true;
        EXPECT_EQ(RecordJson::Write(Store().UserSetting()), RecordJson::Write(expected));
        EXPECT_EQ(ReadFile(SettingPath()), RecordJson::Write(expected));
        EXPECT_EQ(ReadFile(applicationData / "SettingData_BackUp_0.json"), content) << "byte for byte";
        // Backups are numbered upwards from 0. Without this removal the next case would be saved
        // under number 1 and the check would read the old backup.
        std::filesystem::remove(applicationData / "SettingData_BackUp_0.json");
    }
    // Counts the entries of the settings folder: the file itself must be the only one, with no
    // temporary file or backup left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(persistent), std::filesystem::directory_iterator()), 1);
}

// A member that is missing or damaged takes the value of a new file, not 0; what the player set stays,
// and the file as it was is kept as a backup before it is rewritten. Values in range are not tested.
TEST_F(SettingTest, MissingOrDamagedMembersTakeTheNewFileValueAndTheFileIsBackedUp) {
    // Mixes the kinds of trouble: a wrong type, a misspelled name, many absent members, and the
    // numbers 7 and 9, which are unusual but have the right type.
    const std::string original = R"({"volumeMusic": 3, "zoom": 7, "language": 9, "latencx": 0.3, "volumeSFX": "loud"})";
    WriteFile(SettingPath(), original);
    const SettingData settings = Store().UserSetting();
    EXPECT_EQ(settings.volumeMusic, 3);
    EXPECT_EQ(settings.volumeSFX, 6) << "damaged";
    EXPECT_EQ(settings.latency, 0.15f) << "missing, under a damaged name";
    EXPECT_EQ(settings.fPSLimit, 60);
    // Loading repairs members by presence and type. An integer outside the enum is kept here, so
    // code that uses zoom or language must cope with unknown numbers.
    EXPECT_EQ(static_cast<int>(settings.zoom), 7);
    EXPECT_EQ(static_cast<int>(settings.language), 9);
    EXPECT_EQ(engine::QualitySettings::Level(), 1);
    EXPECT_EQ(ReadFile(applicationData / "SettingData_BackUp_0.json"), original);
    // The rewritten file has to match the writer's output exactly. If the repair left anything
    // inexact, the second start below would repair again and create backup number 1.
    EXPECT_EQ(ReadFile(SettingPath()), RecordJson::Write(settings));
    // The next start finds an exact file: no new backup.
    Relaunch();
    Store();
    EXPECT_FALSE(std::filesystem::exists(applicationData / "SettingData_BackUp_1.json"));
}

// A file written before the hit-error bar's row existed is exact as it stands: the bar is on, nothing is
// backed up or rewritten; a damaged value of the member is repaired like any other.
TEST_F(SettingTest, AnOlderFileWithoutTheHitErrorBarLoadsAsItIs) {
    json older = json::parse(RecordJson::Write(SettingData{}));
    older.erase("isHitErrorBar");
    older["latency"] = 0.2;
    // The four-space layout and the changed latency make any rewrite or reset visible in the
    // comparison of the whole text below.
    WriteFile(SettingPath(), older.dump(4));
    EXPECT_TRUE(Store().UserSetting().isHitErrorBar);
    EXPECT_EQ(Store().UserSetting().latency, 0.2f);
    EXPECT_EQ(ReadFile(SettingPath()), older.dump(4)) << "not rewritten";
    EXPECT_FALSE(std::filesystem::exists(applicationData / "SettingData_BackUp_0.json"));
    EXPECT_NO_THROW(RecordJson::ReadSettingData(older.dump())) << "exact for the strict reader too";

    // This row is a switch, so the direction does not matter: passing true while the bar is on
    // turns it off.
    Store().SetOptionIndex(OptionItem::HitErrorBar, true);
    EXPECT_EQ(MemberOnDisk("isHitErrorBar"), false) << "the first change writes the member";

    // The JSON object here still has no such member, so this adds it with a wrong type. Absence is
    // accepted for this member, but a string in place of a flag counts as damage and causes a
    // backup and a rewrite.
    older["isHitErrorBar"] = "yes";
    WriteFile(SettingPath(), older.dump());
    Relaunch();
    EXPECT_TRUE(Store().UserSetting().isHitErrorBar);
    EXPECT_TRUE(std::filesystem::exists(applicationData / "SettingData_BackUp_0.json"));
    EXPECT_EQ(MemberOnDisk("isHitErrorBar"), true);
}

// One changed byte in any member name: that member takes the new-file value, every other one keeps what
// the player set, and the file as it was is backed up byte for byte.
TEST_F(SettingTest, ADamagedMemberNameLosesOnlyThatMember) {
    // The numbers and flags set here differ from those of a new file, for example latency 0.042
    // against 0.15 and frame limit 144 against 60. A member that was wrongly reset therefore
    // cannot pass as one that was kept. A new member of the record should get such a value here
    // too.
    SettingData set;
    set.playMode = PlayMode::Star4;
    set.extraHeartRate = ExtraHeartRate::TryTime;
    set.monsterFreq = MonsterFreq::Low;
    set.zoom = Zoom::In;
    set.latency = 0.042f;
    set.isMusicPreview = true;
    set.isSlowMove = true;
    set.language = Language::Korean;
    set.resWidth = 1920;
    set.resHeight = 1080;
    set.resRefreshRate = 144;
    set.isWindowMode = false;
    set.isVsync = true;
    set.fPSLimit = 144;
    set.antiAliasing = 4;
    set.graphicQuality = GraphicQuality::Ultra;
    set.dPIFactor = DPIFactor::DPI0_750;
    set.volumeMusic = 3;
    set.volumeSFX = 2;
    set.character = Character::HiphopBoy;
    set.isHitErrorBar = false;
    const json original = json::parse(RecordJson::Write(set));
    for (const auto& [name, value] : original.items()) {
        SCOPED_TRACE(name);
        std::string text = RecordJson::Write(set);
        // The quotes are part of the search, so a name cannot be found inside a longer one.
        const size_t at = text.find("\"" + name + "\"");
        // Skips the opening quote and flips the lowest bit of the middle letter. For zoom the
        // index is 4 / 2 = 2, the second o, which becomes n, and the file then holds "zonm". This
        // also shows that a file with an unknown name in place of isHitErrorBar is repaired, not
        // accepted as an older file.
        text[at + 1 + name.size() / 2] ^= 0x01;
        // Drops the backups of the previous round so that this round's backup gets number 0.
        std::filesystem::remove_all(applicationData);
        WriteFile(SettingPath(), text);
        Relaunch();
        const json read = json::parse(RecordJson::Write(Store().UserSetting()));
        SettingData fresh;
        // These two values come from the platform and the device at start, so the bare record is
        // completed before it serves as the reference.
        fresh.isWindowMode = true;
        fresh.language = Language::English;
        const json freshValues = json::parse(RecordJson::Write(fresh));
        // Goes through all members, including the damaged one: that one is compared with the
        // new-file value, the others with what was set.
        for (const auto& [member, stored] : original.items())
            EXPECT_EQ(read[member], member == name ? freshValues[member] : stored) << member;
        EXPECT_EQ(ReadFile(applicationData / "SettingData_BackUp_0.json"), text);
        EXPECT_EQ(ReadFile(SettingPath()), RecordJson::Write(Store().UserSetting()));
    }
}

TEST_F(SettingTest, OutOfRangeDisplayValuesAreCorrectedAtCreation) {
    // Four members, four treatments: the resolution factor is limited to its top step, 7 to 3; the
    // quality returns to the new-file value, 9 to 1; the sample count is kept but not used; the
    // character waits for its first read.
    WriteSettings({{"dPIFactor", 7}, {"graphicQuality", 9}, {"antiAliasing", 3}, {"character", 9}});
    // Gives the engine a value that differs from both 0 and the stored 3. Without it, an ignored
    // sample count could not be told from one that was replaced by 0.
    engine::QualitySettings::SetAntiAliasing(4);
    Store();
    EXPECT_EQ(Member("dPIFactor"), 3);
    EXPECT_EQ(MemberOnDisk("dPIFactor"), 3);
    EXPECT_EQ(Store().GetCurrentOptionStringForText(OptionItem::DPIFactor), "1440p");
    EXPECT_EQ(engine::QualitySettings::RenderScale(), 1.0f);
    EXPECT_EQ(Member("graphicQuality"), 1);
    EXPECT_EQ(MemberOnDisk("graphicQuality"), 1);
    EXPECT_EQ(engine::QualitySettings::Level(), 1);
    EXPECT_EQ(MemberOnDisk("antiAliasing"), 3) << "an unknown sample count stays in the file";
    EXPECT_EQ(engine::QualitySettings::AntiAliasing(), 4) << "and is not applied";
    // Must run before the next line, since reading the character through the manager replaces the
    // 9 with 0 and writes the file.
    EXPECT_EQ(MemberOnDisk("character"), 9) << "the character is repaired when it is first read";
    EXPECT_EQ(Store().GetCharacter(), Character::BrownGirl);
    EXPECT_EQ(MemberOnDisk("character"), 0);
}

TEST_F(SettingTest, EveryRowStepsByItsRuleAndWritesWhenItsRuleSaysSo) {
    // One press on one row. The start holds the overrides for the file, and the member names the
    // value to check afterwards. The last flag says whether the press must write the file, which
    // is part of each row's rule.
    struct Case {
        const char* name;
        json start;
        OptionItem item;
        bool isNext;
        const char* member;
        json expected;
        bool isWritten;
    };
    // Computed in float because the manager steps in float. The sum rounds to about 0.16000001,
    // one float above 0.16f, so the literal 0.16 would fail the comparison.
    const float latencyStep = 0.15f + 0.01f;
    // The rows follow different rules. Play mode, heart rate, zoom and monsters wrap; from an
    // unknown 9, forward gives 0 and back gives 8. Latency and volumes apply only the limit in the
    // direction of the step: volume 15 goes down to 14 but up to 10, and latency -0.05 goes up to
    // -0.04. Anti-aliasing moves among 0, 2, 4 and 8 and does not leave an unknown 3. The frame
    // limit finds the next step from 75 and treats -1, no limit, as lying above 240. At an end
    // most rows skip the write, but the resolution factor writes even then.
    const Case cases[] = {
        {"play mode wraps forward", {{"playMode", 3}}, OptionItem::PlayMode, true, "playMode", 0, true},
        {"play mode wraps back", {{"playMode", 0}}, OptionItem::PlayMode, false, "playMode", 3, true},
        {"play mode beyond the last", {{"playMode", 9}}, OptionItem::PlayMode, true, "playMode", 0, true},
        {"play mode back from beyond", {{"playMode", 9}}, OptionItem::PlayMode, false, "playMode", 8, true},
        {"heart rate wraps", {{"extraHeartRate", 1}}, OptionItem::ExtraHeartRate, true, "extraHeartRate", 0, true},
        {"zoom wraps back", {{"zoom", 0}}, OptionItem::Zoom, false, "zoom", 2, true},
        {"monsters in number order", {{"monsterFreq", 2}}, OptionItem::MonsterFreq, true, "monsterFreq", 3, true},
        {"monsters wrap forward", {{"monsterFreq", 4}}, OptionItem::MonsterFreq, true, "monsterFreq", 0, true},
        {"monsters wrap back", {{"monsterFreq", 0}}, OptionItem::MonsterFreq, false, "monsterFreq", 4, true},
        {"latency up", {{"latency", 0.15}}, OptionItem::Latency, true, "latency", latencyStep, true},
        {"latency up to 1", {{"latency", 0.99}}, OptionItem::Latency, true, "latency", 1.0, true},
        {"latency at 1", {{"latency", 1.0}}, OptionItem::Latency, true, "latency", 1.0, false},
        {"latency above 1", {{"latency", 1.5}}, OptionItem::Latency, true, "latency", 1.0, true},
        {"latency down to 0", {{"latency", 0.005}}, OptionItem::Latency, false, "latency", 0.0, true},
        {"latency at 0", {{"latency", 0.0}}, OptionItem::Latency, false, "latency", 0.0, false},
        {"latency below 0", {{"latency", -0.05}}, OptionItem::Latency, false, "latency", 0.0, true},
        {"latency below 0 up", {{"latency", -0.05}}, OptionItem::Latency, true, "latency", -0.05f + 0.01f, true},
        {"preview on", {{"isMusicPreview", false}}, OptionItem::MusicPreview, false, "isMusicPreview", true, true},
        {"preview off", {{"isMusicPreview", true}}, OptionItem::MusicPreview, true, "isMusicPreview", false, true},
        {"slow move", {{"isSlowMove", false}}, OptionItem::SlowMove, true, "isSlowMove", true, true},
        {"hit-error bar off", {{"isHitErrorBar", true}}, OptionItem::HitErrorBar, true, "isHitErrorBar", false, true},
        {"hit-error bar on", {{"isHitErrorBar", false}}, OptionItem::HitErrorBar, false, "isHitErrorBar", true, true},
        {"anti-aliasing up", {{"antiAliasing", 0}}, OptionItem::AntiAliasing, true, "antiAliasing", 2, true},
        {"anti-aliasing up to 8", {{"antiAliasing", 4}}, OptionItem::AntiAliasing, true, "antiAliasing", 8, true},
        {"anti-aliasing at 8", {{"antiAliasing", 8}}, OptionItem::AntiAliasing, true, "antiAliasing", 8, false},
        {"anti-aliasing down", {{"antiAliasing", 2}}, OptionItem::AntiAliasing, false, "antiAliasing", 0, true},
        {"anti-aliasing at 0", {{"antiAliasing", 0}}, OptionItem::AntiAliasing, false, "antiAliasing", 0, false},
        {"anti-aliasing 3 up", {{"antiAliasing", 3}}, OptionItem::AntiAliasing, true, "antiAliasing", 3, false},
        {"anti-aliasing 3 down", {{"antiAliasing", 3}}, OptionItem::AntiAliasing, false, "antiAliasing", 3, false},
        {"quality up", {{"graphicQuality", 1}}, OptionItem::GraphicQuality, true, "graphicQuality", 2, true},
        {"quality at the top", {{"graphicQuality", 3}}, OptionItem::GraphicQuality, true, "graphicQuality", 3, false},
        {"quality at the bottom", {{"graphicQuality", 0}}, OptionItem::GraphicQuality, false, "graphicQuality", 0, false},
        {"DPI up", {{"dPIFactor", 1}}, OptionItem::DPIFactor, true, "dPIFactor", 2, true},
        {"DPI at the top", {{"dPIFactor", 3}}, OptionItem::DPIFactor, true, "dPIFactor", 3, true},
        {"DPI at the bottom", {{"dPIFactor", 0}}, OptionItem::DPIFactor, false, "dPIFactor", 0, true},
        {"music up to 10", {{"volumeMusic", 9}}, OptionItem::VolumeMusic, true, "volumeMusic", 10, true},
        {"music at 10", {{"volumeMusic", 10}}, OptionItem::VolumeMusic, true, "volumeMusic", 10, false},
        {"music down", {{"volumeMusic", 6}}, OptionItem::VolumeMusic, false, "volumeMusic", 5, true},
        {"music at 0", {{"volumeMusic", 0}}, OptionItem::VolumeMusic, false, "volumeMusic", 0, false},
        {"effects above 10", {{"volumeSFX", 15}}, OptionItem::VolumeSFX, true, "volumeSFX", 10, true},
        {"effects above 10 down", {{"volumeSFX", 15}}, OptionItem::VolumeSFX, false, "volumeSFX", 14, true},
        {"effects below 0", {{"volumeSFX", -3}}, OptionItem::VolumeSFX, false, "volumeSFX", 0, true},
        {"effects up", {{"volumeSFX", 6}}, OptionItem::VolumeSFX, true, "volumeSFX", 7, true},
        {"resolution", {{"resWidth", 800}}, OptionItem::Resolution, true, "resWidth", 800, false},
        {"full screen", {{"isWindowMode", true}}, OptionItem::WindowMode, true, "isWindowMode", false, true},
        {"window", {{"isWindowMode", false}}, OptionItem::WindowMode, false, "isWindowMode", true, true},
        {"vertical sync", {{"isVsync", false}}, OptionItem::Vsync, true, "isVsync", true, true},
        {"frame limit down", {{"fPSLimit", 60}}, OptionItem::FPSLimit, false, "fPSLimit", 30, true},
        {"frame limit at the bottom", {{"fPSLimit", 30}}, OptionItem::FPSLimit, false, "fPSLimit", 30, false},
        {"frame limit up", {{"fPSLimit", 60}}, OptionItem::FPSLimit, true, "fPSLimit", 120, true},
        {"frame limit off", {{"fPSLimit", 240}}, OptionItem::FPSLimit, true, "fPSLimit", -1, true},
        {"frame limit stays off", {{"fPSLimit", -1}}, OptionItem::FPSLimit, true, "fPSLimit", -1, false},
        {"frame limit back on", {{"fPSLimit", -1}}, OptionItem::FPSLimit, false, "fPSLimit", 240, true},
        {"frame limit between steps up", {{"fPSLimit", 75}}, OptionItem::FPSLimit, true, "fPSLimit", 120, true},
        {"frame limit between steps down", {{"fPSLimit", 75}}, OptionItem::FPSLimit, false, "fPSLimit", 60, true},
        {"no row", {{"playMode", 1}}, OptionItem::None, true, "playMode", 1, false},
        {"an unknown row", {{"playMode", 1}}, OptionItem{99}, true, "playMode", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings(c.start);
        Relaunch();
        Store();
        // Set after the manager exists, so a write made while loading is not counted as one made
        // by the press.
        MarkFile(SettingPath());
        Store().SetOptionIndex(c.item, c.isNext);
        const json actual = Member(c.member);
        // The expected value is a float widened to double, while the actual one was parsed from
        // short decimal text, so as doubles they can differ. Narrowing both to float compares what
        // the manager really holds.
        if (c.expected.is_number_float()) {
            EXPECT_EQ(actual.get<float>(), c.expected.get<float>()) << actual;
        } else {
            EXPECT_EQ(actual, c.expected);
        }
        EXPECT_EQ(WasRewritten(SettingPath()), c.isWritten);
        if (c.isWritten) {
            // The whole file is compared, not just the stepped member, so a press that spoils
            // another value or the layout fails as well.
            EXPECT_EQ(ReadFile(SettingPath()), RecordJson::Write(Store().UserSetting()));
        }
    }
}

TEST_F(SettingTest, DisplayRowsReachTheEngine) {
    WriteSettings({{"graphicQuality", 1}, {"dPIFactor", 1}, {"antiAliasing", 2}, {"isWindowMode", true}});
    Store();
    // The stored sample count has already reached the engine during creation, before any row is
    // pressed.
    EXPECT_EQ(engine::QualitySettings::AntiAliasing(), 2);
    Store().SetOptionIndex(OptionItem::AntiAliasing, true);
    EXPECT_EQ(engine::QualitySettings::AntiAliasing(), 4);
    Store().SetOptionIndex(OptionItem::DPIFactor, true);
    EXPECT_EQ(engine::QualitySettings::RenderScale(), 0.75f);
    // Puts the engine out of step with the settings on purpose, which hold no vertical sync and 4
    // samples. Changing the quality level must bring both back to the stored values.
    engine::QualitySettings::SetVSyncCount(1);
    engine::QualitySettings::SetAntiAliasing(0);
    Store().SetOptionIndex(OptionItem::GraphicQuality, true);
    EXPECT_EQ(engine::QualitySettings::Level(), 2);
    EXPECT_EQ(engine::QualitySettings::VSyncCount(), 0) << "a quality level keeps the vertical sync of the settings";
    EXPECT_EQ(engine::QualitySettings::AntiAliasing(), 4) << "nor overrides the chosen anti-aliasing";
    EXPECT_EQ(Store().GetCurrentOptionIndexForText(OptionItem::GraphicQuality), 2);
    Store().SetOptionIndex(OptionItem::GraphicQuality, false);
    Store().SetOptionIndex(OptionItem::GraphicQuality, false);
    // Three presses from level 2 go to 1, to 0, and then stay at 0, so the last one checks the
    // lower end.
    Store().SetOptionIndex(OptionItem::GraphicQuality, false);
    EXPECT_EQ(engine::QualitySettings::Level(), 0);
    EXPECT_EQ(Member("graphicQuality"), 0);

    Store().SetOptionIndex(OptionItem::DPIFactor, true);
    // Two presses from 2 reach 3 and stay there; the render scale remains at full size.
    Store().SetOptionIndex(OptionItem::DPIFactor, true);
    EXPECT_EQ(Member("dPIFactor"), 3);
    EXPECT_EQ(engine::QualitySettings::RenderScale(), 1.0f);

    Store().SetOptionIndex(OptionItem::Vsync, true);
    EXPECT_EQ(engine::QualitySettings::VSyncCount(), 1);
    Store().SetOptionIndex(OptionItem::GraphicQuality, true);
    EXPECT_EQ(engine::QualitySettings::VSyncCount(), 1) << "nor turns it off";
    Store().SetOptionIndex(OptionItem::FPSLimit, true);
    EXPECT_EQ(engine::QualitySettings::TargetFrameRate(), 120);
    // Three more presses from 120 end at no limit. The setting stores this as -1, while the engine
    // is given 0.
    for (int i = 0; i < 3; ++i) Store().SetOptionIndex(OptionItem::FPSLimit, true);
    EXPECT_EQ(engine::QualitySettings::TargetFrameRate(), 0) << "no limit";
    // Taken just before the presses, so that the later count shows one screen change for each of
    // the two and no extra one.
    const int screenChanges = engine::Screen::ChangeCount();
    Store().SetOptionIndex(OptionItem::WindowMode, true);
    EXPECT_TRUE(engine::Screen::FullScreen());
    EXPECT_FALSE(engine::Screen::IsSizeAsked()) << "only the mode changes";
    Store().SetOptionIndex(OptionItem::WindowMode, true);
    EXPECT_FALSE(engine::Screen::FullScreen());
    EXPECT_EQ(engine::Screen::ChangeCount(), screenChanges + 2);
}

// Settings stored at the last start reach the engine at the next.
TEST_F(SettingTest, StoredDisplaySettingsApplyAtStart) {
    // Full screen, vertical sync and 144 differ from the new-file values, so defaults applied by
    // mistake would be noticed.
    WriteSettings({{"isWindowMode", false}, {"isVsync", true}, {"fPSLimit", 144}});
    Store();
    EXPECT_TRUE(engine::Screen::FullScreen());
    EXPECT_EQ(engine::QualitySettings::VSyncCount(), 1);
    EXPECT_EQ(engine::QualitySettings::TargetFrameRate(), 144);
    // This file is built from the new-file record again, not from the previous one, so vertical
    // sync is back to off without being named.
    WriteSettings({{"isWindowMode", true}, {"fPSLimit", -1}});
    Relaunch();
    Store();
    EXPECT_FALSE(engine::Screen::FullScreen());
    EXPECT_EQ(engine::QualitySettings::VSyncCount(), 0);
    EXPECT_EQ(engine::QualitySettings::TargetFrameRate(), 0);
}

TEST_F(SettingTest, TheScreenShowsEachRowsNumberOrText) {
    struct IndexCase {
        json start;
        OptionItem item;
        int expected;
    };
    // Latency is shown in whole milliseconds, with halves going to the even neighbour: 12.5
    // becomes 12 and 13.5 becomes 14. A huge value stops at the largest int instead of
    // overflowing. Language, frame limit, anti-aliasing and resolution give 0 whatever is stored,
    // here 2, 60, 8 and 800.
    const IndexCase indexCases[] = {
        {{{"playMode", 2}}, OptionItem::PlayMode, 2},
        {{{"extraHeartRate", 1}}, OptionItem::ExtraHeartRate, 1},
        {{{"zoom", 2}}, OptionItem::Zoom, 2},
        {{{"monsterFreq", 3}}, OptionItem::MonsterFreq, 3},
        {{{"dPIFactor", 2}}, OptionItem::DPIFactor, 2},
        {{{"volumeMusic", 7}}, OptionItem::VolumeMusic, 7},
        {{{"volumeSFX", 0}}, OptionItem::VolumeSFX, 0},
        {{{"latency", 0.15}}, OptionItem::Latency, 150},
        {{{"latency", 0.0125}}, OptionItem::Latency, 12},   // 12.5 ms: the even neighbour
        {{{"latency", 0.0135}}, OptionItem::Latency, 14},   // 13.5 ms: the even neighbour
        {{{"latency", -0.05}}, OptionItem::Latency, -50},
        {{{"latency", 1.5}}, OptionItem::Latency, 1500},
        {{{"latency", 3e38}}, OptionItem::Latency, std::numeric_limits<int>::max()},
        {{{"isMusicPreview", true}}, OptionItem::MusicPreview, 1},
        {{{"isSlowMove", false}}, OptionItem::SlowMove, 0},
        {{{"isHitErrorBar", true}}, OptionItem::HitErrorBar, 1},
        {{{"isHitErrorBar", false}}, OptionItem::HitErrorBar, 0},
        {{{"isWindowMode", true}}, OptionItem::WindowMode, 1},
        {{{"isVsync", true}}, OptionItem::Vsync, 1},
        {{{"graphicQuality", 3}}, OptionItem::GraphicQuality, 3},
        {{{"language", 2}}, OptionItem::Language, 0},
        {{{"fPSLimit", 60}}, OptionItem::FPSLimit, 0},
        {{{"antiAliasing", 8}}, OptionItem::AntiAliasing, 0},
        {{{"resWidth", 800}}, OptionItem::Resolution, 0},
    };
    for (const IndexCase& c : indexCases) {
        SCOPED_TRACE(c.start.dump());
        WriteSettings(c.start);
        Relaunch();
        EXPECT_EQ(Store().GetCurrentOptionIndexForText(c.item), c.expected);
    }

    struct TextCase {
        json start;
        OptionItem item;
        const char* expected;
    };
    // A dash stands for a frame limit of -1 and for 0 samples, but a frame limit of 0 is shown as
    // a number. An unknown sample count is still printed, 3 as "3x". Rows without a text give an
    // empty string, as does the resolution while no list of resolutions has been supplied.
    const TextCase textCases[] = {
        {{{"fPSLimit", -1}}, OptionItem::FPSLimit, "-"},
        {{{"fPSLimit", 60}}, OptionItem::FPSLimit, "60"},
        {{{"fPSLimit", 0}}, OptionItem::FPSLimit, "0"},
        {{{"antiAliasing", 0}}, OptionItem::AntiAliasing, "-"},
        {{{"antiAliasing", 4}}, OptionItem::AntiAliasing, "4x"},
        {{{"antiAliasing", 3}}, OptionItem::AntiAliasing, "3x"},
        {{{"dPIFactor", 0}}, OptionItem::DPIFactor, "540p"},
        {{{"dPIFactor", 1}}, OptionItem::DPIFactor, "720p"},
        {{{"dPIFactor", 2}}, OptionItem::DPIFactor, "1080p"},
        {{{"dPIFactor", 3}}, OptionItem::DPIFactor, "1440p"},
        {{{"playMode", 2}}, OptionItem::PlayMode, ""},
        {{{"latency", 0.2}}, OptionItem::Latency, ""},
        {json::object(), OptionItem::Resolution, ""},
    };
    for (const TextCase& c : textCases) {
        SCOPED_TRACE(c.start.dump());
        WriteSettings(c.start);
        Relaunch();
        EXPECT_EQ(Store().GetCurrentOptionStringForText(c.item), c.expected);
    }
    // The resolution text comes from the list the backend hands over, not from the stored width
    // and height; here the first entry is shown.
    engine::Screen::SetResolutionTextsFromBackend({"1920 x 1080 @ 60Hz", "1280 x 720 @ 60Hz"});
    EXPECT_EQ(Store().GetCurrentOptionStringForText(OptionItem::Resolution), "1920 x 1080 @ 60Hz");
}

TEST_F(SettingTest, TabDefaultsResetTheirOwnValuesOnly) {
    // Apart from the window mode, the values differ from the defaults checked below, so both a
    // missed reset and a reset of the wrong tab show up.
    const json changed = {{"playMode", 3}, {"extraHeartRate", 1}, {"monsterFreq", 2}, {"zoom", 1},
                          {"latency", 0.3}, {"isMusicPreview", true}, {"isSlowMove", true}, {"language", 1},
                          {"character", 2}, {"resWidth", 1920}, {"resHeight", 1080}, {"resRefreshRate", 144},
                          {"isWindowMode", true}, {"isVsync", true}, {"fPSLimit", -1}, {"antiAliasing", 8},
                          {"graphicQuality", 3}, {"dPIFactor", 3}, {"volumeMusic", 2}, {"volumeSFX", 1},
                          {"isHitErrorBar", false}};
    WriteSettings(changed);
    Store();
    MarkFile(SettingPath());
    // With false the file stays untouched; the same call with true writes it.
    Store().SetToDefaultGeneralValue(false);
    EXPECT_FALSE(WasRewritten(SettingPath()));
    Store().SetToDefaultGeneralValue(true);
    EXPECT_TRUE(WasRewritten(SettingPath()));
    for (const char* member : {"playMode", "extraHeartRate", "monsterFreq", "zoom"}) EXPECT_EQ(Member(member), 0);
    EXPECT_EQ(Member("isMusicPreview"), false);
    EXPECT_EQ(Member("isSlowMove"), false);
    EXPECT_EQ(Member("isHitErrorBar"), true);
    // Latency, language, character and volume do not belong to the general tab and must survive
    // its reset. Latency and character have reset calls of their own.
    EXPECT_EQ(Member("latency").get<float>(), 0.3f);
    EXPECT_EQ(Member("language"), 1);
    EXPECT_EQ(Member("character"), 2);
    EXPECT_EQ(Member("volumeMusic"), 2);

    Store().SetToDefaultDisAndAudValue(true);
    // The three resolution members are listed with their changed values, not with 0: the display
    // reset leaves the resolution alone.
    const json defaults = {{"isWindowMode", true}, {"isVsync", false}, {"fPSLimit", 60}, {"antiAliasing", 0},
                           {"graphicQuality", 1}, {"dPIFactor", 1}, {"volumeMusic", 10}, {"volumeSFX", 6},
                           {"resWidth", 1920}, {"resHeight", 1080}, {"resRefreshRate", 144}};
    for (const auto& [member, value] : defaults.items()) {
        EXPECT_EQ(Member(member.c_str()), value) << member;
        EXPECT_EQ(MemberOnDisk(member.c_str()), value) << member;
    }
    EXPECT_EQ(engine::QualitySettings::Level(), 1);
    EXPECT_EQ(engine::QualitySettings::RenderScale(), 0.5f);
    EXPECT_EQ(engine::QualitySettings::AntiAliasing(), 0);
    EXPECT_EQ(engine::QualitySettings::VSyncCount(), 0);
    EXPECT_EQ(engine::QualitySettings::TargetFrameRate(), 60);
    EXPECT_FALSE(engine::Screen::FullScreen());
}

// A phone is always full screen: its new file and its display defaults say so.
TEST_F(SettingTest, APhoneStartsFullScreen) {
    // The platform must be set before the manager is created, since creation picks the window mode
    // for the new file.
    engine::Application::SetMobilePlatform(true);
    Store();
    EXPECT_EQ(MemberOnDisk("isWindowMode"), false);
    EXPECT_TRUE(engine::Screen::FullScreen());
    Store().SetOptionIndex(OptionItem::WindowMode, true);
    // On a desktop this reset gives window mode true. On a phone the stored flag must be false
    // after both the press and the reset.
    Store().SetToDefaultDisAndAudValue(true);
    EXPECT_EQ(MemberOnDisk("isWindowMode"), false);
}

TEST_F(SettingTest, LatencyOperations) {
    // A direct set is not held to the 0 to 1 range that the row's steps aim for: 1.5 and -0.05 are
    // stored as given.
    Store().SetLatency(1.5f);
    EXPECT_EQ(Store().GetCurrentOptionIndexForText(OptionItem::Latency), 1500);
    EXPECT_EQ(MemberOnDisk("latency").get<float>(), 1.5f);
    Store().SetLatency(-0.05f);
    EXPECT_EQ(MemberOnDisk("latency").get<float>(), -0.05f);
    // JSON has no number for these values. They are refused, so the last good latency, -0.05,
    // stays in place.
    Store().SetLatency(std::numeric_limits<float>::quiet_NaN());
    Store().SetLatency(std::numeric_limits<float>::infinity());
    EXPECT_EQ(Store().UserSetting().latency, -0.05f) << "a latency that is not a number is refused";

    Store().SetToDefaultLatency();
    EXPECT_EQ(Store().UserSetting().latency, SettingManager::defaultLatency);
    EXPECT_EQ(MemberOnDisk("latency").get<float>(), 0.15f);
    MarkFile(SettingPath());
    Store().SetToDefaultLatency();
    // The latency already has its default value, so the second reset must not write the file.
    EXPECT_FALSE(WasRewritten(SettingPath()));
}

TEST_F(SettingTest, AFloatSurvivesTheFileBitForBit) {
    // Chosen for hard conversions: a third needs many digits, 1e-40 is below the normal float
    // range, the maximum is the upper end, and -0 must keep its sign.
    const float values[] = {0.15f, 0.1f, 1.0f / 3.0f, -0.05f, 0.6123457f, 1e-40f, 123456.79f,
                            std::numeric_limits<float>::max(), -0.0f};
    for (float value : values) {
        SCOPED_TRACE(value);
        Store().SetLatency(value);
        Relaunch();
        // Compares bits because == treats 0 and -0 as equal. The relaunch before it makes the
        // value come from the file and not from memory.
        EXPECT_EQ(std::bit_cast<uint32_t>(Store().UserSetting().latency), std::bit_cast<uint32_t>(value));
    }
    Store().SetLatency(0.15f);
    // Surviving the round trip must not cost readability: the shortest text that gives the same
    // float is written, not a long run of digits.
    EXPECT_THAT(ReadFile(SettingPath()), testing::HasSubstr("\"latency\": 0.15,"));
}

TEST_F(SettingTest, CharactersStepCyclically) {
    EXPECT_EQ(Store().GetCharacter(), Character::BrownGirl);
    // Passing a direction only looks at the neighbour. From the first character, backwards wraps
    // to the last one, and the following checks show that the choice itself has not moved.
    EXPECT_EQ(Store().GetCharacter(false), Character::HiphopBoy);
    EXPECT_EQ(Store().GetCharacter(true), Character::DandyBoy);
    EXPECT_EQ(Store().GetCharacter(), Character::BrownGirl) << "a neighbour is not stored";
    // Four steps from the first character visit the other three and return to the start, which
    // covers the forward wrap.
    const Character forward[] = {Character::DandyBoy, Character::BlondeGirl, Character::HiphopBoy, Character::BrownGirl};
    for (Character expected : forward) {
        EXPECT_EQ(Store().SetCharacter(true), expected);
        EXPECT_EQ(MemberOnDisk("character"), static_cast<int>(expected));
    }
    EXPECT_EQ(Store().SetCharacter(false), Character::HiphopBoy);
    Store().SetToDefaultCharacter();
    EXPECT_EQ(MemberOnDisk("character"), 0);

    // A stored number outside the four never reaches the character list.
    WriteSettings({{"character", 7}});
    Relaunch();
    // An unknown number counts as the first character before the step is taken, so the neighbour
    // before it is the last one. Simple arithmetic on 7 would give 6, which is not a character.
    EXPECT_EQ(Store().GetCharacter(false), Character::HiphopBoy);
    WriteSettings({{"character", -2}});
    Relaunch();
    // The same rule holds below zero and for the call that stores the result.
    EXPECT_EQ(Store().SetCharacter(false), Character::HiphopBoy);
}

TEST_F(SettingTest, CameraPositionByZoom) {
    struct Case {
        int zoom;
        engine::Vector3 position;
        // The normal position minus the current one, so the sign is easy to get wrong. For zoom 1
        // the height gives 5.5 - 6.3 = -0.8 and the depth gives -3 + 3.6 = 0.6.
        engine::Vector3 difference;
    };
    // Zoom 0 is the normal view, so its difference is zero. The unknown numbers 5 and -1 use the
    // same position.
    const Case cases[] = {
        {0, {0, 5.5f, -3}, {0, 0, 0}},
        {1, {0, 6.3f, -3.6f}, {0, -0.8f, 0.6f}},
        {2, {0, 4.5f, -2.25f}, {0, 1.0f, -0.75f}},
        {5, {0, 5.5f, -3}, {0, 0, 0}},
        {-1, {0, 5.5f, -3}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        WriteSettings({{"zoom", c.zoom}});
        Relaunch();
        EXPECT_EQ(Store().GetCameraPosBySightOption(), c.position);
        const engine::Vector3 difference = Store().GetCameraPosDiffBetweenNormalBySightOption();
        // The position is returned as stored and compares exactly, but the difference is a float
        // subtraction with a rounding error, so it gets a small tolerance.
        EXPECT_NEAR(difference.x, c.difference.x, 1e-6f);
        EXPECT_NEAR(difference.y, c.difference.y, 1e-6f);
        EXPECT_NEAR(difference.z, c.difference.z, 1e-6f);
    }
}
