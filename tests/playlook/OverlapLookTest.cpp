#include "PlayLookFixture.h"

#include "content/JudgementMarks.h"
#include "ui/PauseUI.h"
#include "ui/PlayInfoBox.h"
#include "ui/SuccessUI.h"

#include "engine/Camera.h"
#include "engine/KeyCode.h"
#include "engine/Rigidbody.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using orbeat::NoteParams;
using orbeat::TrackType;
using playlook::ScreenBox;

class OverlapLookTest : public playlook::PlayLookTest {
protected:
    // What the screen shows at one moment must not cover what else matters there.
    struct Tally {
        int looks = 0, countsOverHint = 0, marksUnderCharacter = 0, monstersOverHearts = 0, marks = 0, flights = 0;
        int underPause = 0;
        std::string firstCount, firstMark, firstMonster, firstUnderPause;
        static void Note(int& counter, std::string& first, const std::string& what) {
            ++counter;
            if (first.empty()) first = what;
        }
    };

    // Whether the line of sight from the camera at eye to a point passes through the bounds of one of the
    // character's meshes before it reaches the point.
    static bool CharacterInTheWay(const std::vector<const engine::MeshFilter*>& character, engine::Vector3 eye, engine::Vector3 point) {
        for (const engine::MeshFilter* filter : character) {
            const engine::Mesh* mesh = filter->SharedMesh().get();
            if (!mesh || mesh->Indices().empty()) continue;
            const engine::Matrix4x4 toLocal = engine::LocalToWorldMatrix(*filter->GetTransform()).Inverse();
            const engine::Vector3 from = toLocal.MultiplyPoint(eye), to = toLocal.MultiplyPoint(point);
            const engine::Vector3 lo = mesh->BoundsMin(), hi = mesh->BoundsMax();
            // The part of the segment inside each slab of the box, short of the point itself.
            float enter = 0.0f, leave = 0.999f;
            for (int axis = 0; axis < 3 && enter <= leave; ++axis) {
                const float a = from[axis], d = to[axis] - from[axis];
                if (std::abs(d) < 1e-9f) {
                    if (a < lo[axis] || a > hi[axis]) leave = -1.0f;
                    continue;
                }
                const float t0 = (lo[axis] - a) / d, t1 = (hi[axis] - a) / d;
                enter = std::max(enter, std::min(t0, t1));
                leave = std::min(leave, std::max(t0, t1));
            }
            if (enter <= leave) return true;
        }
        return false;
    }
    // The share of a judgement mark's full size that the character hides: points over the face of each of
    // the mark's meshes (the middle of its bounds' thickness), each looked at from the camera, weighted by
    // how far the mark has grown (a mark still popping up counts by the part of its full size it shows).
    static float HiddenShareOfMark(const engine::GameObject* detection, const engine::GameObject* character) {
        const engine::Vector3 eye = engine::Camera::Main()->GetTransform()->Position();
        const auto parts = character->GetComponentsInChildren<engine::MeshFilter>(false);
        const std::vector<const engine::MeshFilter*> body(parts.begin(), parts.end());
        int points = 0, hidden = 0;
        float grown = 0.0f;
        for (const auto* filter : detection->GetComponentsInChildren<engine::MeshFilter>(false)) {
            const engine::Mesh* mesh = filter->SharedMesh().get();
            if (!mesh || mesh->Indices().empty()) continue;
            grown = std::max(grown, filter->GetTransform()->LocalScale().x);
            const engine::Vector3 lo = mesh->BoundsMin(), hi = mesh->BoundsMax();
            const engine::Matrix4x4 toWorld = engine::LocalToWorldMatrix(*filter->GetTransform());
            constexpr int across = 9, down = 4;
            for (int i = 0; i < across; ++i)
                for (int j = 0; j < down; ++j) {
                    const engine::Vector3 local{lo.x + (hi.x - lo.x) * (i + 0.5f) / across, (lo.y + hi.y) * 0.5f,
                                                lo.z + (hi.z - lo.z) * (j + 0.5f) / down};
                    ++points;
                    if (CharacterInTheWay(body, eye, toWorld.MultiplyPoint(local))) ++hidden;
                }
        }
        const float scale = std::min(grown, 1.0f);
        return points == 0 ? 0.0f : static_cast<float>(hidden) / static_cast<float>(points) * scale * scale;
    }

    static ScreenBox CountSign() {
        const engine::GameObject* sign = Flow().startCountMeshFilter->GetGameObject();
        return Shown(sign) ? MeshesOnScreen(sign) : ScreenBox{};
    }

    // The countdown sign and the hint; the newest judgement mark and the character; each knocked-off monster
    // still in sight and the hearts with their count.
    void Look(Tally& tally) {
        ++tally.looks;
        const double at = orbeat::MusicManager::Ins()->SongModifiedTime();
        const std::string when = " at " + std::to_string(at) + " s";
        const ScreenBox hint = HintOnScreen();
        const ScreenBox count = CountSign();
        if (OverlapArea(hint, count) > 0.0f) tally.Note(tally.countsOverHint, tally.firstCount, "countdown " + count.Text() + " under the hint " + hint.Text() + when);
        const ScreenBox pause = PauseButtonOnScreen();
        if (OverlapArea(pause, count) > 0.0f)
            tally.Note(tally.underPause, tally.firstUnderPause, "countdown " + count.Text() + " under the pause button " + pause.Text() + when);

        const int newest = Judge().UpcomingNoteNumber() - 1;
        if (newest >= 1) {
            const NoteParams& note = *NoteParams::noteList.at(static_cast<size_t>(newest));
            if (Shown(note.Detection()) && Shown(note.StonePivotTrans()->GetGameObject())) {
                ++tally.marks;
                // Hidden where the character stands in the line of sight to more than a fifth of the word.
                const float hidden = HiddenShareOfMark(note.Detection(), Judge().PlayerTrans()->GetGameObject());
                if (hidden > 0.2f)
                    tally.Note(tally.marksUnderCharacter, tally.firstMark, "mark " + MeshesOnScreen(note.Detection()).Text() + " " + std::to_string(hidden) +
                                                                  " hidden under the character " +
                                                                  MeshesOnScreen(Judge().PlayerTrans()->GetGameObject()).Text() + when);
            }
        }
        const ScreenBox hearts = HeartsOnScreen();
        if (OverlapArea(pause, hearts) > 0.0f)
            tally.Note(tally.underPause, tally.firstUnderPause, "hearts " + hearts.Text() + " under the pause button " + pause.Text() + when);
        for (int i = 1; i <= newest; ++i) {
            const NoteParams& note = *NoteParams::noteList.at(static_cast<size_t>(i));
            const engine::GameObject* monster = note.monster.Get();
            if (!Shown(monster)) continue;
            const auto* body = monster->GetComponent<engine::Rigidbody>();
            if (!body || body->IsKinematic()) continue;
            ++tally.flights;
            const ScreenBox flying = MeshesOnScreen(monster);
            // More than a sliver of a monster that is almost gone over a row in the middle of its hop.
            if (OverlapArea(flying, hearts) > 1e-4f)
                tally.Note(tally.monstersOverHearts, tally.firstMonster, "monster " + flying.Text() + " over the hearts " + hearts.Text() + when);
        }
    }
};

struct PlayCase {
    TrackType type;
    int number;
    int speed;
    double seconds; // of song looked at
    int width, height;
};

std::string Name(const PlayCase& c) {
    return std::string(c.type == TrackType::Tutorial ? "tutorial " : c.type == TrackType::Special ? "special " : "stage ") +
           std::to_string(c.number) + " at speed " + std::to_string(c.speed) + " on " + std::to_string(c.width) + "x" +
           std::to_string(c.height);
}

} // namespace

// Over the first part of the song of the moments players found covered (the tutorials' hints over the
// countdown and the path, the judgement word under the character on stage 38, the monsters thrown across
// the hearts' count on stage 49) and of a stage from every world, in landscape and portrait: the countdown
// stays clear of the hint, the newest judgement mark is not hidden under the character, no knocked-off
// monster passes over the hearts or their count, and neither the countdown nor the hearts stand under the
// pause button.
TEST_F(OverlapLookTest, NothingCoversTheCountdownTheNewestMarkOrTheHearts) {
    const PlayCase cases[] = {
        {TrackType::Tutorial, 0, 10, 12.0, 1280, 720}, {TrackType::Tutorial, 0, 10, 8.0, 720, 1280},
        {TrackType::Tutorial, 4, 10, 30.0, 1280, 720}, {TrackType::Tutorial, 4, 10, 8.0, 1024, 768},
        {TrackType::Stage, 38, 15, 40.0, 1280, 720},   {TrackType::Stage, 49, 10, 95.0, 1280, 720},
        {TrackType::Stage, 6, 10, 30.0, 1280, 720},    {TrackType::Stage, 13, 10, 30.0, 720, 1280},
        {TrackType::Stage, 22, 20, 30.0, 1280, 720},   {TrackType::Stage, 34, 10, 30.0, 1280, 720},
        {TrackType::Stage, 46, 10, 30.0, 1280, 720},   {TrackType::Special, 0, 10, 30.0, 1280, 720},
    };
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(Name(c));
        SetScreen(c.width, c.height);
        Select(c.type, c.number, c.speed);
        StartPlay();
        Tally tally;
        PlayUntil(c.seconds, 3, [&] { Look(tally); });
        EXPECT_GT(tally.looks, 100);
        EXPECT_GT(tally.marks, 10);
        EXPECT_EQ(tally.countsOverHint, 0) << tally.firstCount;
        EXPECT_EQ(tally.marksUnderCharacter, 0) << tally.firstMark << " (" << tally.marks << " looks at marks)";
        EXPECT_EQ(tally.monstersOverHearts, 0) << tally.firstMonster << " (" << tally.flights << " looks at flying monsters)";
        EXPECT_EQ(tally.underPause, 0) << tally.firstUnderPause;
    }
}

// The rule that keeps the judgement word clear of the character on any path: every part of each of the five
// words stands further toward the camera's side of its stone than any part of any of the four characters
// reaches while it turns to the side stones, jumps and dances (a curly fast stage), so no line of sight from
// behind the stone to the word can cross the character.
TEST_F(OverlapLookTest, TheMarksStandPastEveryCharacterOnTheCameraSide) {
    const std::shared_ptr<engine::Mesh> words[] = {orbeat::JudgementMarks::Perfect(), orbeat::JudgementMarks::Early(),
                                                   orbeat::JudgementMarks::Late(), orbeat::JudgementMarks::TooEarly(),
                                                   orbeat::JudgementMarks::TooLate()};
    for (int character = 0; character < 4; ++character) {
        if (character > 0) orbeat::SettingManager::Ins()->SetCharacter(true);
        SCOPED_TRACE("character " + std::to_string(static_cast<int>(orbeat::SettingManager::Ins()->GetCharacter())));
        Select(TrackType::Stage, 38, 15);
        StartPlay();
        // How far toward the camera (the stone's -z) the character's meshes reach from where it stands.
        float characterNearest = 0.0f;
        int sideways = 0;
        PlayUntil(20.0, 1, [&] {
            const engine::Transform& root = *Judge().PlayerTrans();
            const engine::Quaternion toStone = engine::Quaternion::Inverse(Judge().playerParentTrans->Rotation());
            if (std::abs(root.LocalEulerAngles().y - 90.0f) < 1.0f || std::abs(root.LocalEulerAngles().y - 270.0f) < 1.0f) ++sideways;
            for (const auto* filter : root.GetGameObject()->GetComponentsInChildren<engine::MeshFilter>(false)) {
                const engine::Mesh* mesh = filter->SharedMesh().get();
                if (!mesh || mesh->Indices().empty()) continue;
                const engine::Matrix4x4 toWorld = engine::LocalToWorldMatrix(*filter->GetTransform());
                const engine::Vector3 lo = mesh->BoundsMin(), hi = mesh->BoundsMax();
                for (float x : {lo.x, hi.x})
                    for (float y : {lo.y, hi.y})
                        for (float z : {lo.z, hi.z})
                            characterNearest = std::min(characterNearest, (toStone * (toWorld.MultiplyPoint({x, y, z}) - root.Position())).z);
            }
        });
        EXPECT_GT(sideways, 10) << "the character never turned to a side stone";
        EXPECT_LT(characterNearest, -0.2f);
        // The words on a stone, from the stone's centre.
        const NoteParams& note = *NoteParams::noteList.at(1);
        auto* filter = note.Detection()->GetComponentInChildren<engine::MeshFilter>(true);
        for (const auto& word : words) {
            filter->SetSharedMesh(word);
            const engine::Matrix4x4 toWorld = engine::LocalToWorldMatrix(*filter->GetTransform());
            float wordFarthest = -1e9f;
            for (float x : {word->BoundsMin().x, word->BoundsMax().x})
                for (float y : {word->BoundsMin().y, word->BoundsMax().y})
                    for (float z : {word->BoundsMin().z, word->BoundsMax().z})
                        wordFarthest = std::max(wordFarthest, note.StonePivotTrans()->InverseTransformPoint(toWorld.MultiplyPoint({x, y, z})).z);
            EXPECT_LT(wordFarthest, characterNearest - 0.02f) << word->Name() << " reaches " << wordFarthest << ", the character " << characterNearest;
        }
    }
}

// The result panels' prompts to go on stand clear of the hearts, which the success sequence brings in front
// of the character, in landscape and portrait.
TEST_F(OverlapLookTest, ResultPromptsStandClearOfTheHearts) {
    const std::pair<int, int> screens[] = {{1280, 720}, {720, 1280}, {1024, 768}};
    for (const auto& [width, height] : screens) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        SetScreen(width, height);
        Select(TrackType::Tutorial, 0);
        StartPlay();
        const orbeat::SuccessUI& success = *orbeat::SuccessUI::Ins();
        for (int i = 0; i < 20000 && !Shown(success.goHomeTextObj.Get()); ++i) engine.RunFrame();
        ASSERT_TRUE(Shown(success.goHomeTextObj.Get()));
        Frames(30);
        const ScreenBox prompt = RectOnScreen(*success.goHomeTextObj->GetComponent<engine::RectTransform>());
        const ScreenBox hearts = HeartsOnScreen();
        ASSERT_FALSE(Empty(hearts));
        EXPECT_FALSE(prompt.Overlaps(hearts)) << "prompt " << prompt.Text() << ", hearts " << hearts.Text();
        EXPECT_FALSE(prompt.Overlaps(RectOnScreen(*orbeat::PlayInfoBox::Ins()->GetComponent<engine::RectTransform>())));
    }
}

// The pause menu over the countdown: a count still running stays readable above the menu's box; once the
// count is over, its last sign ("GO", falling away) is taken off the screen instead of standing frozen.
TEST_F(OverlapLookTest, PauseMenuKeepsARunningCountReadableAndHidesAFinishedOne) {
    const std::pair<int, int> screens[] = {{1280, 720}, {720, 1280}};
    for (const auto& [width, height] : screens)
        for (const bool countOver : {false, true}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + (countOver ? ", count over" : ", counting"));
            SetScreen(width, height);
            Select(TrackType::Stage, 12);
            StartPlay();
            const engine::GameObject* sign = Flow().startCountMeshFilter->GetGameObject();
            for (int i = 0; i < 5000 && !(Shown(sign) && Flow().IsStartCountEnd() == countOver); ++i) engine.RunFrame();
            ASSERT_TRUE(Shown(sign));
            backend.Script().KeyAtFrame(engine::Time::FrameCount() + 1, engine::KeyCode::Escape);
            Frames(3);
            const orbeat::PauseUI& menu = *orbeat::PauseUI::Ins();
            ASSERT_TRUE(menu.IsShown());
            if (countOver) {
                EXPECT_FALSE(Shown(sign));
                continue;
            }
            ASSERT_TRUE(Shown(sign));
            const ScreenBox box = RectOnScreen(*menu.pauseBox->GetGameObject()->GetComponent<engine::RectTransform>());
            const ScreenBox count = CountSign();
            EXPECT_FALSE(box.Overlaps(count)) << "menu " << box.Text() << ", count " << count.Text();
            EXPECT_FALSE(HintOnScreen().Overlaps(count));
            menu.GetGameObject()->SetActive(false);
        }
}

// On a screen held upright the play info box's texts are drawn at least as large as on the same screen
// turned to landscape.
TEST_F(OverlapLookTest, PortraitInfoBoxReadsAsLargeAsInLandscape) {
    auto unitOn = [this](int width, int height) {
        SetScreen(width, height);
        Frames(2);
        const auto* box = orbeat::PlayInfoBox::Ins();
        engine::RectTransform::Placement placement;
        EXPECT_TRUE(box->songNameText->GetGameObject()->GetComponent<engine::RectTransform>()->ScreenPlacement(placement));
        const ScreenBox onScreen = RectOnScreen(*box->GetComponent<engine::RectTransform>());
        EXPECT_GE(onScreen.minX, 0.0f);
        EXPECT_LE(onScreen.maxX, 1.0f);
        EXPECT_LE(onScreen.maxY, 0.5f);
        return placement.unit;
    };
    Select(TrackType::Stage, 12);
    StartPlay();
    Frames(2);
    for (const auto& [width, height] : {std::pair{720, 1280}, std::pair{1080, 2400}, std::pair{768, 1024}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const float landscape = unitOn(height, width);
        const float portrait = unitOn(width, height);
        EXPECT_GE(portrait, landscape * 0.999f);
    }
}
