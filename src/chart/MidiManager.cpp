#include "chart/MidiManager.h"

#include "chart/ChartReader.h"

#include "engine/Resources.h"

namespace orbeat {

void MidiManager::Awake() {
    Register();
    noteInfoList.clear();
}

void MidiManager::OnDestroy() {
    noteInfoList.clear();
    Unregister();
}

void MidiManager::ManualStart(int stageNumber, float latency, int& microSecondOut, float& speedFactorOut,
                              TrackType trackType) {
    adjustedLatency = latency;
    const std::string path = ChartReader::ResourcePath(trackType, stageNumber);
    const std::vector<uint8_t> bytes = engine::Resources::LoadBytes(path);
    ChartData chart = ChartReader::Read(bytes, path);
    microSecond = chart.microSecond;
    tickFactor = chart.tickFactor;
    speedFactor = chart.speedFactor;
    bPM = chart.bPM;
    isFourBeats = chart.isFourBeats;
    noteInfoList = std::move(chart.noteInfoList);
    noteCount = static_cast<int32_t>(noteInfoList.size());
    microSecondOut = microSecond;
    speedFactorOut = speedFactor;
    isEighthBounce = ChartReader::EightBounceCheck(noteInfoList);
}

} // namespace orbeat
