#include "PlayFlowFixture.h"

#include "persistence/RecordJson.h"
#include "persistence/TextChanger.h"
#include "ui/DefeatUI.h"
#include "ui/HitErrorBar.h"
#include "ui/HitErrorHistogram.h"
#include "ui/SuccessUI.h"

#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"

#include <cmath>
#include <numeric>

namespace playflow {
namespace {

using orbeat::HitErrorBar;
using orbeat::HitErrorHistogram;
using orbeat::JudgedPress;

// A play of the fixture with every press the judge rates recorded as it reported it.
class HitErrorReadoutTest : public PlayFlowTest {
protected:
    std::vector<JudgedPress> presses;

    // Frames of a 240 Hz screen: the frame that reads a press judges it at most a few milliseconds late.
    static constexpr double frameSeconds = 1.0 / 240.0;

    HitErrorReadoutTest() {
        backend.SetFrameTime(static_cast<float>(frameSeconds));
        orbeat::Composer::OnPressJudged.Add([this](const JudgedPress& press) { presses.push_back(press); }, this);
    }
    ~HitErrorReadoutTest() override { orbeat::Composer::OnPressJudged.RemoveOwner(this); }

    HitErrorBar& Bar() { return *HitErrorBar::Ins(); }
    HitErrorHistogram& SuccessHistogram() { return *orbeat::SuccessUI::Ins()->hitErrorHistogram; }
    HitErrorHistogram& DefeatHistogram() { return *orbeat::DefeatUI::Ins()->hitErrorHistogram; }
    float Latency() { return orbeat::SettingManager::Ins()->UserSetting().latency; }
    // The stored file, read again.
    float LatencyOnDisk() {
        const auto text = engine::Files::ReadAllText(orbeat::SettingManager::Ins()->FilePath());
        return text ? orbeat::RecordJson::ReadSettingData(*text).latency : -1.0f;
    }
    double MeanOf(const std::vector<JudgedPress>& list) const {
        double sum = 0.0;
        for (const JudgedPress& press : list) sum += press.offsetMs;
        return list.empty() ? 0.0 : sum / static_cast<double>(list.size());
    }
    double SpreadOf(const std::vector<JudgedPress>& list) const {
        const double mean = MeanOf(list);
        double squares = 0.0;
        for (const JudgedPress& press : list) squares += (press.offsetMs - mean) * (press.offsetMs - mean);
        return list.empty() ? 0.0 : std::sqrt(squares / static_cast<double>(list.size()));
    }
    bool RunToResult() { return RunUntilResult(static_cast<int>(40.0 / frameSeconds)); }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / frameSeconds)); }
    void PressOnNextFrame(engine::KeyCode key) { backend.Script().KeyAtFrame(engine::Time::FrameCount() + 1, key); }
};

// The panel's figures are those of the presses the judge reported, in heard milliseconds at any song
// speed; the latency is offered only for at least 20 of the player's own hits whose mean lies more than
// 10 ms off, never under auto-play. (Where exactly between 0 and 10 ms the line falls is the stats' test.)
TEST_F(HitErrorReadoutTest, TheHistogramShowsThePressesAndProposesTheLatencyOnlyWhenTheyAreClearlyOff) {
    struct Case {
        const char* name;
        int notes;
        int songSpeed;
        double heardOffset; // seconds of real time after the note is heard
        bool isAutoPlay;
        bool isProposed;
    };
    const Case cases[] = {
        {"late by 40 ms", 24, 10, 0.040, false, true},
        {"early by 60 ms", 24, 10, -0.060, false, true},
        {"late by 40 ms at double speed", 24, 20, 0.040, false, true},
        {"late by 40 ms but only 16 hits", 16, 10, 0.040, false, false},
        {"auto-play", 24, 10, 0.0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presses.clear();
        result.reset();
        orbeat::StageInfo::Ins()->SetIsAutoPlay(c.isAutoPlay);
        Select(TrackType::Stage, 0, Quarters(c.notes), 20.0f, 4, c.songSpeed);
        const double pitch = c.songSpeed * 0.1;
        if (!c.isAutoPlay)
            for (const int tick : noteTicks)
                backend.Script().KeyAtAudioTime(orbeat::PlaySceneBuilder::musicObjectName,
                                                SecondsOf(tick) + (Latency() + c.heardOffset) * pitch, engine::KeyCode::Space);
        StartPlay();
        ASSERT_TRUE(RunToResult());
        orbeat::StageInfo::Ins()->SetIsAutoPlay(false);
        ASSERT_TRUE(result->isSuccess);
        ASSERT_EQ(presses.size(), static_cast<size_t>(c.notes));

        // A press is never judged before it was made; the headless audio position moves in blocks, so a
        // scripted press may land up to a block (about 46 ms of song) and a frame after its time.
        for (size_t i = 0; i < presses.size(); ++i) {
            EXPECT_EQ(presses[i].isAutoPlay, c.isAutoPlay);
            const double heard = c.heardOffset * 1000.0;
            EXPECT_GE(presses[i].offsetMs, heard - frameSeconds * 1000.0) << "press " << i;
            EXPECT_LE(presses[i].offsetMs, heard + (47.0 / pitch + frameSeconds * 1000.0)) << "press " << i;
            EXPECT_NEAR(presses[i].hitWindowMs, c.songSpeed > 10 ? 100.0 : 100.0 * 10.0 / c.songSpeed, 0.5);
        }
        const orbeat::HitErrorStats& stats = Bar().Attempt();
        EXPECT_EQ(stats.HitCount(), c.notes);
        EXPECT_NEAR(stats.MeanMs(), MeanOf(presses), 1e-3);
        EXPECT_NEAR(stats.SpreadMs(), SpreadOf(presses), 1e-3);

        HitErrorHistogram& histogram = SuccessHistogram();
        ASSERT_TRUE(histogram.boxObj->ActiveInHierarchy());
        EXPECT_EQ(histogram.summaryText->Key(), HitErrorHistogram::summaryKey);
        const std::vector<std::string> shown = histogram.summaryText->AdditionalTexts();
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_EQ(shown[2], std::to_string(c.notes));
        EXPECT_EQ(std::stoi(shown[0]), static_cast<int>(std::lround(MeanOf(presses)))) << shown[0];
        EXPECT_EQ(std::stoi(shown[1]), static_cast<int>(std::lround(SpreadOf(presses)))) << shown[1];
        const std::vector<int> bins = stats.Histogram(static_cast<int>(histogram.bars.size()));
        EXPECT_EQ(std::accumulate(bins.begin(), bins.end(), 0), c.notes);

        EXPECT_EQ(histogram.OfferedChangeMs().has_value(), c.isProposed);
        EXPECT_EQ(histogram.proposalObj->ActiveInHierarchy(), c.isProposed);
        if (c.isProposed) {
            EXPECT_EQ(*histogram.OfferedChangeMs(), static_cast<int>(std::lround(MeanOf(presses))));
        }
        // Tab does nothing without a proposal and never leaves the panel.
        const float before = Latency();
        PressOnNextFrame(engine::KeyCode::Tab);
        Frames(3);
        EXPECT_FALSE(leftToWorldMap);
        if (!c.isProposed) {
            EXPECT_EQ(Latency(), before);
        }
        orbeat::SettingManager::Ins()->SetLatency(orbeat::SettingManager::defaultLatency);
    }
}

// Tab applies the change once, to the stored latency; the press that leaves still leaves; the next play
// hears its notes with it.
TEST_F(HitErrorReadoutTest, TabAppliesTheProposedLatencyOnceAndAnyKeyStillLeaves) {
    Select(TrackType::Stage, 0, Quarters(24), 20.0f);
    for (size_t i = 0; i < noteTicks.size(); ++i) PressNote(i, 0.040);
    StartPlay();
    ASSERT_TRUE(RunToResult());
    HitErrorHistogram& histogram = SuccessHistogram();
    ASSERT_TRUE(histogram.OfferedChangeMs().has_value());
    const int change = *histogram.OfferedChangeMs();
    EXPECT_GT(change, 10);

    PressOnNextFrame(engine::KeyCode::Tab);
    Frames(3);
    EXPECT_FLOAT_EQ(Latency(), 0.15f + static_cast<float>(change) * 0.001f);
    EXPECT_FLOAT_EQ(LatencyOnDisk(), Latency());
    EXPECT_TRUE(histogram.IsApplied());
    EXPECT_EQ(histogram.proposalText->Key(), HitErrorHistogram::appliedKey);
    EXPECT_FALSE(leftToWorldMap) << "Tab is not the press that leaves";
    PressOnNextFrame(engine::KeyCode::Tab);
    Frames(3);
    EXPECT_FLOAT_EQ(Latency(), 0.15f + static_cast<float>(change) * 0.001f) << "applied once";

    PressOnNextFrame(engine::KeyCode::Space);
    Frames(3);
    EXPECT_TRUE(leftToWorldMap);
}

// A tap on the proposal applies it and is not the press that leaves; a tap elsewhere leaves. A click
// applies it too and leaves no button selected, so that the next key still leaves.
TEST_F(HitErrorReadoutTest, ATapOrAClickOnTheProposalAppliesItWithoutLeaving) {
    for (const bool isTouch : {true, false}) {
        SCOPED_TRACE(isTouch ? "tap" : "click");
        result.reset();
        orbeat::SettingManager::Ins()->SetLatency(orbeat::SettingManager::defaultLatency);
        Select(TrackType::Stage, 0, Quarters(24), 20.0f);
        for (size_t i = 0; i < noteTicks.size(); ++i) PressNote(i, 0.040);
        StartPlay();
        ASSERT_TRUE(RunToResult());
        HitErrorHistogram& histogram = SuccessHistogram();
        ASSERT_TRUE(histogram.OfferedChangeMs().has_value());
        const int change = *histogram.OfferedChangeMs();
        engine::RectTransform::Placement placement;
        ASSERT_TRUE(histogram.proposalButton->GetComponent<engine::RectTransform>()->ScreenPlacement(placement));
        const engine::Vector2 onButton = placement.rect.Center();
        const int64_t next = engine::Time::FrameCount() + 1;
        if (isTouch) {
            backend.Script().TouchAtFrame(next, engine::TouchPhase::Began, onButton);
            backend.Script().TouchAtFrame(next + 1, engine::TouchPhase::Ended, onButton);
        } else {
            backend.Script().PointerAtFrame(next, true, onButton);
            backend.Script().PointerAtFrame(next + 1, false, onButton);
        }
        Frames(4);
        EXPECT_TRUE(histogram.IsApplied());
        EXPECT_FLOAT_EQ(LatencyOnDisk(), 0.15f + static_cast<float>(change) * 0.001f);
        EXPECT_FALSE(leftToWorldMap);
        EXPECT_EQ(engine::Input::SelectedElement(), nullptr);

        if (isTouch) {
            backend.Script().TouchAtFrame(engine::Time::FrameCount() + 1, engine::TouchPhase::Began, {5.0f, 5.0f});
        } else {
            PressOnNextFrame(engine::KeyCode::Space);
        }
        Frames(3);
        EXPECT_TRUE(leftToWorldMap);
        leftToWorldMap = false;
    }
}

// A defeat shows the hits it had; the change applied there is what the retry plays with.
TEST_F(HitErrorReadoutTest, TheDefeatPanelProposesTooAndTheRetryPlaysWithTheNewLatency) {
    Select(TrackType::Stage, 0, Quarters(30), 24.0f);
    // 22 hits 60 ms early, then no more presses: four notes pass by and the play is lost.
    for (size_t i = 0; i < 22; ++i) PressNote(i, -0.060);
    StartPlay();
    ASSERT_TRUE(RunToResult());
    ASSERT_FALSE(result->isSuccess);
    HitErrorHistogram& histogram = DefeatHistogram();
    ASSERT_TRUE(histogram.boxObj->ActiveInHierarchy());
    EXPECT_EQ(histogram.summaryText->AdditionalTexts().at(2), "22");
    ASSERT_TRUE(histogram.OfferedChangeMs().has_value());
    const int change = *histogram.OfferedChangeMs();
    EXPECT_LT(change, -10);
    EXPECT_EQ(histogram.proposalReasonText->Key(), HitErrorHistogram::earlyReasonKey);

    PressOnNextFrame(engine::KeyCode::Tab);
    Frames(3);
    EXPECT_FLOAT_EQ(LatencyOnDisk(), 0.15f + static_cast<float>(change) * 0.001f);
    EXPECT_FALSE(Flow().IsRetry());
    PressOnNextFrame(engine::KeyCode::Space);
    Frames(3);
    EXPECT_TRUE(Flow().IsRetry());
    EXPECT_FALSE(histogram.boxObj->ActiveInHierarchy());
    EXPECT_EQ(Bar().Attempt().HitCount(), 0) << "the retry starts a new attempt";
    EXPECT_FLOAT_EQ(orbeat::MidiManager::Ins()->AdjustedLatency(), Latency());
}

// The bar shows a tick for each press and lets it fade; with the settings row off it never shows, while
// the result panel still has the presses.
TEST_F(HitErrorReadoutTest, TheBarShowsFadingTicksAndTheSettingsRowHidesIt) {
    for (const bool isOn : {true, false}) {
        SCOPED_TRACE(isOn ? "on" : "off");
        result.reset();
        if (orbeat::SettingManager::Ins()->UserSetting().isHitErrorBar != isOn)
            orbeat::SettingManager::Ins()->SetOptionIndex(orbeat::OptionItem::HitErrorBar, true);
        Select(TrackType::Stage, 0, Quarters(4), 12.0f);
        PressNote(0, 0.01);
        StartPlay();
        Frames(10);
        EXPECT_FALSE(Bar().IsShown() && Bar().VisibleTickCount() > 0) << "no tick before a press";
        int framesToPress = 0;
        while (presses.empty() && framesToPress++ < 1000) engine.RunFrame();
        ASSERT_FALSE(presses.empty());
        Frames(2);
        EXPECT_EQ(Bar().IsShown(), isOn);
        EXPECT_EQ(Bar().VisibleTickCount(), isOn ? 1 : 0);
        EXPECT_EQ(Bar().Attempt().HitCount(), 1);
        Seconds(4.0);
        EXPECT_EQ(Bar().VisibleTickCount(), 0) << "faded after a few seconds";
        ASSERT_TRUE(RunToResult());
        EXPECT_FALSE(Bar().IsShown()) << "not over a result panel";
        presses.clear();
    }
}

} // namespace
} // namespace playflow
