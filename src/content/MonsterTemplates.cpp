/*
 * Registers one template per kind of monster and builds the monsters from procedural meshes. The
 * first build of a kind gathers its look, head and accent meshes, material and motions into one
 * MonsterKind, and later builds reuse that record and create only the objects and an animation
 * controller of their own. The motions reach a monster by part index: 0 is the model with the
 * head, 1 the accent standing on it. That order is fixed where the parts are added to the
 * controller, and every pose function relies on it.
 */
#include "content/MonsterTemplates.h"

#include "content/MeshCache.h"
#include "content/ModelParts.h"
#include "content/PathTemplates.h"
#include "content/TriggerMotionController.h"
#include "core/StaticVariables.h"
#include "play/Monster.h"

#include "engine/Animator.h"
#include "engine/Mathf.h"
#include "engine/MeshBuilder.h"
#include "engine/Resources.h"
#include "engine/Rigidbody.h"
#include "engine/Transform.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orbeat {

using engine::Color;
using engine::MeshBuilder;
using engine::Vector2;
using engine::Vector3;
using Pose = std::vector<TriggerMotionController::PartPose>;

namespace {

constexpr float tau = 2.0f * engine::Mathf::PI;

struct Look {
    Color body;
    float radius = 0.22f; // of the note head
    int flags = 0;
    float stem = 0.42f;   // 0: none
};

constexpr Color eyeWhite{0.98f, 0.98f, 0.96f};
constexpr Color pupil{0.08f, 0.07f, 0.1f};
constexpr Color feet{0.25f, 0.2f, 0.28f};

Color Darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// A note head: a slightly flattened, tilted ball resting at height y0, with two eyes on its front (−z) and
// two little feet.
void NoteHead(MeshBuilder& mesh, Vector3 centre, float radius, Color color) {
    // Colour and placement stay set on the builder until changed, so both are given before the
    // shape they belong to.
    mesh.SetColor(color).SetPlacement(ModelParts::At(centre, {0.0f, 0.0f, 18.0f}, {1.2f, 0.92f, 1.0f}));
    mesh.AddSphere(radius, 20, 14);
    const float eyeY = centre.y + radius * 0.18f;
    for (float side : {-1.0f, 1.0f}) {
        // The eyes sit on the front of the ball. For a radius of 0.25 resting at height 0.25 they
        // are 0.105 to either side, at height 0.295 and 0.2 in front of the centre, and the pupils
        // stand 0.05 further out so that they show.
        const Vector3 eye{centre.x + side * radius * 0.42f, eyeY, centre.z - radius * 0.8f};
        mesh.SetColor(eyeWhite).SetPlacement(ModelParts::At(eye)).AddSphere(radius * 0.3f, 12, 8);
        mesh.SetColor(pupil).SetPlacement(ModelParts::At(eye + Vector3(0.0f, 0.0f, -radius * 0.2f)));
        mesh.AddSphere(radius * 0.16f, 10, 6);
        // The feet's height comes from the radius alone and not from the centre, so they stay at
        // the ground even if the head is placed higher.
        mesh.SetColor(feet).SetPlacement(ModelParts::At({centre.x + side * radius * 0.55f, radius * 0.12f, centre.z},
                                                        {}, {1.0f, 0.6f, 1.3f}));
        mesh.AddSphere(radius * 0.3f, 10, 6);
    }
}

// A flag hanging from the top of a stem at the origin, sweeping to +x and down.
std::vector<Vector2> FlagOutline(float size) {
    // The points run out along the upper edge to the tip at (0.16, -0.32) and back along the lower
    // edge to the stem, giving one closed outline.
    const Vector2 points[] = {{0.0f, 0.0f},   {0.07f, -0.05f}, {0.15f, -0.12f}, {0.19f, -0.22f},
                              {0.16f, -0.32f}, {0.14f, -0.23f}, {0.09f, -0.15f}, {0.0f, -0.1f}};
    std::vector<Vector2> outline;
    for (const Vector2& p : points) outline.push_back({p.x * size, p.y * size});
    return outline;
}

// The stem and flags of a note, standing on the right of the head; built around the stem's foot so that the
// accent can sway about it.
std::shared_ptr<engine::Mesh> StemAndFlags(const Look& look) {
    MeshBuilder mesh(engine::Shading::Flat);
    const Color stemColor = Darker(look.body, 0.55f);
    mesh.SetColor(stemColor).SetPlacement(ModelParts::At({0.0f, look.stem * 0.5f, 0.0f}));
    mesh.AddCylinder(0.03f, look.stem, 8);
    // Two flags are drawn smaller so that the lower one clears the stem's foot. With a stem of
    // 0.42 the second hangs from 0.27 and its tip reaches 0.27 - 0.24 = 0.03; at full size it
    // would end at -0.05.
    const float size = look.flags > 1 ? 0.75f : 1.0f;
    for (int f = 0; f < look.flags; ++f) {
        mesh.SetColor(Darker(look.body, f % 2 == 0 ? 0.8f : 0.65f));
        mesh.SetPlacement(ModelParts::At({0.0f, look.stem - 0.15f * f, 0.0f})).AddExtrusion(FlagOutline(size), 0.04f);
    }
    return mesh.Build("MonsterStem");
}

// The question mark: a hook of a ring, a short stem and a dot.
std::shared_ptr<engine::Mesh> QuestionMark(Color color) {
    MeshBuilder mesh(engine::Shading::Flat);
    std::vector<Vector2> hook;
    const float outer = 0.13f, inner = 0.075f;
    const int steps = 14;
    for (int i = 0; i <= steps; ++i) {
        // The angle runs from 180 degrees (left) over the top and the right side to -90 (bottom),
        // three quarters of a ring that leaves the lower left open. Halfway, at i = 7, it is 45
        // degrees.
        const float a = engine::Mathf::PI * (1.0f - 1.5f * static_cast<float>(i) / steps);
        hook.push_back({std::cos(a) * outer, std::sin(a) * outer});
    }
    // The inner edge is walked backwards, so that the outline closes into a band and does not
    // cross itself.
    for (int i = steps; i >= 0; --i) {
        const float a = engine::Mathf::PI * (1.0f - 1.5f * static_cast<float>(i) / steps);
        hook.push_back({std::cos(a) * inner, std::sin(a) * inner});
    }
    mesh.SetColor(color).SetPlacement(ModelParts::At({0.0f, 0.3f, 0.0f})).AddExtrusion(hook, 0.06f);
    mesh.SetPlacement(ModelParts::At({0.0f, 0.12f, 0.0f})).AddBox({0.055f, 0.09f, 0.06f});
    mesh.SetPlacement(ModelParts::At({0.0f, 0.02f, 0.0f})).AddSphere(0.04f, 10, 6);
    return mesh.Build("QuestionMark");
}

// Ice crystals standing on the head.
std::shared_ptr<engine::Mesh> Crystals() {
    MeshBuilder mesh(engine::Shading::Flat);
    const float tilts[] = {-40.0f, -18.0f, 4.0f, 22.0f, 42.0f};
    const float heights[] = {0.18f, 0.3f, 0.36f, 0.26f, 0.16f};
    for (int i = 0; i < 5; ++i) {
        mesh.SetColor(i % 2 == 0 ? Color{0.88f, 0.98f, 1.0f} : Color{0.5f, 0.8f, 1.0f});
        // The five cones stand from x = -0.16 to 0.16 and fan outwards: the first is turned by +40
        // degrees about z, which leans it to -x, and the last by -42, to +x.
        mesh.SetPlacement(ModelParts::At({(static_cast<float>(i) - 2.0f) * 0.08f, heights[i] * 0.35f, 0.0f},
                                         {0.0f, 0.0f, -tilts[i]}));
        mesh.AddCone(0.065f, heights[i], 6);
    }
    return mesh.Build("Crystals");
}

// Kinds are told apart by name here, in DanceBeats and where the meshes, motions and accent places
// are chosen, so a new kind has to be considered in each of them. A name matched by no line gets
// the last look, pale blue without a stem.
Look LookOf(const std::string& kind) {
    if (kind == "Sixteenth") return {{0.98f, 0.8f, 0.2f}, 0.19f, 2, 0.42f};
    if (kind == "Eighth") return {{1.0f, 0.55f, 0.2f}, 0.21f, 1, 0.42f};
    if (kind == "Triplet") return {{0.45f, 0.82f, 0.38f}, 0.12f, 0, 0.3f};
    if (kind == "EighthDot") return {{0.68f, 0.42f, 0.92f}, 0.21f, 1, 0.42f};
    if (kind == "Fourth") return {{0.3f, 0.56f, 0.96f}, 0.25f, 0, 0.55f};
    if (kind == "Question") return {{0.82f, 0.8f, 0.92f}, 0.23f, 0, 0.0f};
    return {{0.6f, 0.88f, 1.0f}, 0.23f, 0, 0.0f};
}

// The dance bounce: a hop per loop with a squash on landing and a sway of the accent.
void Bounce(Pose& parts, float phase, float height, float sway) {
    // The hop is 0 at both ends of the loop and full at phase 0.5, so loops join without a jump.
    const float hop = std::sin(engine::Mathf::PI * phase);
    parts[0].offset = {0.0f, height * hop, 0.0f};
    // On the ground (phase 0) the body is 0.9 high and 1.06 wide; at the top of the hop it is
    // stretched to 1.1 by 0.94.
    const float squash = 0.1f * std::cos(tau * phase);
    parts[0].scale = {1.0f + squash * 0.6f, 1.0f - squash, 1.0f + squash * 0.6f};
    parts[1].euler = {0.0f, 0.0f, sway * std::sin(tau * phase)};
}

// What every monster of a kind shares: its look, meshes, material and motions, made with the first of them.
struct MonsterKind {
    std::string objectName;
    Look look;
    std::shared_ptr<engine::Mesh> headMesh;
    std::shared_ptr<engine::Mesh> accentMesh;
    std::shared_ptr<engine::Material> material;
    std::shared_ptr<const TriggerMotionController::Motions> motions;
};

std::shared_ptr<const TriggerMotionController::Motions> MonsterMotions(const std::string& kind) {
    auto motions = std::make_shared<TriggerMotionController::Motions>();
    using State = TriggerMotionController::State;
    using Timing = TriggerMotionController::Timing;
    using Ending = TriggerMotionController::Ending;
    motions->AddState(State{"Idle", 2.0f, Timing::Seconds, Ending::Loop, [](Pose& parts, float phase) {
        parts[0].scale = {1.0f, 1.0f + 0.03f * std::sin(tau * phase), 1.0f};
    }});
    const float beats = MonsterTemplates::DanceBeats(kind);
    // Bounce leaves the model's rotation alone, so this kind and the next add their own. Here it
    // is a shiver of four swings to 7 degrees either side in each loop, two to a beat.
    if (kind == "Freeze") {
        motions->AddState(State{"Dance", beats, Timing::Beats, Ending::Loop, [](Pose& parts, float phase) {
            Bounce(parts, phase, 0.04f, 4.0f);
            parts[0].euler = {0.0f, 7.0f * std::sin(tau * 4.0f * phase), 0.0f};
        }});
    } else if (kind == "Question") {
        motions->AddState(State{"Dance", beats, Timing::Beats, Ending::Loop, [](Pose& parts, float phase) {
            Bounce(parts, phase, 0.12f, 6.0f);
            parts[0].euler = {0.0f, 0.0f, 14.0f * std::sin(tau * phase)};
        }});
    } else {
        const float height = kind == "Sixteenth" ? 0.06f : 0.14f;
        // The height is captured by value because the motions keep this function long after the
        // local is gone.
        motions->AddState(State{"Dance", beats, Timing::Beats, Ending::Loop, [height](Pose& parts, float phase) {
            Bounce(parts, phase, height, 14.0f);
        }});
    }
    motions->AddState(State{"Die", 0.3f, Timing::Seconds, Ending::Hold, [](Pose& parts, float phase) {
        // A dizzy spin, tipping back (away from its face) as the throw carries it away, and gone in a puff
        // before the throw can carry it across the hearts and their count beside the character.
        const float size = 1.0f - phase * phase;
        parts[0].euler = {35.0f * phase, 540.0f * phase, 0.0f};
        // Halfway through, size is 0.75 and the body is about 0.81 wide and 0.68 high. At the end
        // size is 0, and since the state holds its last pose the monster stays invisible.
        parts[0].scale = {size * (1.0f + 0.15f * phase), size * (1.0f - 0.2f * phase), size * (1.0f + 0.15f * phase)};
        parts[1].euler = {0.0f, 0.0f, 60.0f * phase};
    }});
    // One hop with one full turn in a single beat. It ends on the ground and facing as it began,
    // so the return to the looping state brings no jump in height or heading.
    motions->AddState(State{"DanceJustEnd", 1.0f, Timing::Beats, Ending::ReturnToLoop, [](Pose& parts, float phase) {
        parts[0].offset = {0.0f, 0.35f * std::sin(engine::Mathf::PI * phase), 0.0f};
        parts[0].euler = {0.0f, 360.0f * phase, 0.0f};
    }});
    motions->MapTrigger(StaticVariables::danceTrigger, "Dance");
    motions->MapTrigger(StaticVariables::dieTrigger, "Die");
    motions->MapTrigger(StaticVariables::danceJustEndTrigger, "DanceJustEnd");
    return motions;
}

MonsterKind MakeKind(const std::string& kind) {
    MonsterKind made;
    made.objectName = "Monster_" + kind;
    made.look = LookOf(kind);
    const Look& look = made.look;
    const std::string key = "Monster/" + kind;
    // The builders capture by reference, which works because Get runs them before it returns or
    // not at all. A key must stand for one look only: a second look under the same key would be
    // given the first one's mesh.
    made.headMesh = MeshCache::Get(key + "/Head", [&look, &kind] {
        MeshBuilder head;
        if (kind == "Triplet") {
            for (int i = -1; i <= 1; ++i) NoteHead(head, {0.2f * i, look.radius, 0.0f}, look.radius, look.body);
            return head.Build("MonsterHeads");
        }
        NoteHead(head, {0.0f, look.radius, 0.0f}, look.radius, look.body);
        // The dot is part of the head's mesh, so it hops with the head and does not sway with the
        // accent.
        if (kind == "EighthDot") head.SetColor(Darker(look.body, 0.7f)).SetPlacement(ModelParts::At({0.42f, 0.14f, 0.0f})).AddSphere(0.07f, 12, 8);
        return head.Build("MonsterHead");
    });
    made.accentMesh = MeshCache::Get(key + "/Accent", [&look, &kind] {
        if (kind == "Triplet") {
            MeshBuilder beam(engine::Shading::Flat);
            beam.SetColor(Darker(look.body, 0.55f));
            // Each stem stands 0.1 to the right of its head, at -0.1, 0.1 and 0.3, which is why
            // the beam joining their tops is centred on 0.1 and not on 0.
            for (int i = -1; i <= 1; ++i)
                beam.SetPlacement(ModelParts::At({0.2f * i + 0.1f, look.stem * 0.5f, 0.0f})).AddCylinder(0.022f, look.stem, 6);
            beam.SetPlacement(ModelParts::At({0.1f, look.stem, 0.0f})).AddBox({0.46f, 0.05f, 0.05f});
            return beam.Build("TripletBeam");
        }
        if (kind == "Question") return QuestionMark(Darker(look.body, 0.6f));
        if (kind == "Freeze") return Crystals();
        // The remaining kinds are plain notes; one without flags gets the bare stem from the same
        // function.
        return StemAndFlags(look);
    });
    made.material = ModelParts::VertexColorMaterial(made.objectName);
    made.motions = MonsterMotions(kind);
    return made;
}

engine::GameObject* BuildMonster(const std::string& kind, const MonsterKind& made) {
    const Look& look = made.look;
    engine::GameObject* root = engine::GameObject::Create(made.objectName);
    // The monster's own front (+z) is where its face is, and it stands turned half round on its stone,
    // looking at the player: so the knock-off, which throws a monster backwards, sends it away from the
    // camera rather than across the stone the character lands on and at the camera.
    const engine::Quaternion halfTurn = engine::Quaternion::AngleAxis(180.0f, Vector3::Up());
    root->GetTransform()->SetLocalRotation(halfTurn);
    root->AddComponent<Monster>();
    auto* body = root->AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, the body is left alone by forces, so the monster stands where
    // it was placed while the animation moves only its model.
    body->SetKinematic(true);
    body->SetUseGravity(false);

    engine::GameObject* model = ModelParts::Node("Model", root, Vector3::Zero(), made.headMesh, made.material);
    // The meshes have their faces towards -z. This second half turn puts the face on the root's +z
    // and cancels the root's own turn, so the face still looks along the world's -z.
    model->GetTransform()->SetLocalRotation(halfTurn);
    // The accent's foot is sunk into the head so that no gap shows when it sways. For a radius of
    // 0.25 the stem starts at (0.25, 0.275), inside the head's half width of 0.3.
    Vector3 accentAt{look.radius * 1.0f, look.radius * 1.1f, 0.0f};
    if (kind == "Triplet") accentAt = {0.0f, look.radius * 1.3f, 0.0f};
    else if (kind == "Question") accentAt = {0.0f, look.radius * 1.7f, 0.0f};
    else if (kind == "Freeze") accentAt = {0.0f, look.radius * 1.6f, 0.0f};
    engine::GameObject* accent = ModelParts::Node("Accent", model, accentAt, made.accentMesh, made.material);

    auto controller = std::make_unique<TriggerMotionController>();
    // Model first, accent second: the pose functions write to parts[0] and parts[1] in this order.
    controller->AddPart(model->GetTransform());
    controller->AddPart(accent->GetTransform());
    // The motions are shared and const, while each monster has its own controller, so monsters of
    // one kind can be in different states.
    controller->ShareMotions(made.motions);
    root->AddComponent<engine::Animator>()->SetController(std::move(controller));
    return root;
}

} // namespace

// The length of one dance loop, and so of one hop: 0.25 gives four hops to a beat, two thirds
// gives three hops in two beats. Names not listed hop once a beat.
float MonsterTemplates::DanceBeats(const std::string& kind) {
    if (kind == "Sixteenth") return 0.25f;
    if (kind == "Eighth") return 0.5f;
    if (kind == "Triplet") return 2.0f / 3.0f;
    if (kind == "EighthDot") return 0.75f;
    if (kind == "Freeze") return 2.0f;
    return 1.0f;
}

void MonsterTemplates::Register() {
    for (const char* kind : kinds) {
        const std::string name = kind;
        // The kind's shared parts are made with its first monster.
        auto made = std::make_shared<std::optional<MonsterKind>>();
        // The builder keeps its own copy of the name and a shared pointer to the record, so copies
        // of the builder still fill and read the same one. Nothing is made at registration; the
        // record stays empty until a monster of the kind is first built.
        engine::Resources::RegisterTemplate(PathTemplates::MonsterPath(name), [name, made] {
            if (!*made) *made = MakeKind(name);
            return BuildMonster(name, **made);
        });
    }
}

} // namespace orbeat
