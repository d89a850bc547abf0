#pragma once

// The game's vocabulary: every enumeration with its fixed numeric value, and the plain records that
// several subsystems exchange or store. The numbers are stored as integers in the settings and progress
// files, so none of them may change.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Mesh;
}

namespace orbeat {

// One-time progress marks; stored as the integer sum of the set flags. Test with HasFlag, never ==.
enum class GameProgress : int32_t {
    None = 0,
    Latency = 1,
    Tutorial0 = 2,
    Tutorial1 = 4,
    Tutorial2 = 8,
    Tutorial3 = 16,
    Tutorial4 = 32,
    AnyStageSign = 64,
    GreenStarEnding = 128,
    YellowStarEnding = 256,
};

// From which side a note's stone approaches the character and in which frame it lies.
enum class NoteType : int32_t { FrontFromLeft = 0, FrontFromRight = 1, Left = 2, Right = 3 };

// Path shape between two stones (go type) and kind of approach motion (come type).
enum class Coordinate : int32_t {
    Straight = 0,
    Circle = 1,
    RevCircle = 2,
    MixAll = 3,
    MixWithoutRev = 4,
    MixWithoutStr = 5,
    MixWithoutCir = 6,
};

// Marks a chart note carries; bits that combine (3 = both).
enum class NoteEvent : int32_t { None = 0, ForcedCorner = 1, ForcedElevUp = 2 };

enum class TrackType : int32_t { Stage = 0, Tutorial = 1, Latency = 2, Special = 3 };

// How many tracks of each family there are, numbered from 0: the catalogue, the progress slots, the
// backgrounds and the command line all count from these. Stages come in worlds of ten.
inline constexpr int32_t stageTrackCount = 50;
inline constexpr int32_t tutorialTrackCount = 5;
inline constexpr int32_t specialTrackCount = 1;
inline constexpr int32_t stagesPerWorld = 10;

enum class SceneType : int32_t { None = 0, WorldMap = 1, Play = 2, Latency = 3, Ending = 4 };

enum class SongGenre : int32_t {
    Rock = 0,
    Funk = 1,
    Jazz = 2,
    Edm = 3,
    Acoustic = 4,
    Piano = 5,
    WorldMusic = 6,
    Unknown = 7,
    Acoustic_Easy = 8,
    Piano_Easy = 9,
};

enum class StandOrHang : int32_t { Stand = 0, Hang = 1 };

enum class MapTileType : int32_t {
    Move = 0,
    Corner = 1,
    Change = 2,
    Gate = 3,
    Bridge = 4,
    ChangeChar = 5,
    GateLatency = 6,
    GateSetting = 7,
    GateQuit = 8,
    GeteEnding = 9,
};

// Index into ResourceManager's sound-effect list.
enum class SFXIndex : int32_t { Button = 0, Enter = 1, Wrong = 2, Secret = 3, Kick = 4 };

// A settings row; the gaps are intentional and fixed.
enum class OptionItem : int32_t {
    None = 0,
    PlayMode = 1,
    ExtraHeartRate = 2,
    Zoom = 3,
    Latency = 4,
    MonsterFreq = 5,
    MusicPreview = 10,
    SlowMove = 11,
    HitErrorBar = 12,
    Language = 20,
    Resolution = 31,
    WindowMode = 32,
    Vsync = 33,
    FPSLimit = 34,
    AntiAliasing = 35,
    GraphicQuality = 36,
    DPIFactor = 37,
    VolumeMusic = 40,
    VolumeSFX = 41,
};

enum class PlayMode : int32_t { Normal = 0, Star3 = 1, Star4 = 2, Star5 = 3 };

enum class ExtraHeartRate : int32_t { ClearTime = 0, TryTime = 1 };

// Not ordered by frequency: VeryLow (3) gives fewer monsters than Normal (0).
enum class MonsterFreq : int32_t { Normal = 0, High = 1, VeryHigh = 2, VeryLow = 3, Low = 4 };

enum class Zoom : int32_t { Normal = 0, Out = 1, In = 2 };

enum class Language : int32_t { Korean = 1, English = 2 };

enum class GraphicQuality : int32_t { Medium = 0, High = 1, VeryHigh = 2, Ultra = 3 };

enum class DPIFactor : int32_t { DPI0_375 = 0, DPI0_500 = 1, DPI0_750 = 2, DPI1_000 = 3 };

enum class Character : int32_t { BrownGirl = 0, DandyBoy = 1, BlondeGirl = 2, HiphopBoy = 3 };

constexpr GameProgress operator|(GameProgress a, GameProgress b) {
    return static_cast<GameProgress>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr NoteEvent operator|(NoteEvent a, NoteEvent b) {
    return static_cast<NoteEvent>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
// True when every bit of flag is set in value (a bitwise test; None is always contained).
constexpr bool HasFlag(GameProgress value, GameProgress flag) {
    return (static_cast<int32_t>(value) & static_cast<int32_t>(flag)) == static_cast<int32_t>(flag);
}
constexpr bool HasFlag(NoteEvent value, NoteEvent flag) {
    return (static_cast<int32_t>(value) & static_cast<int32_t>(flag)) == static_cast<int32_t>(flag);
}

// A song as the stage catalogue describes it.
struct SongInfo {
    std::string songName;        // display title
    std::string songGenreString; // localization key of the genre
    SongGenre songGenre = SongGenre::Unknown;
    int32_t bPM = 0;             // beats per minute as shown to the player
    bool isThreeBeat = false;    // three beats per bar
};

// One stored result slot per track.
struct StageData {
    int32_t stars = 0;         // 0 = never cleared, else best stars 1..5
    float playSecond = 0.0f;   // seconds played on this track, clears and defeats together
    float clearSecond = 0.0f;  // seconds played up to and including the first clear; 0 until then
    int32_t speedRecord = 0;   // highest song speed of any clear, tenths of normal speed
};

// The whole progress file; owned by the progress store and handed out by reference.
struct GameData {
    GameProgress gameProgress = GameProgress::None;
    std::vector<StageData> stageDatas;    // index = stage number
    std::vector<StageData> tutorialDatas; // index = tutorial number
    std::vector<StageData> specialDatas;  // the special stage
    bool isFOS = false;                   // all stages forced open
    bool isFOC = false;                   // all characters forced open
};

// The whole settings file. The initializers are the values of a new settings file, except the language,
// which a new file takes from the device (Korean on a Korean device, English otherwise).
struct SettingData {
    PlayMode playMode = PlayMode::Normal;
    ExtraHeartRate extraHeartRate = ExtraHeartRate::ClearTime;
    MonsterFreq monsterFreq = MonsterFreq::Normal;
    Zoom zoom = Zoom::Normal;
    float latency = 0.15f; // seconds of audio and input delay
    bool isMusicPreview = false;
    bool isSlowMove = false;
    Language language = Language::English;
    int32_t resWidth = 0;
    int32_t resHeight = 0;
    int32_t resRefreshRate = 0;
    bool isWindowMode = false;
    bool isVsync = false;
    int32_t fPSLimit = 60;    // frames per second; -1 means no limit
    int32_t antiAliasing = 0; // sample count 0, 2, 4 or 8
    GraphicQuality graphicQuality = GraphicQuality::High;
    DPIFactor dPIFactor = DPIFactor::DPI0_500;
    int32_t volumeMusic = 10; // 0..10; played volume is value × 0.1
    int32_t volumeSFX = 6;    // 0..10
    Character character = Character::BrownGirl;
    // The hit-error bar of a play. Files written before the row existed have no member and read it as on.
    bool isHitErrorBar = true;
};

// One chart note as read.
struct NoteInfo {
    int32_t ticks = 0; // start in chart ticks (960 per quarter note)
    NoteEvent noteEvent = NoteEvent::None;
};

// A group of interchangeable stone meshes; the first identifies the group.
struct MeshArray {
    std::vector<std::shared_ptr<engine::Mesh>> meshs;
};

} // namespace orbeat
