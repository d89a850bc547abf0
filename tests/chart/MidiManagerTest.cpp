/*
 * Builds small charts in memory, registers them under the resource names that a track type and
 * number lead to, and checks what MidiManager reports after ManualStart. The fixture adds the
 * component to an object in a headless engine, so each test works on its own manager. A chart that
 * cannot be used has to surface as an exception, whose type tells a missing resource from a
 * damaged one.
 */
#include "MidiWriter.h"

#include "chart/ChartReadError.h"
#include "support/HeadlessGame.h"
#include "chart/MidiManager.h"
#include "content/PathTemplates.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ResourceError.h"
#include "engine/Resources.h"
#include "engine/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace orbeat;

namespace {

// A chart in the game's layout with a time signature: notes given as (tick, key) note-ons.
std::vector<uint8_t> Chart(uint8_t numerator, const std::vector<std::pair<uint32_t, uint8_t>>& notes) {
    std::vector<ChartEvent> events;
    uint32_t tick = 0;
    for (const auto& [at, key] : notes) {
        // Events hold the distance from the previous note, so the ticks given must not decrease:
        // the subtraction is unsigned and would wrap. Ticks 0, 640, 1600 become 0, 640, 960.
        events.push_back({at - tick, key, 100});
        tick = at;
    }
    MidiTimeSignature meter;
    meter.numerator = numerator;
    return MidiWriter::Chart(events, 500000, meter);
}

// The play scene's chart manager with the path content it builds from; settings and progress in a data
// folder of the test's own.
class MidiManagerTest : public support::HeadlessGame {
protected:
    MidiManagerTest() : HeadlessGame("midi") { PathTemplates::AssignTo(*midi); }
    // Initialised after the base class and before the constructor body, which already dereferences
    // it.
    MidiManager* midi = engine::GameObject::Create("MidiManager")->AddComponent<MidiManager>();
};

} // namespace

TEST_F(MidiManagerTest, ReadsTheTracksChartByItsResourcePath) {
    const std::vector<uint8_t> chart = Chart(4, {{0, 60}, {640, 62}, {1600, 64}, {2560, 66}});
    engine::Resources::AddBytes("Tracks/Tutorial3_mid", chart);
    int microSecond = 0;
    float speedFactor = 0.0f;
    midi->ManualStart(3, 0.05f, microSecond, speedFactor, TrackType::Tutorial);
    EXPECT_EQ(MidiManager::Ins(), midi);
    EXPECT_EQ(microSecond, 500000);
    EXPECT_FLOAT_EQ(speedFactor, 4.0f);
    // 500000 microseconds a beat is 120 beats a minute, which BPM() gives in hundreds.
    EXPECT_FLOAT_EQ(midi->BPM(), 1.2f);
    EXPECT_TRUE(midi->IsFourBeats());
    EXPECT_EQ(midi->NoteCount(), 4);
    EXPECT_TRUE(midi->IsEighthBounce());
    EXPECT_FLOAT_EQ(midi->AdjustedLatency(), 0.05f);
    EXPECT_EQ(midi->NoteInfoList()[2].noteEvent, NoteEvent::ForcedCorner);
}

TEST_F(MidiManagerTest, MissingOrDamagedChartsAreTypedErrors) {
    int microSecond = 0;
    float speedFactor = 0.0f;
    EXPECT_THROW(midi->ManualStart(99, 0.0f, microSecond, speedFactor, TrackType::Stage), engine::ResourceError);
    std::vector<uint8_t> chart = Chart(3, {{0, 60}, {480, 62}});
    // The cut reaches into the track's closing event, so the data ends before the length its
    // header declares.
    chart.resize(chart.size() - 5);
    engine::Resources::AddBytes("Tracks/StageSpecial0_mid", chart);
    EXPECT_THROW(midi->ManualStart(0, 0.0f, microSecond, speedFactor, TrackType::Special), ChartReadError);
}

TEST_F(MidiManagerTest, DestructionClearsTheInstance) {
    engine::Destroy(midi->GetGameObject());
    // The instance is checked only once a frame has run after Destroy.
    engine.RunFrame();
    EXPECT_EQ(MidiManager::Ins(), nullptr);
}
