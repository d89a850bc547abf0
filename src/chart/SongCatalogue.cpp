/*
 * Answers song queries from three compile-time tables indexed by track number. The getter that
 * takes a track type picks a table, and each table's getter goes through Lookup, which checks the
 * number and turns the raw row into a SongInfo with the genre's localization key added. A number
 * outside its table yields a placeholder song rather than an error, so callers need no range check
 * of their own. The tables are constant, so calls need no set-up and no order.
 */
#include "chart/SongCatalogue.h"

#include <array>

namespace orbeat {

namespace {

// One table row. The genre key is left out because Lookup derives it from songGenre, which keeps
// the two from disagreeing.
struct SongEntry {
    const char* songName;
    SongGenre songGenre;
    int32_t bPM;
    bool isThreeBeat;
};

using G = SongGenre;

// The position in the list is the stage number, so inserting or moving a row renumbers the stages
// after it. A list shorter than StageCount would still compile, leaving zero-filled rows with null
// titles at the end; a longer one would not compile. Row 38, the waltz, is the one stage with
// isThreeBeat set.
constexpr std::array<SongEntry, SongCatalogue::StageCount> StageSongs{{
    {"Velvet Crater Stroll", G::Jazz, 109, false},
    {"Pebble Pocket Groove", G::Funk, 102, false},
    {"Gravel Ridge Anthem", G::Rock, 111, false},
    {"First Steps on Basalt", G::Acoustic_Easy, 88, false},
    {"Orbit Pulse One", G::Edm, 105, false},
    {"Satellite Sprinkle", G::Edm, 100, false},
    {"Slapstone Strut", G::Funk, 95, false},
    {"Crumbling Cliff Chorus", G::Rock, 102, false},
    {"Campfire by the Crater", G::Acoustic_Easy, 85, false},
    {"Comet Tail Bebop", G::Jazz, 120, false},
    {"Boulder Stampede", G::Rock, 161, false},
    {"Wobbly Moon Boogie", G::Funk, 124, false},
    {"Slow Lava Ballad", G::Rock, 79, false},
    {"Dewdrop Hopscotch", G::Acoustic_Easy, 126, false},
    {"Meteorite Lounge Hour", G::Jazz, 115, false},
    {"Flint and Thunder", G::Rock, 123, false},
    {"Cobblestone Bounce", G::Funk, 105, false},
    {"Neon Regolith", G::Edm, 118, false},
    {"Quiet Pebble Etude", G::Piano_Easy, 105, false},
    {"Midnight on the Rim", G::Jazz, 115, false},
    {"Low Gravity Drift", G::Edm, 90, false},
    {"Tectonic Shuffle", G::Funk, 130, false},
    {"Meteor Shower Riot", G::Rock, 140, false},
    {"Lichen Porch Song", G::Acoustic, 95, false},
    {"Nebula Nightcap", G::Jazz, 110, false},
    {"Quarry Engine", G::Rock, 112, false},
    {"Hopping Crater Funk", G::Funk, 122, false},
    {"Granite Heart March", G::Rock, 100, false},
    {"Glass Orbit Nocturne", G::Piano, 95, false},
    {"Dune Wanderers' Dance", G::WorldMusic, 119, false},
    {"Rockslide Rally", G::Rock, 126, false},
    {"Magnet Boots Groove", G::Funk, 120, false},
    {"Pulsar Overdrive", G::Edm, 140, false},
    {"Twelve-String Meadow Run", G::Acoustic, 130, false},
    {"Spice Market Spin", G::WorldMusic, 140, false},
    {"Basalt Highway", G::Rock, 114, false},
    {"Sticky Stone Stomp", G::Funk, 95, false},
    {"Avalanche Sprint", G::Rock, 161, false},
    {"Waltz of the Tilted Planet", G::Piano, 160, true},
    {"Monsoon Drum Circle", G::WorldMusic, 137, false},
    {"Iron Ore Parade", G::Rock, 108, false},
    {"Bouncy Asteroid Jam", G::Funk, 100, false},
    {"Fault Line Fury", G::Rock, 145, false},
    {"Crystal Cave Arpeggios", G::Piano, 130, false},
    {"Hilltop Harvest Reel", G::WorldMusic, 110, false},
    {"Supernova Drive", G::Rock, 174, false},
    {"Orbit Shuffle Deluxe", G::Funk, 120, false},
    {"Final Stone Sprint", G::Rock, 160, false},
    {"Starfall Toccata", G::Piano, 155, false},
    {"Camel Trail Homecoming", G::WorldMusic, 115, false},
}};

// The position is the tutorial number. StageInfo gives tutorials 0, 1 and 3 no corners, so moving
// a row also changes how the path for that song is built.
constexpr std::array<SongEntry, SongCatalogue::TutorialCount> TutorialSongs{{
    {"Tap Along Beacon", G::Edm, 112, false},
    {"Learning to Leap", G::Piano, 120, false},
    {"Corner Practice Rag", G::Piano, 150, false},
    {"Rising Column Festival", G::WorldMusic, 100, false},
    {"Frosty Stone Funk", G::Funk, 96, false},
}};

constexpr std::array<SongEntry, SongCatalogue::SpecialCount> SpecialSongs{{
    {"Monster Moon Swing", G::Jazz, 105, false},
}};

// N comes from the table passed in, so one body serves all three tables: number 7 finds a stage,
// but among the five tutorials or the single special song it gives the unknown entry.
template <std::size_t N>
SongInfo Lookup(const std::array<SongEntry, N>& table, int32_t number) {
    // The sign is tested before the cast, which would turn -1 into a huge unsigned value.
    if (number < 0 || static_cast<std::size_t>(number) >= N) {
        return SongCatalogue::UnknownSongInfo();
    }
    const SongEntry& entry = table[static_cast<std::size_t>(number)];
    return SongInfo{entry.songName, SongCatalogue::GenreString(entry.songGenre), entry.songGenre, entry.bPM,
                    entry.isThreeBeat};
}

} // namespace

SongInfo SongCatalogue::GetSongInfo(int32_t stageNumber, TrackType trackType) {
    switch (trackType) {
    case TrackType::Special:
        return GetSpecialSongInfo(stageNumber);
    case TrackType::Tutorial:
        return GetTutorialSongInfo(stageNumber);
    default:
        return GetSongInfo(stageNumber);
    }
}

SongInfo SongCatalogue::GetSongInfo(int32_t stageNumber) { return Lookup(StageSongs, stageNumber); }

SongInfo SongCatalogue::GetTutorialSongInfo(int32_t tutorialNumber) { return Lookup(TutorialSongs, tutorialNumber); }

SongInfo SongCatalogue::GetSpecialSongInfo(int32_t stageNumber) { return Lookup(SpecialSongs, stageNumber); }

SongInfo SongCatalogue::UnknownSongInfo() {
    // The key comes from GenreString, so this entry carries the same fallback key as a genre value
    // without a case.
    return SongInfo{"Unknown", GenreString(SongGenre::Unknown), SongGenre::Unknown, 0, false};
}

std::string SongCatalogue::GenreString(SongGenre genre) {
    // There is no default label, so a compiler can warn when a new SongGenre value has no case
    // here.
    switch (genre) {
    case SongGenre::Rock:
        return "MP_Rock";
    case SongGenre::Funk:
        return "MP_Funk";
    case SongGenre::Jazz:
        return "MP_Jazz";
    case SongGenre::Edm:
        return "MP_EDM";
    case SongGenre::Acoustic:
        return "MP_Acoustic";
    case SongGenre::Piano:
        return "MP_Piano";
    case SongGenre::WorldMusic:
        return "MP_WorldMusic";
    case SongGenre::Acoustic_Easy:
        return "MP_AcousticE";
    case SongGenre::Piano_Easy:
        return "MP_PianoE";
    case SongGenre::Unknown:
        break;
    }
    // Reached by the Unknown case and by values cast from outside the enumeration, so every path
    // returns a key.
    return "MP_Unknown";
}

} // namespace orbeat
