#pragma once

// Names shared by many parts of the game: animation parameters and triggers of characters and monsters,
// localization keys of the headstones and intro, one number format and the world map's dance tempo.
namespace orbeat::StaticVariables {

inline constexpr const char* bPMString = "bPM";
inline constexpr const char* danceTrigger = "danceTrigger";
inline constexpr const char* dieTrigger = "dieTrigger";
inline constexpr const char* danceJustEndTrigger = "danceJustEndTrigger";
inline constexpr const char* startTrigger = "startTrigger";
inline constexpr const char* hitTrigger = "hitTrigger";
inline constexpr const char* hit2Trigger = "hit2Trigger";
inline constexpr const char* missTrigger = "missTrigger";
inline constexpr const char* worldStartTrigger = "worldStartTrigger";
inline constexpr const char* standTrigger = "standTrigger";
inline constexpr const char* sDanceTrigger = "sDanceTrigger";
inline constexpr const char* sDanceOppTrigger = "sDanceOppTrigger";
inline constexpr const char* getTrigger = "getTrigger";

inline constexpr const char* mP_Stage = "MP_Stage";
inline constexpr const char* mP_Tutor = "MP_Tutor";
inline constexpr const char* mP_Special = "MP_Special";
inline constexpr const char* mP_PlayT = "MP_PlayT";
inline constexpr const char* mP_ClearT = "MP_ClearT";
inline constexpr const char* mP_JPlayT = "MP_JPlayT";
inline constexpr const char* mP_JClearT = "MP_JClearT";
inline constexpr const char* mP_SRec = "MP_SRec";
inline constexpr const char* mP_Intro = "MP_Intro"; // with "M" on a phone build (LocalizationManager::ControlsKey)

// Number format: fixed point with one decimal.
inline constexpr const char* f1 = "F1";

// Value of the "bPM" parameter of characters and monsters on the world map.
inline constexpr float worldMapBPM = 0.94f;

} // namespace orbeat::StaticVariables
