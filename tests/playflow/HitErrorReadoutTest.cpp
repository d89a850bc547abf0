#include "PlayFlowFixture.h"

#include "persistence/RecordJson.h"
#include "persistence/TextChanger.h"
#include "ui/DefeatUI.h"
#include "ui/HitErrorBar.h"
#include "ui/HitErrorHistogram.h"
#include "ui/SuccessUI.h"

#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Time.h"

#include <cmath>
#include <numeric>
#include <optional>
#include <string>

namespace playflow {
namespace {

using orbeat::HitErrorBar;
using orbeat::HitErrorHistogram;
using orbeat::JudgedPress;

// A play of the fixture with every press the judge rates recorded as it reported it.
class HitErrorReadoutTest : public PlayFlowTest {
protected:
    std::vector<JudgedPress> presses;
    // Frames of a 240 Hz screen unless a test chooses another rate.
    double frameSeconds = 1.0 / 240.0;

    HitErrorReadoutTest() {
        SetFrameRate(240.0);
        orbeat::Composer::OnPressJudged.Add([this](const JudgedPress& press) { presses.push_back(press); }, this);
    }
    ~HitErrorReadoutTest() override { orbeat::Composer::OnPressJudged.RemoveOwner(this); }

    void SetFrameRate(double fps) {
        frameSeconds = 1.0 / fps;
        backend.SetFrameTime(static_cast<float>(frameSeconds));
    }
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
    // Presses the space key (or taps the middle of the screen) heardMs[i] milliseconds of real time after
    // the player hears note i (with the latency setting, as a calibrated player would), at the song's speed.
    void PressHeard(const std::vector<double>& heardMs, int songSpeed, bool isTouch = false) {
        const double pitch = songSpeed * 0.1;
        const std::string& music = orbeat::PlaySceneBuilder::musicObjectName;
        for (size_t i = 0; i < heardMs.size(); ++i) {
            const double at = SecondsOf(noteTicks.at(i)) + (Latency() + heardMs[i] * 0.001) * pitch;
            if (!isTouch) {
                backend.Script().KeyAtAudioTime(music, at, engine::KeyCode::Space);
                continue;
            }
            const engine::Vector2 middle{engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f};
            backend.Script().TouchAtAudioTime(music, at, engine::TouchPhase::Began, middle);
            backend.Script().TouchAtAudioTime(music, at + 0.05 * pitch, engine::TouchPhase::Ended, middle);
        }
    }
    // count offsets of centreMs, spread by up to 8 ms either way with a mean of exactly centreMs whenever
    // count is a multiple of six.
    static std::vector<double> Around(int count, double centreMs) {
        const double spread[] = {-8.0, 8.0, -5.0, 5.0, -2.0, 2.0};
        std::vector<double> offsets;
        for (int i = 0; i < count; ++i) offsets.push_back(centreMs + spread[i % 6]);
        return offsets;
    }
    bool RunToResult() { return RunUntilResult(static_cast<int>(40.0 / frameSeconds)); }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / frameSeconds)); }
    void PressOnNextFrame(engine::KeyCode key) { backend.Script().KeyAtFrame(engine::Time::FrameCount() + 1, key); }
};

// Each press is reported at the offset it was made at, to the millisecond, whatever the frame rate and the
// song speed, by key or by touch: the judge takes it at its own moment on the exact heard position, not at
// the frame that reads it. Auto-play presses at the moment each note is heard.
TEST_F(HitErrorReadoutTest, EachPressIsReportedAtItsOwnOffsetAtEveryFrameRateAndSongSpeed) {
    // Milliseconds after each note is heard: hits of every kind across the hit window, Perfect's edges kept
    // clear by more than the precision asked for.
    const double pattern[] = {-85.0, -47.0, -30.5, -12.0, -3.3, 0.0, 4.2, 17.0, 33.3, 46.0, 58.0, 91.0};
    std::vector<double> offsets;
    for (int i = 0; i < 24; ++i) offsets.push_back(pattern[i % 12]);
    enum class Player { Keys, Taps, Auto };
    for (const double fps : {30.0, 60.0, 144.0}) {
        for (const int songSpeed : {10, 20}) {
            for (const Player player : {Player::Keys, Player::Taps, Player::Auto}) {
                const bool isAutoPlay = player == Player::Auto;
                SCOPED_TRACE(std::to_string(static_cast<int>(fps)) + " fps, song speed " + std::to_string(songSpeed) +
                             (player == Player::Keys ? ", keys" : player == Player::Taps ? ", taps" : ", auto-play"));
                presses.clear();
                result.reset();
                SetFrameRate(fps);
                orbeat::StageInfo::Ins()->SetIsAutoPlay(isAutoPlay);
                Select(TrackType::Stage, 0, Quarters(24), 20.0f, 4, songSpeed);
                if (!isAutoPlay) PressHeard(offsets, songSpeed, player == Player::Taps);
                StartPlay();
                ASSERT_TRUE(RunToResult());
                orbeat::StageInfo::Ins()->SetIsAutoPlay(false);
                ASSERT_TRUE(result->isSuccess);
                ASSERT_EQ(presses.size(), offsets.size());
                for (size_t i = 0; i < presses.size(); ++i) {
                    const double expected = isAutoPlay ? 0.0 : offsets[i];
                    EXPECT_NEAR(presses[i].offsetMs, expected, 1.0) << "press " << i;
                    const orbeat::PressJudgement judgement = std::fabs(expected) <= presses[i].perfectWindowMs
                                                                 ? orbeat::PressJudgement::Perfect
                                                             : expected < 0.0 ? orbeat::PressJudgement::Early
                                                                              : orbeat::PressJudgement::Late;
                    EXPECT_EQ(presses[i].judgement, judgement) << "press " << i;
                    EXPECT_EQ(presses[i].isAutoPlay, isAutoPlay);
                }
            }
        }
    }
}

// The panel's figures are those of the presses the judge reported, in heard milliseconds at any song
// speed; the latency is offered only for at least 20 of the player's own hits whose mean lies more than
// 10 ms off, and then it is the change that centres them; a centred player, auto-play and too few hits get
// none. (Where exactly between 0 and 10 ms the line falls is the stats' test.)
TEST_F(HitErrorReadoutTest, TheHistogramShowsThePressesAndProposesTheLatencyOnlyWhenTheyAreClearlyOff) {
    struct Case {
        const char* name;
        int notes;
        int songSpeed;
        double heardMs; // the presses' centre, milliseconds of real time after the note is heard
        bool isAutoPlay;
        std::optional<int> proposal;
    };
    const Case cases[] = {
        {"late by 40 ms", 30, 10, 40.0, false, 40},
        {"early by 60 ms", 24, 10, -60.0, false, -60},
        {"late by 40 ms at double speed", 24, 20, 40.0, false, 40},
        {"centred", 30, 10, 0.0, false, std::nullopt},
        {"centred at double speed", 30, 20, 0.0, false, std::nullopt},
        {"late by 40 ms but only 18 hits", 18, 10, 40.0, false, std::nullopt},
        {"auto-play", 24, 10, 0.0, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presses.clear();
        result.reset();
        orbeat::StageInfo::Ins()->SetIsAutoPlay(c.isAutoPlay);
        Select(TrackType::Stage, 0, Quarters(c.notes), 24.0f, 4, c.songSpeed);
        const std::vector<double> offsets = Around(c.notes, c.heardMs);
        if (!c.isAutoPlay) PressHeard(offsets, c.songSpeed);
        StartPlay();
        ASSERT_TRUE(RunToResult());
        orbeat::StageInfo::Ins()->SetIsAutoPlay(false);
        ASSERT_TRUE(result->isSuccess);
        ASSERT_EQ(presses.size(), static_cast<size_t>(c.notes));

        for (size_t i = 0; i < presses.size(); ++i) {
            EXPECT_EQ(presses[i].isAutoPlay, c.isAutoPlay);
            EXPECT_NEAR(presses[i].offsetMs, c.isAutoPlay ? 0.0 : offsets[i], 1.0) << "press " << i;
            EXPECT_NEAR(presses[i].hitWindowMs, c.songSpeed > 10 ? 100.0 : 100.0 * 10.0 / c.songSpeed, 0.5);
        }
        const orbeat::HitErrorStats& stats = Bar().Attempt();
        EXPECT_EQ(stats.HitCount(), c.notes);
        EXPECT_NEAR(stats.MeanMs(), MeanOf(presses), 1e-3);
        EXPECT_NEAR(stats.SpreadMs(), SpreadOf(presses), 1e-3);
        EXPECT_NEAR(stats.MeanMs(), c.heardMs, 1.0);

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

        EXPECT_EQ(histogram.OfferedChangeMs().has_value(), c.proposal.has_value());
        EXPECT_EQ(histogram.proposalObj->ActiveInHierarchy(), c.proposal.has_value());
        if (c.proposal && histogram.OfferedChangeMs()) {
            EXPECT_NEAR(*histogram.OfferedChangeMs(), *c.proposal, 1);
        }
        // Tab does nothing without a proposal and never leaves the panel.
        const float before = Latency();
        PressOnNextFrame(engine::KeyCode::Tab);
        Frames(3);
        EXPECT_FALSE(leftToWorldMap);
        if (!c.proposal) {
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
    EXPECT_NEAR(change, 40, 1);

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
    EXPECT_NEAR(change, -60, 1);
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
