#pragma once

// The fixed catalogue of the game's songs: title, genre, tempo and bar length of every stage, tutorial
// and the special stage. StageInfo hands these out to the world map, the info box and the preview.

#include "core/GameTypes.h"

#include <cstdint>
#include <string>

namespace orbeat {

class SongCatalogue {
public:
    static constexpr int32_t StageCount = stageTrackCount;
    static constexpr int32_t TutorialCount = tutorialTrackCount;
    static constexpr int32_t SpecialCount = specialTrackCount;

    // The song of a track: Special gives GetSpecialSongInfo, Tutorial GetTutorialSongInfo, every other
    // type (Stage, Latency) GetSongInfo(stageNumber).
    static SongInfo GetSongInfo(int32_t stageNumber, TrackType trackType);
    // Stage 0 to 49; any other number gives UnknownSongInfo().
    static SongInfo GetSongInfo(int32_t stageNumber);
    // Tutorial 0 to 4; any other number gives UnknownSongInfo().
    static SongInfo GetTutorialSongInfo(int32_t tutorialNumber);
    // Special stage 0; any other number gives UnknownSongInfo().
    static SongInfo GetSpecialSongInfo(int32_t stageNumber);

    // The entry for a number outside the catalogue: "Unknown", SongGenre::Unknown, "MP_Unknown", 0 BPM.
    static SongInfo UnknownSongInfo();
    // The localization key of a genre ("MP_Rock", "MP_AcousticE", ...); "MP_Unknown" for any value
    // outside the enumeration.
    static std::string GenreString(SongGenre genre);
};

} // namespace orbeat
