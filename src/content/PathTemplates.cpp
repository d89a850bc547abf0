/*
 * Builds the objects of the path from code: notes, stone sets, the bar between close notes, the
 * finish line and the heart item. Register stores a builder for each under a resource name, and
 * AssignTo loads templates by name into a MidiManager, so the registrations, including those of
 * the monsters, belong before it. The builders create a small tree of objects, attach components
 * and wire the references between them. Several meshes and materials are function statics, made on
 * first use and shared by every later copy.
 */
#include "content/PathTemplates.h"

#include "chart/ConnectLine.h"
#include "chart/MidiManager.h"
#include "chart/NoteParams.h"
#include "chart/NoteStonePivot.h"
#include "chart/StoneSet.h"
#include "content/JudgementMarks.h"
#include "content/ModelParts.h"
#include "content/StoneModels.h"
#include "content/TriggerMotionController.h"
#include "core/StaticVariables.h"

#include "engine/Animator.h"
#include "engine/ClipPlayer.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/MeshBuilder.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Resources.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orbeat {

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;
using engine::Template;
using engine::Vector2;
using engine::Vector3;
using Kind = StoneModels::Kind;

namespace {

constexpr float pi = engine::Mathf::PI;

// The position is relative to the parent, so moving the parent carries the child along.
GameObject* Child(const char* name, GameObject* parent, Vector3 localPosition = Vector3::Zero()) {
    GameObject* child = GameObject::Create(name, parent);
    child->GetTransform()->SetLocalPosition(localPosition);
    return child;
}

// The stone's hit animation: a short dip and back.
engine::AnimationClip HitClip() {
    engine::AnimationClip clip;
    clip.name = "NoteHit";
    clip.length = 0.2f;
    clip.sample = [](engine::Transform& node, float time) {
        // Half a sine wave over the clip: 0 at the start, -0.1 at 0.1 s and back to 0 at 0.2 s, so
        // the node ends where it began.
        const float dip = -0.1f * std::sin(time / 0.2f * pi);
        // This overwrites the whole local position, so the clip only suits a node that rests at
        // its parent's origin, as StoneMiddlePivot does.
        node.SetLocalPosition({0.0f, dip, 0.0f});
    };
    return clip;
}

// A judgement mark's entrance: it waits while the character glides onto its stone (the mark stands on the
// stone's camera side, where the character comes from) and then pops up, so that it is never first seen
// half under the character.
engine::AnimationClip MarkPopClip() {
    constexpr float wait = 0.07f, grow = 0.1f;
    engine::AnimationClip clip;
    clip.name = "MarkPop";
    clip.length = wait + grow;
    clip.sample = [](engine::Transform& node, float time) {
        // During the first 0.07 s the difference is negative and clamps to 0, which keeps the mark
        // at scale zero; at 0.17 s it reaches 1.
        const float t = std::clamp((time - wait) / grow, 0.0f, 1.0f);
        // The sine term runs ahead of plain growth and fades out at the end: t = 0.5 gives 0.625
        // instead of 0.5, and t = 1 gives full size.
        const float s = t * (1.0f + 0.25f * std::sin(t * pi));
        node.SetLocalScale({s, s, s});
    };
    return clip;
}

// The tree is Note, StonePivot, and under that StoneMiddlePivot and Detection side by side, with
// Mark under Detection. NoteParams on the root receives the references to these parts, so a part
// that is moved or renamed must still be handed over here.
GameObject* BuildNote() {
    GameObject* actor = GameObject::Create("Note");
    NoteParams* note = actor->AddComponent<NoteParams>();
    GameObject* pivot = Child("StonePivot", actor);
    GameObject* middle = Child("StoneMiddlePivot", pivot);
    // Kept in a variable because the mark's place is computed from it too; both uses must see the
    // same value.
    const Vector3 detectionPlace{0.0f, 0.01f, -0.3f};
    GameObject* detection = Child("Detection", pivot, detectionPlace);
    // The judge chooses the mark when it judges a press (an auto-played note keeps the Perfect mark); the
    // mark shows in full colour in any light, out past the stone's camera side where the character cannot hide it.
    GameObject* mark = Child("Mark", detection, JudgementMarks::PlaceUnder(detectionPlace));
    mark->GetTransform()->SetLocalEulerAngles({JudgementMarks::tiltDegrees, 0.0f, 0.0f});
    mark->AddComponent<engine::MeshFilter>()->SetSharedMesh(JudgementMarks::Perfect());
    static const auto markMaterial = ModelParts::UnlitVertexColorMaterial("JudgementMark");
    mark->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(markMaterial);
    auto* pop = mark->AddComponent<engine::ClipPlayer>();
    pop->AddClip(MarkPopClip());
    // The pop is set to start by itself, whereas the hit clip's player is handed to NoteParams to
    // be played from there.
    pop->SetPlayAutomatically(true);
    // The player sits on the middle pivot, so the dip moves only what hangs under it. Detection
    // and its mark are siblings of that pivot and stay still.
    auto* hit = middle->AddComponent<engine::ClipPlayer>();
    hit->AddClip(HitClip());
    note->noteHitAnim = hit;
    note->stoneMiddlePivotTrans = middle->GetTransform();
    note->stonePivotTrans = pivot->GetTransform();
    note->detection = detection;
    detection->SetActive(false);
    // The actor follows the song only while its stone shows.
    pivot->AddComponent<NoteStonePivot>()->note = note;
    // All other parts of the note hang under this pivot, so they are hidden with it, while the
    // root with NoteParams stays active.
    pivot->SetActive(false);
    note->SetTakesFrameSteps(false);
    return actor;
}

// Wraps a stone's builder as a template. The lambda copies its arguments, so it stays valid after
// this function returns, whenever the template is built.
Template Stone(const std::string& name, int set, Kind kind, int variant = 0) {
    return Template(name, [name, set, kind, variant] { return StoneModels::Build(name, set, kind, variant); });
}

void RegisterStoneSet(int number) {
    // Two similar names are in play: for set 2 the set itself is "StoneSet/StoneSet2", and its
    // stones are named "StoneSet2/HoldOnSingle" and so on.
    const std::string prefix = "StoneSet" + std::to_string(number) + "/";
    engine::Resources::RegisterTemplate("StoneSet/StoneSet" + std::to_string(number), [prefix, number] {
        GameObject* object = GameObject::Create("StoneSet");
        StoneSet* set = object->AddComponent<StoneSet>();
        set->holdOnSinglePrefab = Stone(prefix + "HoldOnSingle", number, Kind::HoldOnSingle);
        set->holdOnDoublePrefab = Stone(prefix + "HoldOnDouble", number, Kind::HoldOnDouble);
        set->holdOffSinglePrefab = Stone(prefix + "HoldOffSingle", number, Kind::HoldOffSingle);
        set->holdOffDoublePrefab = Stone(prefix + "HoldOffDouble", number, Kind::HoldOffDouble);
        set->freezeSinglePrefab = Stone(prefix + "FreezeSingle", number, Kind::FreezeSingle);
        set->freezeDoublePrefab = Stone(prefix + "FreezeDouble", number, Kind::FreezeDouble);
        set->itemSinglePrefab = Stone(prefix + "ItemSingle", number, Kind::ItemSingle);
        set->normalDoublePrefab = Stone(prefix + "NormalDouble", number, Kind::NormalDouble);
        // Variants are added in order, so the index in the list equals the variant number and the
        // digit in the name.
        for (int variant = 0; variant < StoneModels::singleVariants; ++variant)
            set->normalSinglePrefabs.push_back(
                Stone(prefix + "NormalSingle" + std::to_string(variant), number, Kind::NormalSingle, variant));
        return object;
    });
}

// The bar between two close notes: one unit long along +z, stretched by the line to the distance between
// the stones, a little below their top faces.
GameObject* BuildConnectLine() {
    GameObject* object = GameObject::Create("ConnectLine");
    auto* line = object->AddComponent<ConnectLine>();
    static const auto mesh = [] {
        MeshBuilder bar(engine::Shading::Flat);
        // The centre lies at z = 0.5 and the length is 1, so the bar runs from z = 0 to 1. Scaling
        // it along z then leaves the near end at the origin and moves only the far end.
        bar.SetColor({1.0f, 0.93f, 0.62f}).SetPlacement(ModelParts::At({0.0f, -0.06f, 0.5f}));
        bar.AddBox({0.2f, 0.08f, 1.0f});
        // A wider, thinner bar beneath the first. It reaches up to -0.095 while the upper one
        // reaches down to -0.10, so the two overlap slightly and show no gap.
        bar.SetColor({0.86f, 0.66f, 0.3f}).SetPlacement(ModelParts::At({0.0f, -0.12f, 0.5f}));
        bar.AddBox({0.26f, 0.05f, 1.0f});
        return bar.Build("ConnectBar");
    }();
    static const auto material = ModelParts::VertexColorMaterial("ConnectLine");
    // The line gets the transform of the bar, not of the root object, so its scaling stays apart
    // from the root's own transform.
    line->scaleTrans = ModelParts::Node("Bar", object, Vector3::Zero(), mesh, material)->GetTransform();
    return object;
}

// A chequered strip just past the last stone between two posts with pennants.
GameObject* BuildFinishLine() {
    GameObject* object = GameObject::Create("FinishLine");
    MeshBuilder mesh(engine::Shading::Flat);
    constexpr int squares = 8;
    // Eight squares across 1.6 make each 0.2 wide.
    constexpr float width = 1.6f, square = width / squares;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < squares; ++i) {
            // Adding the row shifts the pattern by one square, so the first square is dark in row
            // 0 and light in row 1.
            const bool dark = (i + row) % 2 == 0;
            mesh.SetColor(dark ? Color{0.12f, 0.12f, 0.14f} : Color{0.98f, 0.98f, 0.98f});
            // The half square puts the centres inside the strip: x runs from -0.7 for the first to
            // 0.7 for the last, and the outer edges fall at -0.8 and 0.8. The rows are centred at
            // z = 0.62 and 0.82.
            mesh.SetPlacement(ModelParts::At({-width * 0.5f + square * (static_cast<float>(i) + 0.5f), -0.02f,
                                              0.62f + square * static_cast<float>(row)}));
            mesh.AddBox({square, 0.05f, square});
        }
    for (float side : {-1.0f, 1.0f}) {
        // The posts stand 0.06 outside the strip's edges, at x = -0.86 and 0.86.
        const float x = side * (width * 0.5f + 0.06f);
        mesh.SetColor({0.95f, 0.95f, 0.95f}).SetPlacement(ModelParts::At({x, 0.3f, 0.7f}));
        mesh.AddCylinder(0.035f, 0.7f, 8);
        mesh.SetColor({1.0f, 0.85f, 0.25f}).SetPlacement(ModelParts::At({x, 0.68f, 0.7f}));
        mesh.AddSphere(0.055f, 8, 5);
        // The pennant's outline points along +x. The one on the right is turned by 180° so that
        // both tips point inwards over the strip.
        mesh.SetColor({0.95f, 0.3f, 0.35f})
            .SetPlacement(ModelParts::At({x - side * 0.01f, 0.52f, 0.7f}, {0.0f, side > 0 ? 180.0f : 0.0f, 0.0f}));
        mesh.AddExtrusion({{0.0f, 0.1f}, {0.22f, 0.04f}, {0.0f, -0.03f}}, 0.015f);
    }
    ModelParts::Node("Finish", object, Vector3::Zero(), mesh.Build("FinishLine"),
                     ModelParts::VertexColorMaterial("FinishLine"));
    return object;
}

// A plump heart in the xy plane, facing −z, about size wide.
std::shared_ptr<engine::Mesh> HeartModel(float size) {
    std::vector<Vector2> outline;
    constexpr int steps = 32;
    for (int i = 0; i < steps; ++i) {
        // Dividing by steps leaves out the full turn, so the last point does not repeat the first
        // and the outline closes without a zero-length edge.
        const float t = 2.0f * pi * static_cast<float>(i) / steps;
        // A well-known heart curve. Here x spans -16 to 16, so dividing by 34 makes the heart
        // about 0.94 of size wide; y uses the same divisor to keep the proportions.
        const float x = 16.0f * std::pow(std::sin(t), 3.0f);
        const float y = 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
        outline.push_back({x / 34.0f * size, y / 34.0f * size});
    }
    MeshBuilder mesh(engine::Shading::Flat);
    mesh.SetColor({0.95f, 0.2f, 0.32f}).AddExtrusion(outline, size * 0.3f);
    // A small pale highlight on the upper part of the lobe at -x. The body is 0.3 of size thick,
    // so z = -0.15 of size puts the centre on the front face and half of the flattened sphere
    // shows.
    mesh.SetColor({1.0f, 0.75f, 0.8f})
        .SetPlacement(ModelParts::At({-size * 0.2f, size * 0.12f, -size * 0.15f}, {}, {1.0f, 0.8f, 0.5f}));
    mesh.AddSphere(size * 0.09f, 8, 5);
    return mesh.Build("HeartItem");
}

// The heart item: it bobs over its stone; on "getTrigger" it jumps up, swells, spins and vanishes.
GameObject* BuildHeartItem() {
    GameObject* object = GameObject::Create("Item_Heart");
    GameObject* heart = Child("Heart", object);
    static const auto mesh = HeartModel(0.42f);
    static const auto material = ModelParts::VertexColorMaterial("HeartItem");
    GameObject* model = ModelParts::Node("Model", heart, {0.0f, 0.42f, 0.0f}, mesh, material);
    auto controller = std::make_unique<TriggerMotionController>();
    // The only part added, hence parts[0] in both states below.
    controller->AddPart(model->GetTransform());
    using State = TriggerMotionController::State;
    using Pose = std::vector<TriggerMotionController::PartPose>;
    // The sines are 0 at phase 0 and again at phase 1, so the loop has no jump: 0.06 up and down
    // and 22° to either side every 1.6 s.
    controller->AddState(State{"Idle", 1.6f, TriggerMotionController::Timing::Seconds,
                               TriggerMotionController::Ending::Loop, [](Pose& parts, float phase) {
                                   parts[0].offset = {0.0f, 0.06f * std::sin(2.0f * pi * phase), 0.0f};
                                   parts[0].euler = {0.0f, 22.0f * std::sin(2.0f * pi * phase), 0.0f};
                               }});
    // Hold matters here: the scale is zero at the end, and staying there keeps the heart gone,
    // where a loop would bring it back.
    controller->AddState(State{"Get", 0.45f, TriggerMotionController::Timing::Seconds,
                               TriggerMotionController::Ending::Hold, [](Pose& parts, float phase) {
                                   // Grows from 1 to 1.6 by phase 0.4, then shrinks evenly to 0 at
                                   // phase 1; at 0.7 it is 0.8. Both branches give 1.6 at 0.4, so
                                   // there is no jump.
                                   const float swell = phase < 0.4f ? 1.0f + 0.6f * phase / 0.4f
                                                                    : 1.6f * (1.0f - (phase - 0.4f) / 0.6f);
                                   // A quarter sine: the jump starts fast and slows to its full
                                   // 0.7 at the end, during two full turns.
                                   parts[0].offset = {0.0f, 0.7f * std::sin(0.5f * pi * phase), 0.0f};
                                   parts[0].euler = {0.0f, 720.0f * phase, 0.0f};
                                   parts[0].scale = {swell, swell, swell};
                               }});
    // The second name must match the state added above.
    controller->MapTrigger(StaticVariables::getTrigger, "Get");
    // The controller is handed over here and the local pointer is empty afterwards, so states and
    // triggers have to be added before this line.
    object->AddComponent<engine::Animator>()->SetController(std::move(controller));
    return object;
}

} // namespace

// The one place that forms a monster's resource name: "Eighth" gives "Play/Monster_Eighth". The
// kind is not checked here.
std::string PathTemplates::MonsterPath(const std::string& kind) { return "Play/Monster_" + kind; }

void PathTemplates::Register() {
    engine::Resources::RegisterTemplate(notePath, BuildNote);
    // Sets are numbered from 0, so the last is setCount - 1.
    for (int set = 0; set < StoneModels::setCount; ++set) RegisterStoneSet(set);
    engine::Resources::RegisterTemplate(connectLinePath, BuildConnectLine);
    engine::Resources::RegisterTemplate(finishLinePath, BuildFinishLine);
    engine::Resources::RegisterTemplate(heartItemPath, BuildHeartItem);
}

// Fills the single-object templates only; the stone sets registered above are not assigned here.
void PathTemplates::AssignTo(MidiManager& midiManager) {
    using engine::Resources;
    midiManager.notePrefab = Resources::LoadTemplate(notePath);
    midiManager.connectLinePrefab = Resources::LoadTemplate(connectLinePath);
    midiManager.finishLinePrefab = Resources::LoadTemplate(finishLinePath);
    midiManager.item_Heart = Resources::LoadTemplate(heartItemPath);
    // The kinds are spelled as in MonsterTemplates::kinds. A new kind needs a line here and a
    // member in MidiManager as well.
    midiManager.monster_Sixteenth = Resources::LoadTemplate(MonsterPath("Sixteenth"));
    midiManager.monster_Eighth = Resources::LoadTemplate(MonsterPath("Eighth"));
    midiManager.monster_Triplet = Resources::LoadTemplate(MonsterPath("Triplet"));
    midiManager.monster_EighthDot = Resources::LoadTemplate(MonsterPath("EighthDot"));
    midiManager.monster_Fourth = Resources::LoadTemplate(MonsterPath("Fourth"));
    midiManager.monster_Question = Resources::LoadTemplate(MonsterPath("Question"));
    midiManager.monster_Freeze = Resources::LoadTemplate(MonsterPath("Freeze"));
}

} // namespace orbeat
