#pragma once

#include "chart/ChartData.h"
#include "core/GameTypes.h"
#include "core/SceneSingleton.h"

#include <cstdint>
#include <vector>

namespace orbeat {

// The play scene's chart: reads the track's packaged chart when the play flow starts the scene, and holds
// its tempo, the numbers derived from it (the units of song distance for the whole play), its meter, its
// swing and its notes.
class MidiManager : public SceneSingleton<MidiManager> {
public:
    // Reads the chart of the selected track (stageNumber in the family trackType) with the player's latency
    // in song seconds, and hands back its tempo (µs per quarter note) and speed factor (distance units per
    // song second). Throws engine::ResourceError when the chart is missing and ChartReadError when its bytes
    // cannot be read; the scene cannot start then.
    void ManualStart(int stageNumber, float adjustedLatency, int& microSecondOut, float& speedFactorOut,
                     TrackType trackType);

    bool IsFourBeats() const { return isFourBeats; }
    int32_t NoteCount() const { return noteCount; }
    float SpeedFactor() const { return speedFactor; }
    float MicroSecond() const { return static_cast<float>(microSecond); }
    // Tempo in hundreds of beats per minute (1.2 at 120 beats per minute).
    float BPM() const { return bPM; }
    bool IsEighthBounce() const { return isEighthBounce; }
    float TickFactor() const { return tickFactor; }
    // Latency offset in song seconds, as handed in by the play flow.
    float AdjustedLatency() const { return adjustedLatency; }
    const std::vector<NoteInfo>& NoteInfoList() const { return noteInfoList; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int32_t microSecond = 0;
    float tickFactor = 0.0020833334f;
    float speedFactor = 0.0f;
    float bPM = 0.0f;
    bool isFourBeats = false;
    bool isEighthBounce = false;
    std::vector<NoteInfo> noteInfoList;
    int32_t noteCount = 0;
    float adjustedLatency = 0.0f;
};

} // namespace orbeat
