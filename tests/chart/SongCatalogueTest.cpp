/*
 * Pins the song catalogue to fixed expectations: which table a track type selects, what a number
 * outside a table gives, and the genre and tempo of chosen rows. Lookups go by number, with an
 * optional track type that redirects them to the tutorial or special table. Checks that concern
 * the whole catalogue run over one list gathered from the three tables, so a new song is covered
 * as soon as its table's count includes it, special songs excepted.
 */
#include "chart/SongCatalogue.h"
#include "core/GameTypes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace orbeat {
namespace {

// Uses EXPECT throughout, so one wrong entry reports all its differing fields. Failures carry the
// line in here, not that of the calling test.
void ExpectUnknown(const SongInfo& info) {
    EXPECT_EQ(info.songName, "Unknown");
    EXPECT_EQ(info.songGenre, SongGenre::Unknown);
    EXPECT_EQ(info.songGenreString, "MP_Unknown");
    EXPECT_EQ(info.bPM, 0);
    EXPECT_FALSE(info.isThreeBeat);
}

std::vector<SongInfo> AllSongs() {
    std::vector<SongInfo> songs;
    for (int32_t i = 0; i < SongCatalogue::StageCount; ++i) {
        songs.push_back(SongCatalogue::GetSongInfo(i));
    }
    for (int32_t i = 0; i < SongCatalogue::TutorialCount; ++i) {
        songs.push_back(SongCatalogue::GetTutorialSongInfo(i));
    }
    // Special songs are not looped over: number 0 is the one added, so a second one would have to
    // be added here by hand.
    songs.push_back(SongCatalogue::GetSpecialSongInfo(0));
    return songs;
}

TEST(SongCatalogue, NumbersOutsideTheTablesGiveTheUnknownEntry) {
    // The count itself is the first number past the end, and -1 the last one before the start, so
    // both edges of each table are tried.
    ExpectUnknown(SongCatalogue::GetSongInfo(stageTrackCount));
    ExpectUnknown(SongCatalogue::GetSongInfo(-1));
    ExpectUnknown(SongCatalogue::GetTutorialSongInfo(tutorialTrackCount));
    ExpectUnknown(SongCatalogue::GetTutorialSongInfo(-1));
    ExpectUnknown(SongCatalogue::GetSpecialSongInfo(specialTrackCount));
    ExpectUnknown(SongCatalogue::GetSpecialSongInfo(-1));
    // This number is a valid stage, so a lookup that ignored the track type would return a real
    // song here instead of the unknown entry.
    ExpectUnknown(SongCatalogue::GetSongInfo(tutorialTrackCount, TrackType::Tutorial));
}

TEST(SongCatalogue, TrackTypeChoosesTheTable) {
    const SongInfo tutorial = SongCatalogue::GetSongInfo(3, TrackType::Tutorial);
    EXPECT_EQ(tutorial.songGenre, SongGenre::WorldMusic);
    EXPECT_EQ(tutorial.bPM, 100);
    EXPECT_EQ(tutorial.songName, SongCatalogue::GetTutorialSongInfo(3).songName);

    // Latency has no table of its own: it reads the stage table, so number 0 gives stage 0.
    const SongInfo latency = SongCatalogue::GetSongInfo(0, TrackType::Latency);
    EXPECT_EQ(latency.songName, SongCatalogue::GetSongInfo(0).songName);
    EXPECT_EQ(latency.songGenre, SongGenre::Jazz);
    EXPECT_EQ(latency.bPM, 109);

    const SongInfo special = SongCatalogue::GetSongInfo(0, TrackType::Special);
    EXPECT_EQ(special.songGenre, SongGenre::Jazz);
    // Stage 0 is Jazz as well, so the tempo is what tells the two tables apart: 105 here against
    // 109 there.
    EXPECT_EQ(special.bPM, 105);
    EXPECT_EQ(SongCatalogue::GetSongInfo(49, TrackType::Stage).bPM, 115);
}

TEST(SongCatalogue, StageTableRows) {
    struct Row {
        int32_t stage;
        SongGenre genre;
        int32_t bPM;
    };
    const Row rows[] = {{0, SongGenre::Jazz, 109},         {3, SongGenre::Acoustic_Easy, 88},
                        {10, SongGenre::Rock, 161},        {12, SongGenre::Rock, 79},
                        {18, SongGenre::Piano_Easy, 105},  {23, SongGenre::Acoustic, 95},
                        {29, SongGenre::WorldMusic, 119},  {32, SongGenre::Edm, 140},
                        {38, SongGenre::Piano, 160},       {45, SongGenre::Rock, 174},
                        {49, SongGenre::WorldMusic, 115}};
    for (const Row& row : rows) {
        const SongInfo info = SongCatalogue::GetSongInfo(row.stage);
        EXPECT_EQ(info.songGenre, row.genre) << "stage " << row.stage;
        EXPECT_EQ(info.bPM, row.bPM) << "stage " << row.stage;
    }
    const int32_t tutorialBpm[] = {112, 120, 150, 100, 96};
    const SongGenre tutorialGenre[] = {SongGenre::Edm, SongGenre::Piano, SongGenre::Piano, SongGenre::WorldMusic,
                                       SongGenre::Funk};
    // Both arrays are indexed up to TutorialCount and need a new element whenever a tutorial is
    // added.
    for (int32_t i = 0; i < SongCatalogue::TutorialCount; ++i) {
        EXPECT_EQ(SongCatalogue::GetTutorialSongInfo(i).bPM, tutorialBpm[i]) << "tutorial " << i;
        EXPECT_EQ(SongCatalogue::GetTutorialSongInfo(i).songGenre, tutorialGenre[i]) << "tutorial " << i;
    }
}

TEST(SongCatalogue, OnlyStage38HasThreeBeats) {
    int32_t threeBeat = 0;
    for (const SongInfo& info : AllSongs()) {
        threeBeat += info.isThreeBeat ? 1 : 0;
    }
    // The count alone would accept a different song in three, and the check on stage 38 alone
    // would accept further ones; together they leave just that stage.
    EXPECT_EQ(threeBeat, 1);
    EXPECT_TRUE(SongCatalogue::GetSongInfo(38).isThreeBeat);
}

TEST(SongCatalogue, EveryEntryHasATitleAndItsGenreKey) {
    std::set<std::string> titles;
    for (const SongInfo& info : AllSongs()) {
        EXPECT_FALSE(info.songName.empty());
        EXPECT_NE(info.songName, "Unknown");
        EXPECT_NE(info.songGenre, SongGenre::Unknown) << info.songName;
        EXPECT_EQ(info.songGenreString, SongCatalogue::GenreString(info.songGenre)) << info.songName;
        EXPECT_GT(info.bPM, 0) << info.songName;
        titles.insert(info.songName);
    }
    // A set drops repeated titles, so 56 is reached only if the songs all differ: 50 stages, 5
    // tutorials and 1 special. Adding a song means raising this number.
    EXPECT_EQ(titles.size(), 56u) << "titles repeat";
}

TEST(SongCatalogue, GenreKeys) {
    // The keys cannot be derived from the enumerator names: Edm maps to MP_EDM and Acoustic_Easy
    // to MP_AcousticE. The last two rows cast values outside the enumeration, which must fall back
    // to the unknown key.
    const std::pair<SongGenre, const char*> keys[] = {
        {SongGenre::Rock, "MP_Rock"},           {SongGenre::Funk, "MP_Funk"},
        {SongGenre::Jazz, "MP_Jazz"},           {SongGenre::Edm, "MP_EDM"},
        {SongGenre::Acoustic, "MP_Acoustic"},   {SongGenre::Piano, "MP_Piano"},
        {SongGenre::WorldMusic, "MP_WorldMusic"}, {SongGenre::Unknown, "MP_Unknown"},
        {SongGenre::Acoustic_Easy, "MP_AcousticE"}, {SongGenre::Piano_Easy, "MP_PianoE"},
        {static_cast<SongGenre>(10), "MP_Unknown"}, {static_cast<SongGenre>(-1), "MP_Unknown"},
    };
    for (const auto& [genre, key] : keys) {
        EXPECT_EQ(SongCatalogue::GenreString(genre), key) << static_cast<int32_t>(genre);
    }
}

} // namespace
} // namespace orbeat
