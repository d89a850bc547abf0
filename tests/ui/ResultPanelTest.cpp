/*
 * Tests the success and defeat panels and the confetti by running real frames on a headless
 * engine. Play starts a timed sequence that slides boxes in, fills counts, shows stars or rows and
 * at last raises OnFinishedEvent; the tests wait for visible milestones with RunUntil instead of
 * counting frames. ResetToPlayReadyState stops a sequence, restores the hidden start state and
 * drops the event's listeners, so a test that resets and wants to count finishes must add its
 * listener again. The last test steps a single confetti piece by hand.
 */
#include "UIFixture.h"

#include "persistence/TextChanger.h"
#include "ui/DefeatUI.h"
#include "ui/SuccessUI.h"
#include "ui/UIParticle.h"
#include "ui/UIParticleSystem.h"

#include "engine/ClipPlayer.h"
#include "engine/Image.h"
#include "engine/Mathf.h"
#include "engine/Random.h"
#include "engine/TextLabel.h"
#include "engine/Transform.h"

#include <cmath>

using namespace orbeat;

namespace {

class ResultPanelTest : public UITest {
protected:
    UIManager* ui = UIManager::Ins();
    SuccessUI* success = SuccessUI::Ins();
    DefeatUI* defeat = DefeatUI::Ins();
    // Both panels' listeners raise this one counter, so a test that plays only one panel can wait
    // on it without naming the panel.
    int finished = 0;

    ResultPanelTest() {
        ui->SetUICanvas(SceneType::Play);
        success->OnFinishedEvent.Add([this] { ++finished; });
        defeat->OnFinishedEvent.Add([this] { ++finished; });
    }

    // The texts come in the order of the first five arguments of SuccessUI::Play, so a test can
    // compare them directly with what it passed in.
    std::vector<std::string> SuccessCounts() const {
        std::vector<std::string> texts;
        for (const auto* label : {&success->perfectCountText, &success->lateCountText, &success->earlyCountText,
                                  &success->tooLateCountText, &success->tooEarlyCountText})
            texts.push_back((*label)->Text());
        return texts;
    }
    // Star colours as letters: g(reen), y(ellow), -(grey).
    std::string Stars() const {
        std::string stars;
        for (const auto& image : success->starImages) {
            const auto& sprite = image->Sprite();
            // A sprite that is none of the three becomes '?', so a wrong image shows up in the
            // compared string instead of passing as grey.
            stars += sprite == success->greenStarSp ? 'g' : sprite == success->yellowStarSp ? 'y' : sprite == success->grayStarSp ? '-' : '?';
        }
        return stars;
    }
    std::vector<engine::RectTransform*> Boxes(const std::vector<engine::Ref<engine::RectTransform>>& rows,
                                              engine::RectTransform* top, engine::RectTransform* bottom) const {
        std::vector<engine::RectTransform*> boxes{top, bottom};
        for (const auto& row : rows) boxes.push_back(row.Get());
        return boxes;
    }
};

} // namespace

TEST_F(ResultPanelTest, ThePanelsWaitHiddenWithTheirBoxesOutside) {
    for (engine::RectTransform* box : Boxes(success->detectionRects, success->topRect.Get(), success->bottomRect.Get()))
        EXPECT_FLOAT_EQ(box->AnchoredPosition().x, success->StartPosX());
    for (engine::RectTransform* box : Boxes(defeat->detectionRects, defeat->topRect.Get(), defeat->bottomRect.Get()))
        EXPECT_FLOAT_EQ(box->AnchoredPosition().x, defeat->StartPosX());
    EXPECT_GT(success->StartPosX(), 960.0f); // off the right of a 1920-wide screen once the box's half is added
    EXPECT_FALSE(success->IsActive());
    EXPECT_FALSE(success->goHomeTextObj->ActiveSelf());
    EXPECT_FALSE(success->penaltyTextObj->ActiveSelf());
    EXPECT_EQ(Stars(), "-----");
    EXPECT_EQ(SuccessCounts(), std::vector<std::string>(5, "0"));
}

TEST_F(ResultPanelTest, ASuccessCountsThenGivesItsStarsThenItsHint) {
    struct Case {
        int stars;
        bool isPenalty;
        std::string shown;
    };
    // The first star is green, further earned ones are yellow and the rest stay grey: 3 stars give
    // "gyy--" and 1 gives "g----".
    for (const Case& c : {Case{3, true, "gyy--"}, Case{5, false, "gyyyy"}, Case{1, false, "g----"}, Case{4, true, "gyyy-"}}) {
        SCOPED_TRACE(c.shown);
        // The reset removes the listener from the constructor or the previous case. Adding one
        // afterwards leaves exactly one attached, which the check for a single finish below relies
        // on.
        ui->ResetToPlayReadyState(true);
        finished = 0;
        success->OnFinishedEvent.Add([this] { ++finished; });
        // Sounds counts from the start of the test, so each case needs its own starting value.
        const int kicksBefore = Sounds("Kick");
        success->Play(212, 14, 9, 3, 2, c.stars, c.isPenalty);
        EXPECT_TRUE(success->IsActive());
        // The counts wait until every box has arrived.
        ASSERT_TRUE(RunUntil([&] { return success->perfectCountText->Text() != "0"; }));
        for (engine::RectTransform* box : Boxes(success->detectionRects, success->topRect.Get(), success->bottomRect.Get()))
            EXPECT_EQ(box->AnchoredPosition().x, 0.0f);
        EXPECT_EQ(Stars(), "-----");
        // The penalty note comes with the green star, not before.
        ASSERT_TRUE(RunUntil([&] { return Stars()[0] != '-'; }));
        // The first star comes only after the counting is over, so all five numbers must already
        // be final here.
        EXPECT_EQ(SuccessCounts(), (std::vector<std::string>{"212", "14", "9", "3", "2"}));
        EXPECT_EQ(success->penaltyTextObj->ActiveSelf(), c.isPenalty);
        EXPECT_FALSE(success->goHomeTextObj->ActiveSelf());
        ASSERT_TRUE(RunUntil([&] { return finished > 0; }));
        EXPECT_EQ(Stars(), c.shown);
        EXPECT_TRUE(success->goHomeTextObj->ActiveSelf());
        EXPECT_EQ(success->penaltyTextObj->ActiveSelf(), c.isPenalty);
        // One kick per box, per count and per star.
        EXPECT_EQ(Sounds("Kick") - kicksBefore, 2 + static_cast<int>(success->detectionRects.size()) + 5 + c.stars);
        // The extra frames would let a repeated finish event show itself.
        Frames(120);
        EXPECT_EQ(finished, 1);
    }
}

TEST_F(ResultPanelTest, StarsBeyondTheFiveImagesAreNotShown) {
    success->Play(1, 0, 0, 0, 0, 9, false);
    ASSERT_TRUE(RunUntil([&] { return finished > 0; }));
    EXPECT_EQ(Stars(), "gyyyy");
}

TEST_F(ResultPanelTest, AResetStopsTheSequenceAndALaterPlayStartsFromTheFirstBox) {
    success->Play(10, 1, 1, 1, 1, 3, true);
    // The reset is made just after the green star appears, while stars are still being given, so
    // it has to undo boxes, counts, note and star animation together.
    ASSERT_TRUE(RunUntil([&] { return Stars()[0] == 'g'; }));
    Frames(3);
    ui->ResetToPlayReadyState(true);
    EXPECT_FALSE(success->IsActive());
    EXPECT_EQ(Stars(), "-----");
    EXPECT_EQ(SuccessCounts(), std::vector<std::string>(5, "0"));
    EXPECT_FALSE(success->penaltyTextObj->ActiveSelf());
    // A star clip cut off midway could leave its image scaled, so both the scale and the stopped
    // clip are checked.
    for (const auto& star : success->starImages) {
        EXPECT_EQ(star->GetTransform()->LocalScale(), engine::Vector3::One());
        EXPECT_FALSE(star->GetComponent<engine::ClipPlayer>()->IsPlaying());
    }
    EXPECT_FLOAT_EQ(success->topRect->AnchoredPosition().x, success->StartPosX());
    Frames(200);
    EXPECT_EQ(finished, 0); // the listener went with the reset, and the old sequence is gone
    success->OnFinishedEvent.Add([this] { ++finished; });
    success->Play(20, 0, 0, 0, 0, 5, false);
    // Play takes its first step before any frame runs. The top box has therefore already moved
    // while the bottom one still waits, which shows that the sequence began again at the first
    // box.
    EXPECT_LT(success->topRect->AnchoredPosition().x, success->StartPosX());
    EXPECT_FLOAT_EQ(success->bottomRect->AnchoredPosition().x, success->StartPosX());
    ASSERT_TRUE(RunUntil([&] { return finished > 0; }));
    EXPECT_EQ(Stars(), "gyyyy");
    EXPECT_EQ(success->perfectCountText->Text(), "20");
}

TEST_F(ResultPanelTest, ABoxThatOvershootsStopsAtZeroAndKicksOnce) {
    backend.SetFrameTime(0.25f);
    // One frame has to pass before the new frame time counts, because Play below takes its first
    // step at once with the current delta time.
    Frames(1);
    success->velocity = 1.0e6f;
    success->Play(0, 0, 0, 0, 0, 1, false);
    EXPECT_EQ(success->topRect->AnchoredPosition().x, 0.0f); // the first step runs at once
    EXPECT_EQ(Sounds("Kick"), 1);
    Frames(1); // the small gap is over: the bottom box starts and lands at once
    EXPECT_EQ(success->bottomRect->AnchoredPosition().x, 0.0f);
    EXPECT_EQ(Sounds("Kick"), 2);
    // The landed boxes do not kick again, and no detection row has landed by this frame either.
    Frames(1);
    EXPECT_EQ(Sounds("Kick"), 2);
}

TEST_F(ResultPanelTest, TheSequenceStandsStillWhileTimeIsStopped) {
    success->Play(1, 2, 3, 4, 5, 2, false);
    Frames(5);
    engine::Time::SetTimeScale(0.0f);
    const float x = success->detectionRects[0]->AnchoredPosition().x;
    Frames(600);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(success->detectionRects[0]->AnchoredPosition().x, x);
    // With time running again the same sequence goes on to its end, so stopping time pauses it and
    // does not cancel it.
    engine::Time::SetTimeScale(1.0f);
    EXPECT_TRUE(RunUntil([&] { return finished > 0; }));
}

TEST_F(ResultPanelTest, ADefeatShowsTheMissRowsOfItsMode) {
    struct Case {
        bool isPerfectMode;
        const char* lateCaption;
        const char* lateCount;
        const char* earlyCaption;
        const char* earlyCount;
    };
    // Perfect mode has one row for both kinds of lateness and adds the first and third arguments:
    // 2 + 1 = 3. Otherwise only the third counts, giving 1. The early row is 0 + 4 in perfect mode
    // and 4 alone otherwise, so it reads 4 both times.
    for (const Case& c : {Case{true, "(Too) Late", "3", "(Too) Early", "4"}, Case{false, "Too Late", "1", "Too Early", "4"}}) {
        SCOPED_TRACE(c.lateCaption);
        ui->ResetToPlayReadyState(true);
        EXPECT_EQ(defeat->tooLateCountText->Text(), "0");
        // No frame runs between this call and the checks, so captions and counts must be set by
        // Play itself and not by the later sequence.
        defeat->Play(2, 0, 1, 4, c.isPerfectMode, false, 0.0f, 0.0f);
        EXPECT_TRUE(defeat->IsActive());
        EXPECT_EQ(defeat->tooLateDefeatText->Text(), c.lateCaption);
        EXPECT_EQ(defeat->tooLateCountText->Text(), c.lateCount);
        EXPECT_EQ(defeat->tooEarlyDefeatText->Text(), c.earlyCaption);
        EXPECT_EQ(defeat->tooEarlyCountText->Text(), c.earlyCount);
    }
}

TEST_F(ResultPanelTest, TheHeartRateRowComesOnlyWhenAskedFor) {
    const int secrets = Sounds("Secret");
    defeat->Play(0, 0, 3, 0, false, false, 0.0f, 0.0f);
    ASSERT_TRUE(RunUntil([&] { return finished > 0; }));
    EXPECT_EQ(Sounds("Secret") - secrets, 1);
    EXPECT_TRUE(defeat->retryTextObj->ActiveSelf());
    EXPECT_FALSE(defeat->heartRateObj->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(defeat->heartRateLine->ActiveSelf());

    ui->ResetToPlayReadyState(true);
    EXPECT_FALSE(defeat->retryTextObj->ActiveSelf());
    finished = 0;
    defeat->OnFinishedEvent.Add([this] { ++finished; });
    defeat->Play(0, 0, 3, 0, false, true, 0.25f, 12.5f);
    // This waits for the retry hint and not for the counter, so the next line shows that the
    // finish event has been raised once by the time the hint is visible.
    ASSERT_TRUE(RunUntil([&] { return defeat->retryTextObj->ActiveSelf(); }));
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(defeat->heartRateObj->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(defeat->heartRateLine->ActiveSelf());
    // The chance is passed as a fraction and shown as a percentage with one decimal, 0.25 × 100 =
    // "25.0"; the average is shown as passed in.
    EXPECT_EQ(defeat->heartRateObj->AdditionalTexts(), (std::vector<std::string>{"25.0", "12.5"}));
    const auto* label = defeat->heartRateObj->GetComponent<engine::TextLabel>();
    EXPECT_EQ(label->Text(), "Heart item chance 25.0% · 12.5 hearts on average");
    // The two numbers are kept apart from the sentence, so a language change must fill them into
    // the new text without another Play.
    LocalizationManager::Ins()->LocalizationChange(Language::Korean);
    EXPECT_EQ(label->Text(), "하트 아이템 확률 25.0% · 평균 하트 12.5개");
}

TEST_F(ResultPanelTest, ConfettiFliesUntilItsTimeIsUp) {
    UIParticleSystem* confetti = UIParticleSystem::Ins();
    ASSERT_EQ(confetti->ParticleCount(), confetti->eachParticleCount * static_cast<int>(confetti->particlePrefabs.size()));
    for (UIParticle* piece : confetti->Particles()) {
        EXPECT_FALSE(piece->GetGameObject()->ActiveSelf());
        EXPECT_EQ(piece->rect->AnchoredPosition(), engine::Vector2(0.0f, 0.0f));
        // The bounds are widened slightly, as rounding in the speed's two components can put its
        // length just outside the drawn range.
        const float s = piece->speed.Magnitude();
        EXPECT_GE(s, confetti->minInitialSpeed * 0.9999f);
        EXPECT_LE(s, confetti->maxInitialSpeed * 1.0001f);
        // With x given before y, the angle is measured from straight up and grows to the right:
        // (0, 1) gives 0 degrees and (1, 1) gives 45.
        const float angle = std::atan2(piece->speed.x, piece->speed.y) * engine::Mathf::Rad2Deg;
        EXPECT_GE(angle, confetti->minAngle - 0.01f);
        EXPECT_LE(angle, confetti->maxAngle + 0.01f);
        EXPECT_GE(piece->mass, confetti->minMass);
        EXPECT_LE(piece->mass, confetti->maxMass);
    }
    backend.SetFrameTime(0.1f);
    confetti->Play();
    UIParticle* first = confetti->Particles().front();
    EXPECT_TRUE(first->GetGameObject()->ActiveSelf());
    Frames(5);
    EXPECT_GT(first->rect->AnchoredPosition().y, 0.0f);
    // Five frames have already run. With an offTime of 3 seconds this gives 30, so the next call
    // brings the total to 5 + 24 = 29, one short of the end, and the three after it reach 32, past
    // the end.
    const int framesToEnd = static_cast<int>(std::ceil(confetti->offTime / 0.1f));
    Frames(framesToEnd - 6);
    EXPECT_TRUE(first->GetGameObject()->ActiveSelf());
    Frames(3);
    for (UIParticle* piece : confetti->Particles()) EXPECT_FALSE(piece->GetGameObject()->ActiveSelf());
    const engine::Vector2 landed = first->rect->AnchoredPosition();
    confetti->Play(); // no fresh draws: the pieces go on from where they are
    // No frame has run since Play, so the piece must have moved within the call itself.
    EXPECT_FALSE(first->rect->AnchoredPosition() == landed);
    ui->ResetToPlayReadyState(true);
    EXPECT_EQ(first->rect->AnchoredPosition(), engine::Vector2(0.0f, 0.0f));
    EXPECT_FALSE(first->GetGameObject()->ActiveSelf());
}

TEST_F(ResultPanelTest, ConfettiDrawsNothingFromTheSharedGenerator) {
    // A play's path takes its draws from the shared generator; confetti reset before or after the path is built
    // must not move them.
    int sharedDraws = 0;
    // The observer refers to a local variable, so it is cleared below before the test ends.
    engine::Random::SetDrawObserver([&](const engine::RandomDraw&) { ++sharedDraws; });
    UIParticleSystem* confetti = UIParticleSystem::Ins();
    const engine::Vector2 before = confetti->Particles().front()->speed;
    ui->ResetToPlayReadyState(true);
    engine::Random::SetDrawObserver({});
    EXPECT_EQ(sharedDraws, 0);
    EXPECT_FALSE(confetti->Particles().front()->speed == before) << "a reset gives the pieces fresh flights";
    EXPECT_FALSE(confetti->Particles()[0]->speed == confetti->Particles()[1]->speed);
}

// This test builds its own engine without the fixture, so nothing but the direct PlayParticle call
// moves the piece.
TEST(UIParticleStep, DragAndGravityUseTheSpeedsBeforeTheStep) {
    engine::HeadlessBackend backend;
    backend.SetFrameTime(0.25f);
    engine::Engine engine(backend);
    // One frame makes the delta time 0.25 before the step is taken by hand.
    engine.RunFrame();
    engine::GameObject* object = engine::GameObject::Create("Piece");
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchoredPosition({10.0f, 20.0f});
    auto* piece = object->AddComponent<UIParticle>();
    piece->speed = {100.0f, 200.0f};
    piece->mass = 2.0f;
    piece->PlayParticle(50.0f, 0.5f);
    // x: 100 − 100 × 0.5 × 0.25 = 87.5; y: 200 − 0.25 × (2 × 50 + 200 × 0.5) = 150.
    EXPECT_FLOAT_EQ(piece->speed.x, 87.5f);
    EXPECT_FLOAT_EQ(piece->speed.y, 150.0f);
    // The position uses the speed after the step: 10 + 87.5 × 0.25 = 31.875, where the old speed
    // would give 35. Likewise y becomes 20 + 37.5 = 57.5 and not 70.
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 10.0f + 87.5f * 0.25f);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 20.0f + 150.0f * 0.25f);
}
