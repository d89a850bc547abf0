/*
 * Checks the texts and star meshes on a gate's headstone against the saved stage record and the
 * settings. Each test writes its record before it builds a small map with one gate, then reads the
 * headstone's parts. The first test runs a table of tracks, records and modes; the second changes
 * settings after the build and shows that the time line follows once the map's event is invoked.
 */
#include "support/WorldMapFixture.h"

#include "persistence/TextFormat.h"

#include <optional>

using namespace worldmap;
using orbeat::ExtraHeartRate;
using orbeat::PlayMode;

namespace {

class HeadStoneTest : public WorldMapTest {
protected:
    HeadStoneParts parts;

    // A gate up from the origin with its headstone.
    void BuildHeadStone(TrackType type, int number) {
        Build({"G",
               "O"},
              [this, type, number] {
                  SetTrack(Tile(0, 1), type, number);
                  // Filled during the build, so parts may be read only after BuildHeadStone; a
                  // further build replaces them.
                  parts = AddHeadStone(Tile(0, 1));
              });
    }
    static std::string F1(double value) { return orbeat::TextFormat::Number(value, "F1"); }
    // HeartRate gives a fraction, shown as a percentage. The expected text uses the same function,
    // so the tests pin which minutes go in, not the rate itself.
    std::string HeartPercent(float minutes) { return F1(Info().HeartRate(minutes) * 100.0); }
    // Returns a reference, so assigning to it changes the saved progress. Types other than
    // Tutorial and Special land in stageDatas, and at() throws for a number outside the list.
    orbeat::StageData& Slot(TrackType type, int number) {
        auto& slots = type == TrackType::Tutorial ? progress.tutorialDatas
                                                  : (type == TrackType::Special ? progress.specialDatas : progress.stageDatas);
        return slots.at(static_cast<size_t>(number));
    }
};

// 300 s played, the first clear after 120 s: 5.0 and 2.0 minutes.
constexpr orbeat::StageData cleared3Stars{3, 300.0f, 120.0f, 15};
// Zero stars mark the stage as not cleared: the 300 s played show as 5.0 minutes even under
// ClearTime.
constexpr orbeat::StageData neverCleared{0, 300.0f, 0.0f, 0};

struct StoneCase {
    const char* name;
    TrackType type;
    int number;
    orbeat::StageData slot;
    PlayMode playMode;
    ExtraHeartRate heartRate;
    // Counts from one while number counts from zero: number 5 shows "6".
    const char* numberText;
    const char* numberKey;
    // Without a key the time line is not checked. A row with a key must also set minutes, which is
    // dereferenced unchecked.
    std::optional<const char*> timeKey;
    std::optional<float> minutes; // the time line's minutes; with the heart chance in Normal play
};

TEST_F(HeadStoneTest, TheHeadstoneShowsTheTrackItsTimeItsRecordAndItsStars) {
    const StoneCase cases[] = {
        {"stage 0 never played", TrackType::Stage, 0, {}, PlayMode::Normal, ExtraHeartRate::ClearTime, "1", "MP_Stage", "MP_PlayT", 0.0f},
        {"tutorial 4", TrackType::Tutorial, 4, {}, PlayMode::Normal, ExtraHeartRate::ClearTime, "5", "MP_Tutor", std::nullopt, std::nullopt},
        {"the special stage", TrackType::Special, 0, {}, PlayMode::Normal, ExtraHeartRate::ClearTime, "1", "MP_Special", std::nullopt, std::nullopt},
        {"stage 5 not cleared yet", TrackType::Stage, 5, neverCleared, PlayMode::Normal, ExtraHeartRate::ClearTime, "6", "MP_Stage", "MP_PlayT", 5.0f},
        {"stage 5 cleared, clear time", TrackType::Stage, 5, cleared3Stars, PlayMode::Normal, ExtraHeartRate::ClearTime, "6", "MP_Stage", "MP_ClearT", 2.0f},
        {"stage 5 cleared, play time", TrackType::Stage, 5, cleared3Stars, PlayMode::Normal, ExtraHeartRate::TryTime, "6", "MP_Stage", "MP_PlayT", 5.0f},
        {"stage 5 cleared, three-star mode", TrackType::Stage, 5, cleared3Stars, PlayMode::Star3, ExtraHeartRate::ClearTime, "6", "MP_Stage", "MP_JClearT", 2.0f},
        {"stage 5 cleared, five-star mode, play time", TrackType::Stage, 5, cleared3Stars, PlayMode::Star5, ExtraHeartRate::TryTime, "6", "MP_Stage", "MP_JPlayT", 5.0f},
        {"stage 5 not cleared, four-star mode", TrackType::Stage, 5, neverCleared, PlayMode::Star4, ExtraHeartRate::ClearTime, "6", "MP_Stage", "MP_JPlayT", 5.0f},
    };
    for (const StoneCase& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Written before the build, since a built headstone does not pick up a later settings
        // change by itself.
        Slot(c.type, c.number) = c.slot;
        settings.playMode = c.playMode;
        settings.extraHeartRate = c.heartRate;
        BuildHeadStone(c.type, c.number);
        const orbeat::SongInfo song = Info().GetSongInfo(c.number, c.type);
        EXPECT_EQ(parts.stageNumber->Key(), c.numberKey);
        EXPECT_EQ(parts.stageNumber->AdditionalTexts(), std::vector<std::string>{c.numberText});
        EXPECT_EQ(parts.songName->Text(), song.songName);
        EXPECT_EQ(parts.addInfo->Key(), song.songGenreString);
        EXPECT_EQ(parts.addInfo->AdditionalTexts(), std::vector<std::string>{std::to_string(song.bPM)});
        if (c.timeKey) {
            EXPECT_EQ(parts.itemChance->Key(), *c.timeKey);
            std::vector<std::string> texts{F1(*c.minutes)};
            // The star modes show the minutes alone, so the list has one text there and two in
            // Normal play.
            if (c.playMode == PlayMode::Normal) texts.push_back(HeartPercent(*c.minutes));
            EXPECT_EQ(parts.itemChance->AdditionalTexts(), texts);
        }
        const bool isCleared = c.slot.stars > 0;
        EXPECT_EQ(parts.firstStar->SharedMesh(), isCleared ? greenStarMesh : greyStarMesh);
        // Index i stands for star i + 2. With 3 stars, i = 0 and 1 are yellow, while i = 2 gives 3
        // < 3 and stays grey.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(parts.otherStars[static_cast<size_t>(i)]->SharedMesh(), i + 1 < c.slot.stars ? yellowStarMesh : greyStarMesh)
                << "star " << i + 2;
        if (isCleared) {
            EXPECT_EQ(parts.speedRecord->Key(), "MP_SRec");
            // The record of 15 is in tenths. The fixed text holds because every cleared row uses
            // cleared3Stars.
            EXPECT_EQ(parts.speedRecord->AdditionalTexts(), std::vector<std::string>{"1.5"});
        } else {
            EXPECT_TRUE(parts.speedRecord->AdditionalTexts().empty());
        }
    }
}

// The settings screen on the map tells the headstones when the extra-heart rule changed.
TEST_F(HeadStoneTest, TheTimeLineFollowsTheExtraHeartSettingWhenTheMapSaysItChanged) {
    progress.stageDatas[5] = cleared3Stars;
    BuildHeadStone(TrackType::Stage, 5);
    EXPECT_EQ(parts.itemChance->Key(), "MP_ClearT");
    Settings().SetOptionIndex(orbeat::OptionItem::ExtraHeartRate, true);
    ASSERT_EQ(Settings().UserSetting().extraHeartRate, ExtraHeartRate::TryTime);
    EXPECT_EQ(parts.itemChance->Key(), "MP_ClearT") << "the headstone waits to be told";
    mapUI->OnItemRatioChangeEvent.Invoke();
    EXPECT_EQ(parts.itemChance->Key(), "MP_PlayT");
    EXPECT_EQ(parts.itemChance->AdditionalTexts(), (std::vector<std::string>{"5.0", HeartPercent(5.0f)}));
    // The play mode leaves Normal while TryTime stays, so the same event now keeps 5.0 but drops
    // the heart chance.
    Settings().SetOptionIndex(orbeat::OptionItem::PlayMode, true);
    mapUI->OnItemRatioChangeEvent.Invoke();
    EXPECT_EQ(parts.itemChance->Key(), "MP_JPlayT");
    EXPECT_EQ(parts.itemChance->AdditionalTexts(), std::vector<std::string>{"5.0"});
}

} // namespace
