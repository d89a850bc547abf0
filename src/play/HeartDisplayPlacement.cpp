#include "play/HeartDisplayPlacement.h"

#include "chart/MidiManager.h"
#include "chart/NoteParams.h"
#include "chart/StageInfo.h"
#include "music/MusicManager.h"
#include "play/Composer.h"
#include "play/MonsterManager.h"

#include "engine/GameObject.h"
#include "engine/Matrix4x4.h"
#include "engine/Rigidbody.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TransformMatrix.h"
#include "engine/ViewportProjection.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace orbeat {

using engine::Matrix4x4;
using engine::Vector2;
using engine::Vector3;

namespace {

// A stone in its pivot's frame: its top face (where the character and the monsters stand) and its underside,
// and the top of a monster standing on it.
constexpr Vector3 stonePoints[] = {
    {-0.55f, 0.0f, -0.55f},  {0.55f, 0.0f, -0.55f},  {-0.55f, 0.0f, 0.55f},  {0.55f, 0.0f, 0.55f},
    {-0.55f, -0.3f, -0.55f}, {0.55f, -0.3f, -0.55f}, {-0.55f, -0.3f, 0.55f}, {0.55f, -0.3f, 0.55f},
    {0.0f, 0.75f, 0.0f},
};

// The character in its own frame, from the feet to above the head, wide enough for the arms of any motion.
constexpr Vector3 characterPoints[] = {
    {-0.35f, 0.0f, -0.35f}, {0.35f, 0.0f, -0.35f}, {-0.35f, 0.0f, 0.35f}, {0.35f, 0.0f, 0.35f},
    {-0.35f, 1.1f, -0.35f}, {0.35f, 1.1f, -0.35f}, {-0.35f, 1.1f, 0.35f}, {0.35f, 1.1f, 0.35f},
};

// A rectangle of the viewport; empty until a point in front of the camera is added.
struct Box {
    Vector2 min{1e9f, 1e9f};
    Vector2 max{-1e9f, -1e9f};

    bool Empty() const { return min.x > max.x; }
    void Add(Vector3 viewport) {
        if (viewport.z <= 0.0f) return;
        min = {std::min(min.x, viewport.x), std::min(min.y, viewport.y)};
        max = {std::max(max.x, viewport.x), std::max(max.y, viewport.y)};
    }
    void Add(const Box& other) {
        if (other.Empty()) return;
        min = {std::min(min.x, other.min.x), std::min(min.y, other.min.y)};
        max = {std::max(max.x, other.max.x), std::max(max.y, other.max.y)};
    }
    // Points given in the frame of localToWorld.
    template <size_t N>
    void Add(const engine::ViewportProjection& view, const Matrix4x4& localToWorld, const Vector3 (&points)[N]) {
        for (const Vector3& p : points) Add(view.WorldToViewportPoint(localToWorld.MultiplyPoint(p)));
    }
};

// Adds the box of every mesh drawn at node and under it (shown ones, or with hiddenToo all), the node's points
// taken to the world through toWorld; each child's matrix is its parent's times its own placement.
void AddRenderedParts(Box& box, const engine::ViewportProjection& view, const engine::Transform& node, const Matrix4x4& toWorld,
                      bool hiddenToo) {
    const engine::GameObject& object = *node.GetGameObject();
    if (!hiddenToo && !object.ActiveSelf()) return;
    if (object.GetComponent<engine::MeshRenderer>())
        if (const engine::MeshFilter* filter = object.GetComponent<engine::MeshFilter>(); filter && filter->SharedMesh()) {
            const Vector3 low = filter->SharedMesh()->BoundsMin(), high = filter->SharedMesh()->BoundsMax();
            for (const float x : {low.x, high.x})
                for (const float y : {low.y, high.y})
                    for (const float z : {low.z, high.z}) box.Add(view.WorldToViewportPoint(toWorld.MultiplyPoint({x, y, z})));
        }
    for (const engine::Transform* child : node.Children())
        AddRenderedParts(box, view, *child, toWorld * Matrix4x4::TRS(child->LocalPosition(), child->LocalRotation(), child->LocalScale()),
                         hiddenToo);
}

// Adds the box of every mesh drawn under root, its world points taken through move (where they will be).
void AddRenderedParts(Box& box, const engine::ViewportProjection& view, const engine::GameObject& root,
                      const Matrix4x4& move = Matrix4x4::Identity(), bool hiddenToo = false) {
    AddRenderedParts(box, view, *root.GetTransform(), move * engine::LocalToWorldMatrix(*root.GetTransform()), hiddenToo);
}

// The box of a monster and of the way its knock-off throw carries it while it is still seen (backwards along
// its own axes, turned by up to 30 degrees, and up on standing stages), bent by the fall's pull: a force of
// gravity × frame time every frame, taken by the fixed steps, pulls gravity × fixed step ÷ mass per second².
// A monster in flight goes on at its own velocity for what is left of that time (the pull has changed its
// rise by as much as the time since the throw); one still to be knocked off is thrown from where move takes
// it, where its stone will rest.
Box MonsterFlight(const engine::ViewportProjection& view, const engine::GameObject& monster, float seconds,
                  const Matrix4x4& move = Matrix4x4::Identity()) {
    Box flight;
    AddRenderedParts(flight, view, monster, move);
    // Gone in its puff: nothing more of it is seen.
    if (flight.Empty() || (flight.max.x - flight.min.x) * (flight.max.y - flight.min.y) < 1e-6f) return {};
    const MonsterManager* monsters = MonsterManager::Ins();
    if (!monsters) return flight;
    const engine::Transform& node = *monster.GetTransform();
    const auto* body = monster.GetComponent<engine::Rigidbody>();
    const float pull = monsters->gravity * engine::Time::FixedDeltaTime() / (body ? body->Mass() : 1.0f);
    const Vector3 up = node.Rotation() * Vector3::Up();
    if (body && !body->IsKinematic()) {
        const Vector3 velocity = body->Velocity();
        const float since = pull != 0.0f ? (Vector3::Dot(velocity, up) - monsters->flyingVelocity * monsters->velocityUp) / pull : 0.0f;
        const float left = seconds - std::clamp(since, 0.0f, seconds);
        for (const float t : {0.5f * left, left})
            flight.Add(view.WorldToViewportPoint(move.MultiplyPoint(node.Position() + velocity * t + up * (0.5f * pull * t * t))));
        return flight;
    }
    for (const float t : {0.5f * seconds, seconds}) {
        const Vector3 fall = up * (0.5f * pull * t * t);
        for (const float side : {-0.5f, 0.0f, 0.5f})
            flight.Add(view.WorldToViewportPoint(move.MultiplyPoint(
                node.Position() + node.Rotation() * Vector3(side, monsters->velocityUp, -0.87f) * (monsters->flyingVelocity * t) + fall)));
    }
    return flight;
}

// The notes whose stones must stay clear while next is the judge's next note: those due within seconds of song
// after it, and never fewer than fewest.
int WindowEnd(int next, float seconds, int fewest) {
    const int count = static_cast<int>(NoteParams::noteList.size());
    const NoteParams* first = next < count ? NoteParams::noteList[static_cast<size_t>(next)].Get() : nullptr;
    if (!first) return next;
    const MidiManager* chart = MidiManager::Ins();
    const float until = first->noteDistance + seconds * (chart ? chart->SpeedFactor() : 1.0f);
    int end = next;
    while (end < count && end < next + HeartDisplayPlacement::lookAhead) {
        const NoteParams* note = NoteParams::noteList[static_cast<size_t>(end)].Get();
        if (!note || (end - next >= fewest && note->noteDistance > until)) break;
        ++end;
    }
    return end;
}

// The matrices of the notes that a look needs at more than one stance, each worked out once per look: the
// frame the notes stand in (the planet's), and by note where its stone's pivot is now, where it will rest and
// the move from the one to the other (which carries the stone's monster and mark along).
class NoteFrames {
public:
    struct Note {
        Matrix4x4 now, resting, toRest;
    };
    const Note& Of(int index, const NoteParams& note, const engine::Transform& pivot) {
        auto found = std::find_if(notes.begin(), notes.end(), [index](const auto& entry) { return entry.first == index; });
        if (found != notes.end()) return found->second;
        const Matrix4x4 frame = FrameOf(note);
        const Matrix4x4 local = Matrix4x4::TRS(pivot.LocalPosition(), pivot.LocalRotation(), pivot.LocalScale());
        Note made;
        made.now = frame * Matrix4x4::TRS(note.GetTransform()->LocalPosition(), note.GetTransform()->LocalRotation(), note.GetTransform()->LocalScale()) * local;
        made.resting = frame * Matrix4x4::TRS(note.targetPos, note.targetRot, Vector3::One()) * local;
        made.toRest = made.resting * made.now.Inverse();
        return notes.emplace_back(index, made).second;
    }
    // Where the camera rig stands once the character has glided onto the note: the rig takes the note's
    // resting place and turn, in the same frame as the stones.
    Matrix4x4 RigOn(const NoteParams& note) { return FrameOf(note) * Matrix4x4::TRS(note.targetPos, note.targetRot, Vector3::One()); }

private:
    const Matrix4x4& FrameOf(const NoteParams& note) {
        const engine::Transform* parent = note.GetTransform()->Parent();
        if (!framed || parent != frameParent) {
            frame = parent ? engine::LocalToWorldMatrix(*parent) : Matrix4x4::Identity();
            frameParent = parent;
            framed = true;
        }
        return frame;
    }
    bool framed = false;
    const engine::Transform* frameParent = nullptr;
    Matrix4x4 frame;
    // A deque, so that what Of returned stays where it is as more notes are worked out.
    std::deque<std::pair<int, Note>> notes;
};

// The knock-off of the note's monster (an item heart is taken, not thrown), from where its stone will rest
// and seen through shift.
void AddThrow(std::vector<Box>& obstacles, const engine::ViewportProjection& view, const NoteParams& note, const NoteFrames::Note& placed,
              const Matrix4x4& shift, float monsterSeconds) {
    const engine::GameObject* monster = note.monster.Get();
    if (!monster || !monster->ActiveInHierarchy() || note.isItemable) return;
    obstacles.push_back(MonsterFlight(view, *monster, monsterSeconds, shift * placed.toRest));
}

// What the row must not cover now: the stones just played with what they show now (a hold's column, a
// freeze's spring, the mark) and their monsters in flight, the stones to come until end where they are and
// where they will stand (for the next few, the whole way between), the throw of the next note's monster, and
// the character.
void CollectObstacles(std::vector<Box>& obstacles, NoteFrames& frames, const engine::ViewportProjection& view, const Composer& judge,
                      int end, float monsterSeconds) {
    const int upcoming = judge.UpcomingNoteNumber();
    const StageInfo* info = StageInfo::Ins();
    const int offCount = info ? info->StoneOffCount() : 0;
    for (int i = std::max(1, upcoming - 1 - offCount); i < end; ++i) {
        const NoteParams* note = NoteParams::noteList[static_cast<size_t>(i)].Get();
        engine::Transform* pivot = note ? note->StonePivotTrans() : nullptr;
        if (!pivot || !pivot->GetGameObject()->ActiveInHierarchy()) continue;
        Box now;
        if (i < upcoming) {
            // Its monster has been knocked off and flies on its own.
            if (const engine::Transform* middle = note->StoneMiddlePivotTrans()) AddRenderedParts(now, view, *middle->GetGameObject());
            if (const engine::GameObject* mark = note->Detection()) AddRenderedParts(now, view, *mark);
            obstacles.push_back(now);
            if (const engine::GameObject* monster = note->monster.Get(); monster && monster->ActiveInHierarchy())
                obstacles.push_back(MonsterFlight(view, *monster, monsterSeconds));
            continue;
        }
        const NoteFrames::Note& placed = frames.Of(i, *note, *pivot);
        now.Add(view, placed.now, stonePoints);
        Box there;
        there.Add(view, placed.resting, stonePoints);
        if (i < upcoming + HeartDisplayPlacement::sweptNotes) {
            now.Add(there);
            obstacles.push_back(now);
        } else {
            obstacles.push_back(now);
            obstacles.push_back(there);
        }
        if (i == upcoming) AddThrow(obstacles, view, *note, placed, Matrix4x4::Identity(), monsterSeconds);
    }
    if (const engine::Transform* character = judge.PlayerTrans(); character && character->GetGameObject()->ActiveInHierarchy()) {
        Box body;
        body.Add(view, engine::LocalToWorldMatrix(*character), characterPoints);
        obstacles.push_back(body);
    }
}

// What the row must not cover once the character stands on note `on`, as the lens will see it from there
// (it rides with the rig, as the row does): the stones still shown behind it with their marks, the stone
// itself with its mark and its monster's throw, and the stones due within seconds after the next where they
// will rest, with the throw of the next one's monster.
void CollectObstaclesOn(std::vector<Box>& obstacles, NoteFrames& frames, const engine::ViewportProjection& view, const Matrix4x4& rigNow,
                        int upcoming, int on, float seconds, int fewest, float monsterSeconds) {
    const NoteParams* standing = NoteParams::noteList[static_cast<size_t>(on)].Get();
    if (!standing) return;
    const Matrix4x4 shift = rigNow * frames.RigOn(*standing).Inverse();
    const StageInfo* info = StageInfo::Ins();
    const int end = WindowEnd(on + 1, seconds, fewest);
    for (int i = std::max(1, on - (info ? info->StoneOffCount() : 0)); i < end; ++i) {
        const NoteParams* note = NoteParams::noteList[static_cast<size_t>(i)].Get();
        const engine::Transform* pivot = note ? note->StonePivotTrans() : nullptr;
        if (!pivot) continue;
        Box there;
        if (i < upcoming) {
            // Played already: it stays where it is, if it still shows.
            if (!pivot->GetGameObject()->ActiveInHierarchy()) continue;
            if (const engine::Transform* middle = note->StoneMiddlePivotTrans()) AddRenderedParts(there, view, *middle->GetGameObject(), shift);
            if (const engine::GameObject* mark = note->Detection()) AddRenderedParts(there, view, *mark, shift, true);
            obstacles.push_back(there);
            // Its monster still flies as the character glides onto the next stone.
            if (const engine::GameObject* monster = note->monster.Get(); on == upcoming && monster && monster->ActiveInHierarchy())
                obstacles.push_back(MonsterFlight(view, *monster, monsterSeconds, shift));
            continue;
        }
        const NoteFrames::Note& placed = frames.Of(i, *note, *pivot);
        there.Add(view, shift * placed.resting, stonePoints);
        if (i <= on)
            if (const engine::GameObject* mark = note->Detection()) AddRenderedParts(there, view, *mark, shift * placed.toRest, true);
        obstacles.push_back(there);
        if (i == on || i == on + 1) AddThrow(obstacles, view, *note, placed, shift, monsterSeconds);
    }
}

// Viewport units by which the row is clear of every obstacle and inside the screen; negative when it covers
// something.
float Clearance(const Box& row, const std::vector<Box>& obstacles) {
    float clear = std::min({row.min.x, 1.0f - row.max.x, row.min.y, 1.0f - row.max.y});
    for (const Box& o : obstacles) {
        if (o.Empty()) continue;
        clear = std::min(clear, std::max({o.min.x - row.max.x, row.min.x - o.max.x, o.min.y - row.max.y, row.min.y - o.max.y}));
    }
    return clear;
}

} // namespace

Vector3 HeartDisplayPlacement::PositionOf(int index) const {
    return index >= 0 && index < static_cast<int>(places.size()) ? places[static_cast<size_t>(index)] : Vector3::Zero();
}

int HeartDisplayPlacement::ChooseGoal() const {
    const Composer* judge = Composer::Ins();
    if (!judge || !judge->UpcomingNoteParams()) return -1;
    const engine::ViewportProjection view(*playCamera);
    const int upcoming = judge->UpcomingNoteNumber();
    const int count = static_cast<int>(NoteParams::noteList.size());
    // The stances looked at: now, then on each of the notes to come within foreseeSeconds (at least the next
    // two). What the row must keep clear of at each is worked out only once a place is looked at there: a row
    // that stays where it is needs only the first two.
    const engine::Transform* rig = judge->cameraParentTrans.Get();
    int all = 1;
    if (rig) {
        const MusicManager* music = MusicManager::Ins();
        const MidiManager* chart = MidiManager::Ins();
        const float until = (music ? music->SongModifiedDistance() : 0.0f) + foreseeSeconds * (chart ? chart->SpeedFactor() : 1.0f);
        for (int on = upcoming; on < count && on < upcoming + lookAhead; ++on, ++all) {
            const NoteParams* note = NoteParams::noteList[static_cast<size_t>(on)].Get();
            if (!note || (on - upcoming >= 2 && note->noteDistance > until)) break;
        }
    }
    const Matrix4x4 rigNow = rig ? engine::LocalToWorldMatrix(*rig) : Matrix4x4::Identity();
    std::vector<std::vector<Box>> stances;
    NoteFrames frames;
    auto obstaclesAt = [&](int stance) -> const std::vector<Box>& {
        while (static_cast<int>(stances.size()) <= stance) {
            const int next = static_cast<int>(stances.size());
            if (next == 0) {
                std::vector<Box>& now = stances.emplace_back();
                CollectObstacles(now, frames, view, *judge, WindowEnd(upcoming, clearSeconds, fewestStones), monsterFlightSeconds);
                // The overlay stands still on the screen, as the row does with the lens.
                for (const engine::Ref<engine::RectTransform>& keepOut : keepOuts)
                    if (engine::Rect box; keepOut && keepOut->ViewportPlacement(box)) now.push_back(Box{box.Min(), box.Max()});
            } else CollectObstaclesOn(stances.emplace_back(), frames, view, rigNow, upcoming, upcoming + next - 1, clearSeconds, fewestStones, monsterFlightSeconds);
        }
        return stances[static_cast<size_t>(stance)];
    };
    // The row at each of its places; it rides with the rig, so it stands there at every stance.
    const Matrix4x4 display = engine::LocalToWorldMatrix(*GetTransform()->Parent());
    const engine::TextLabel* label = text.Get();
    const float right = boxMax.x + (label && label->GetGameObject()->ActiveSelf() ? textReach : 0.0f);
    std::vector<Box> rows(places.size());
    for (size_t i = 0; i < places.size(); ++i)
        for (const float x : {boxMin.x, right})
            for (const float y : {boxMin.y, boxMax.y}) rows[i].Add(view.WorldToViewportPoint(display.MultiplyPoint(places[i] + Vector3(x, y, 0.0f))));
    // How many stances in a row, from now and up to limit, the place stays clear through: now by at least
    // room, later at all.
    auto clearRun = [&](int index, float room, int limit) {
        int run = 0;
        while (run < limit && Clearance(rows[static_cast<size_t>(index)], obstaclesAt(run)) >= (run == 0 ? room : 0.0f)) ++run;
        return run;
    };
    // The row keeps its place while nothing comes under it and it stays clear at the next stance. Else it
    // hops to the place that stays clear for the most stances (the first of those that stay clear as long),
    // so that it hops as seldom as it can: one that leaves room, or failing that one that is at least clear.
    // A row about to be covered at the next stance hops early only to a place that stays clear past it; a
    // row covered now with nowhere clear to go stays away until a place is clear now and at the next stance.
    const int kept = goal >= 0 ? clearRun(goal, 0.0f, std::min(all, 2)) : 0;
    if (kept == std::min(all, 2)) return goal;
    const int needed = kept == 1 ? 2 : std::min(all, goal == nowhere ? 2 : 1);
    int best = nowhere, longest = 0;
    for (const float room : {margin, 0.0f}) {
        for (int i = 0; i < static_cast<int>(places.size()); ++i)
            if (const int run = clearRun(i, room, all); run > longest) {
                best = i;
                longest = run;
            }
        if (longest >= needed) return best;
    }
    return kept == 1 ? goal : nowhere;
}

void HeartDisplayPlacement::LateUpdate() {
    if (places.empty() || !playCamera || !GetTransform()->Parent()) return;
    engine::Transform& row = *GetTransform();
    if (!placed) {
        goal = ChooseGoal();
        place = goal == nowhere ? 0 : goal;
        shown = goal == nowhere ? 0.0f : 1.0f;
        row.SetLocalPosition(PositionOf(place));
        placed = true;
    } else {
        goal = ChooseGoal();
    }
    const float step = hopSeconds > 0.0f ? engine::Time::DeltaTime() / hopSeconds : 1.0f;
    if (goal != place) {
        shown -= step;
        if (shown <= 0.0f) {
            shown = 0.0f;
            if (goal != nowhere) {
                place = goal;
                row.SetLocalPosition(PositionOf(place));
            }
        }
    } else {
        shown = std::min(1.0f, shown + step);
    }
    const float size = shown * shown * (3.0f - 2.0f * shown);
    row.SetLocalScale(Vector3::One() * size);
}

} // namespace orbeat
