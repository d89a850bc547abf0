#pragma once

#include "support/ChartBytes.h"
#include "support/HeadlessGame.h"

#include "chart/ChartReader.h"
#include "chart/MidiManager.h"
#include "chart/NoteParams.h"
#include "chart/StageInfo.h"
#include "content/Content.h"
#include "content/PathTemplates.h"

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace pathtest {

using orbeat::Coordinate;
using orbeat::NoteEvent;
using orbeat::NoteInfo;
using orbeat::NoteParams;
using orbeat::TrackType;

// Chart bytes (120 beats per minute: 4 distance units per song second) with note-ons at the given ticks,
// their keys carrying the marks.
inline std::vector<uint8_t> ChartOf(const std::vector<NoteInfo>& notes) { return support::ChartBytes::Of(notes); }

// Notes at the given ticks without marks.
inline std::vector<NoteInfo> Plain(const std::vector<int32_t>& ticks) {
    std::vector<NoteInfo> notes;
    for (int32_t t : ticks) notes.push_back({t, NoteEvent::None});
    return notes;
}

// A headless play scene's path: the planet, the chart's manager with the path templates, a data folder of
// its own for the settings and progress, and a fixed seed for the shared generator.
class PathTest : public support::HeadlessGame {
protected:
    PathTest() : HeadlessGame("path") {
        info = orbeat::StageInfo::Ins();
        planet = engine::GameObject::Create("MotherPlanet");
        midi = engine::GameObject::Create("MidiManager")->AddComponent<orbeat::MidiManager>();
        orbeat::PathTemplates::AssignTo(*midi);
        midi->motherPlanetTrans = planet->GetTransform();
        engine::Random::InitState(20261223);
    }
    ~PathTest() override {
        engine::Random::SetDrawObserver({});
    }

    // Enters a track as a gate does, then sets the corner, sixteenth and hold rates (negative: the
    // track's own).
    void Track(Coordinate goFFL, Coordinate goLeft, Coordinate comeFFL = Coordinate::Straight,
               Coordinate comeLeft = Coordinate::Straight, float unitAngle = 12.0f, float corner = -1.0f,
               float sixteen = -1.0f, float elev = -1.0f, TrackType type = TrackType::Stage, int number = 5) {
        info->SetTrackType(type);
        info->trackNumber = number;
        info->SetStageStatus(goFFL, goLeft, comeFFL, comeLeft, orbeat::StandOrHang::Stand, unitAngle);
        orbeat::StageInfo::Tuning tuning = baseTuning;
        tuning.cornerRatioToTotal = corner >= 0.0f ? corner : info->CornerRatioToTotal();
        tuning.sixteenRatioDecrease = sixteen >= 0.0f ? sixteen : info->SixteenRatioDecrease();
        tuning.elevRatioToPosible = elev >= 0.0f ? elev : info->ElevRatioToPosible();
        info->SetTuning(tuning);
    }
    // A track without random corners or holds.
    void PlainTrack(Coordinate go, Coordinate come = Coordinate::Straight) {
        Track(go, go, come, come, 12.0f, 0.0f, 1.0f, 0.0f);
    }

    // Reads notes as the track's chart and builds the path.
    void Build(const std::vector<NoteInfo>& notes, float latency = 0.0f) {
        const TrackType type = info->GetTrackType();
        engine::Resources::AddBytes(orbeat::ChartReader::ResourcePath(type, info->trackNumber), ChartOf(notes));
        int microSecond = 0;
        float speedFactor = 0.0f;
        midi->ManualStart(info->trackNumber, latency, microSecond, speedFactor, type);
    }
    // Rebuilds as a retry does, with these settings, and lets the old actors go.
    void Rebuild(const orbeat::PathSettings& settings) {
        midi->pathSettings = settings;
        midi->ResetToReadyState();
        engine.RunFrame();
    }

    static NoteParams& Note(int index) { return *NoteParams::noteList.at(static_cast<size_t>(index)); }
    static int Count() { return static_cast<int>(NoteParams::noteList.size()); }
    // Where a note's stone stands once it has arrived, in the planet's frame.
    static engine::Vector3 ArrivedStone(const NoteParams& note) {
        return note.targetPos + note.targetRot * note.StonePivotTrans()->LocalPosition();
    }

    orbeat::StageInfo* info = nullptr;
    orbeat::StageInfo::Tuning baseTuning;
    engine::GameObject* planet = nullptr;
    orbeat::MidiManager* midi = nullptr;
};

} // namespace pathtest
