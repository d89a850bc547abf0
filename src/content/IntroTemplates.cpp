/*
 * Builds the title's background from generated meshes and registers the builder under the path
 * WorldMapManager names for it. BuildIntroBG hangs the lettering, planets, scenery and monster
 * places under one root and hands their components to IntroBG and TitleAnimSequence, which get
 * them in the order they are built. The timing constants serve twice: they are copied to the
 * sequence, and they set how far out each rock and small letter starts, so both uses must keep to
 * the same numbers.
 */
#include "content/IntroTemplates.h"

#include "content/IntroSight.h"
#include "content/ModelParts.h"
#include "content/MonsterTemplates.h"
#include "content/PathTemplates.h"
#include "content/PlanetMotionController.h"
#include "content/TitleLetters.h"
#include "world/IntroBG.h"
#include "world/TitleAnimSequence.h"
#include "world/WorldMapManager.h"

#include "engine/AnimationClip.h"
#include "engine/Animator.h"
#include "engine/ClipPlayer.h"
#include "engine/Mathf.h"
#include "engine/MeshBuilder.h"
#include "engine/Quaternion.h"
#include "engine/Resources.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace orbeat {

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float tau = 2.0f * engine::Mathf::PI;

// Where the camera looks from while the title shows: everything is placed by its distance along the view
// and its offsets across it, so that the title stands square to the camera.
struct View {
    Vector3 eye = WorldMapManager::introCameraPos;
    Quaternion facing = Quaternion::Euler(WorldMapManager::introRotX, 0.0f, 0.0f);
    // The offset is turned by the camera's pitch before the eye is added, so (0, 5, 22) lies 22
    // along the line of view and 5 above its middle, whatever introRotX is.
    Vector3 At(float across, float up, float distance) const {
        return eye + facing * Vector3(across, up, distance);
    }
};

// Timings of the lettering, scaled seconds from its start.
constexpr float bigLetterSeconds = 0.16f;
// Units per second along a slot's x axis. Times an arrival time it gives the start distance: the
// first rock begins 0.9 * 30 = 27 units out from its slot.
constexpr float flightSpeed = 30.0f;
constexpr float firstRockArrivalTime = 0.9f;
// Nine rocks are timed to land from 0.9 to 0.9 + 8 * 0.09 = 1.62, which is done before the first
// small letter is due at 1.75.
constexpr float rocksSeconds = 0.09f;
constexpr float rockLead = 0.25f;
constexpr float firstSmallLetterArrivalTime = 1.75f;
constexpr float smallLetterSeconds = 0.1f;
constexpr float smallLetterLead = 0.3f;

constexpr float bigLetterHeight = 3.9f;
constexpr float smallLetterHeight = 1.15f;
constexpr Color rimColor{0.12f, 0.1f, 0.3f};
// One colour per big letter.
constexpr Color bigLetterColors[] = {{1.0f, 0.55f, 0.2f}, {1.0f, 0.82f, 0.2f}, {0.45f, 0.86f, 0.35f},
                                     {0.3f, 0.8f, 0.95f}, {0.45f, 0.55f, 1.0f}, {0.95f, 0.45f, 0.75f}};

// Fast at first and slow at the end: halfway gives 1 − 0.5³ = 0.875. The clamp holds the result at
// 0 or 1 when x runs outside its range.
float Ease(float x) { return 1.0f - std::pow(1.0f - std::clamp(x, 0.0f, 1.0f), 3.0f); }

// A big letter pops in: from nothing past its full size and back, with a little turn.
engine::AnimationClip PopClip() {
    engine::AnimationClip clip;
    clip.name = "Pop";
    clip.length = 0.45f;
    // Both halves meet at 1.25 when x is 0.6, and the size ends at exactly 1. The turn is 0 at the
    // start and the end, so the letter is left upright. Scale and rotation are written outright,
    // so anything else set on the node is lost once the clip plays.
    clip.sample = [](engine::Transform& node, float time) {
        const float x = time / 0.45f;
        const float size = x < 0.6f ? 1.25f * Ease(x / 0.6f) : 1.25f - 0.25f * Ease((x - 0.6f) / 0.4f);
        node.SetLocalScale({size, size, size});
        node.SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 12.0f * std::sin(tau * x) * (1.0f - x)));
    };
    return clip;
}

// A small letter turns from edge-on to face the camera, a little past and back, as it lands.
engine::AnimationClip TurnClip() {
    engine::AnimationClip clip;
    clip.name = "Turn";
    clip.length = 0.55f;
    // Begins at 90 degrees, the rotation the letter node is built with, so the start of the clip
    // makes no jump. At x = 0.8 the first term has shrunk to 0.7 while the second takes off 6.6,
    // which gives the swing of about −6 degrees past the camera before it settles at 0.
    clip.sample = [](engine::Transform& node, float time) {
        const float x = time / 0.55f;
        const float angle = 90.0f * (1.0f - Ease(x)) - 14.0f * std::sin(engine::Mathf::PI * x) * x;
        node.SetLocalRotation(Quaternion::Euler(angle, 0.0f, 0.0f));
    };
    return clip;
}

// A rock's slot gives a bump when its rock lands: a dip and a wobble about the rest placement.
engine::AnimationClip BumpClip(Vector3 rest, Quaternion restRotation) {
    engine::AnimationClip clip;
    clip.name = "Bump";
    clip.length = 0.5f;
    clip.sample = [rest, restRotation](engine::Transform& node, float time) {
        const float x = time / 0.5f;
        const float fade = 1.0f - x;
        node.SetLocalPosition(rest + Vector3(0.0f, -0.25f * std::sin(tau * x) * fade, 0.0f));
        node.SetLocalRotation(restRotation * Quaternion::Euler(0.0f, 0.0f, 10.0f * std::sin(tau * 1.5f * x) * fade));
    };
    return clip;
}

// A lumpy low-poly rock of about radius r.
void AddRock(MeshBuilder& mesh, Vector3 centre, float r, Color color, int seed) {
    mesh.SetColor(color).SetPlacement(ModelParts::At(centre, {12.0f * seed, 37.0f * seed, 9.0f * seed}, {1.2f, 0.8f, 1.0f}));
    mesh.AddSphere(r, 7, 5);
    mesh.SetColor({color.r * 0.8f, color.g * 0.8f, color.b * 0.8f, 1.0f});
    mesh.SetPlacement(ModelParts::At(centre + Vector3(r * 0.5f, r * 0.25f, -r * 0.2f), {20.0f * seed, 0.0f, 0.0f}));
    mesh.AddSphere(r * 0.55f, 6, 4);
}

// The radius goes round 0.75, 0.87 and 0.99 with the seed, while the two stone colours alternate,
// so the look repeats only after six seeds, apart from the rotation.
std::shared_ptr<engine::Mesh> RockMesh(int seed) {
    MeshBuilder mesh(engine::Shading::Flat);
    const Color stone = seed % 2 == 0 ? Color{0.6f, 0.52f, 0.5f} : Color{0.52f, 0.48f, 0.56f};
    AddRock(mesh, Vector3::Zero(), 0.75f + 0.12f * static_cast<float>(seed % 3), stone, seed);
    // A tuft of grass on top.
    mesh.SetColor({0.45f, 0.78f, 0.35f}).SetPlacement(ModelParts::At({0.0f, 0.5f, 0.0f}, {}, {1.0f, 0.35f, 0.9f}));
    mesh.AddSphere(0.6f, 7, 4);
    return mesh.Build("TitleRock");
}

// A puffy cloud of a few flat-shaded balls.
void AddCloud(MeshBuilder& mesh, Vector3 centre, float size) {
    const Vector3 puffs[] = {{0.0f, 0.2f, 0.0f}, {-0.9f, 0.0f, 0.1f}, {0.9f, -0.05f, 0.0f}, {-0.4f, 0.45f, 0.2f}, {0.45f, 0.4f, 0.1f}};
    const float radii[] = {0.75f, 0.55f, 0.6f, 0.5f, 0.55f};
    for (int i = 0; i < 5; ++i) {
        mesh.SetColor(i % 2 == 0 ? Color{1.0f, 1.0f, 1.0f} : Color{0.93f, 0.95f, 1.0f});
        mesh.SetPlacement(ModelParts::At(centre + puffs[i] * size, {}, {1.0f, 0.8f, 1.0f}));
        mesh.AddSphere(radii[i] * size, 9, 6);
    }
}

// A four-pointed twinkle facing the camera.
void AddTwinkle(MeshBuilder& mesh, Vector3 centre, const Quaternion& facing, float size, Color color) {
    std::vector<Vector2> outline;
    for (int i = 0; i < 8; ++i) {
        const float angle = tau * static_cast<float>(i) / 8.0f + engine::Mathf::PI * 0.5f;
        const float r = i % 2 == 0 ? size : size * 0.3f;
        outline.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    mesh.SetColor(color).SetPlacement(engine::Matrix4x4::TRS(centre, facing, Vector3::One()));
    mesh.AddExtrusion(outline, size * 0.25f);
}

struct PlanetLook {
    Color body;
    Color spots;
    float radius;
    bool ring;
    bool face;
};

// A planet on its own node (the node its motion turns and bounces) under an animator node.
engine::Animator* Planet(const char* name, GameObject* parent, Vector3 position, const PlanetLook& look, float tilt,
                         const std::shared_ptr<engine::Material>& material) {
    GameObject* root = GameObject::Create(name, parent);
    root->GetTransform()->SetLocalPosition(position);
    MeshBuilder mesh(engine::Shading::Flat);
    mesh.SetColor(look.body).SetPlacement(ModelParts::At(Vector3::Zero())).AddSphere(look.radius, 16, 11);
    for (int i = 0; i < 5; ++i) {
        const float a = tau * static_cast<float>(i) / 5.0f;
        // The spots stand 72 degrees apart, at heights −0.35, 0, 0.35, −0.35 and 0 radii. A raised
        // one has its centre sqrt(0.92² + 0.35²) = 0.98 radii from the middle, just under the
        // surface, so that only its outer part shows.
        const Vector3 onSurface{std::cos(a) * 0.92f, (static_cast<float>(i % 3) - 1.0f) * 0.35f, std::sin(a) * 0.92f};
        mesh.SetColor(look.spots).SetPlacement(ModelParts::At(onSurface * look.radius, {}, {1.0f, 0.55f, 1.0f}));
        mesh.AddSphere(look.radius * (0.18f + 0.05f * static_cast<float>(i % 2)), 7, 5);
    }
    if (look.ring) {
        // The ring takes the spots' colour mixed half and half with white. Its inner edge is at
        // 1.6 − 0.16 = 1.44 radii, clear of the body.
        mesh.SetColor({0.5f + look.spots.r * 0.5f, 0.5f + look.spots.g * 0.5f, 0.5f + look.spots.b * 0.5f, 1.0f});
        mesh.SetPlacement(ModelParts::At(Vector3::Zero(), {0.0f, 0.0f, 0.0f}, {1.0f, 0.12f, 1.0f}));
        mesh.AddTorus(look.radius * 1.6f, look.radius * 0.16f, 28, 5);
    }
    if (look.face) {
        // Eyes and blushes toward the camera (−z).
        for (float side : {-1.0f, 1.0f}) {
            const Vector3 eye{side * look.radius * 0.33f, look.radius * 0.15f, -look.radius * 0.9f};
            mesh.SetColor({0.98f, 0.98f, 0.96f}).SetPlacement(ModelParts::At(eye)).AddSphere(look.radius * 0.2f, 9, 6);
            // The white of the eye reaches 0.9 + 0.2 = 1.1 radii forward and the pupil 0.9 + 0.12
            // + 0.11 = 1.13, so the pupil stands out in front by 0.03 radii. Shrinking it or
            // moving it back by more than that would bury it.
            mesh.SetColor({0.08f, 0.07f, 0.12f}).SetPlacement(ModelParts::At(eye + Vector3(0.0f, 0.0f, -look.radius * 0.12f)));
            mesh.AddSphere(look.radius * 0.11f, 8, 5);
            mesh.SetColor({1.0f, 0.55f, 0.6f});
            mesh.SetPlacement(ModelParts::At({side * look.radius * 0.58f, -look.radius * 0.15f, -look.radius * 0.76f}, {}, {1.0f, 0.6f, 0.5f}));
            mesh.AddSphere(look.radius * 0.14f, 7, 4);
        }
    }
    GameObject* model = ModelParts::Node("Model", root, Vector3::Zero(), mesh.Build(std::string(name) + "Mesh"), material);
    model->GetTransform()->SetLocalRotation(Quaternion::Euler(tilt, 0.0f, tilt * 0.5f));
    auto* animator = root->AddComponent<engine::Animator>();
    animator->SetController(std::make_unique<PlanetMotionController>(model->GetTransform()));
    return animator;
}

// The floating island the monsters dance on: a grass top over an earth cone pointing down.
std::shared_ptr<engine::Mesh> IslandMesh() {
    MeshBuilder mesh(engine::Shading::Flat);
    mesh.SetColor({0.46f, 0.8f, 0.36f}).SetPlacement(ModelParts::At({0.0f, -0.2f, 0.0f}, {}, {1.0f, 1.0f, 0.55f}));
    mesh.AddCylinder(7.0f, 0.4f, 18);
    mesh.SetColor({0.6f, 0.42f, 0.3f}).SetPlacement(ModelParts::At({0.0f, -2.2f, 0.0f}, {180.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.5f}));
    mesh.AddCone(6.9f, 3.6f, 18);
    mesh.SetColor({0.5f, 0.36f, 0.28f}).SetPlacement(ModelParts::At({-2.0f, -4.4f, 0.0f}, {180.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.6f}));
    mesh.AddCone(2.0f, 2.0f, 9);
    for (int i = 0; i < 4; ++i) {
        const float x = -5.6f + 3.7f * static_cast<float>(i);
        // The rocks stand at x −5.6, −1.9, 1.8 and 5.5 with z above 0, behind the row of monsters
        // as the camera sees it. Seeds start at 1 so that each rock is turned.
        AddRock(mesh, {x, 0.1f, 1.4f + 0.3f * static_cast<float>(i % 2)}, 0.35f, {0.66f, 0.6f, 0.56f}, i + 1);
        mesh.SetColor(i % 2 == 0 ? Color{1.0f, 0.5f, 0.55f} : Color{1.0f, 0.9f, 0.4f});
        mesh.SetPlacement(ModelParts::At({x + 1.6f, 0.15f, -1.6f})).AddSphere(0.16f, 6, 4);
    }
    return mesh.Build("TitleIsland");
}

// The places from view.At are used as local positions, so the scene stands square to the camera
// only while the root keeps an unmoved, unturned placement in the frame that introCameraPos is
// given in.
GameObject* BuildIntroBG() {
    const View view;
    GameObject* root = GameObject::Create("IntroBG");
    auto* intro = root->AddComponent<IntroBG>();
    root->AddComponent<IntroSight>();
    const auto material = ModelParts::VertexColorMaterial("IntroBG");

    // The lettering, square to the camera above the middle of its view.
    GameObject* title = GameObject::Create("Title", root);
    title->GetTransform()->SetLocalPosition(view.At(0.0f, 5.0f, 22.0f));
    title->GetTransform()->SetLocalRotation(view.facing);
    auto* sequence = title->AddComponent<TitleAnimSequence>();
    sequence->bigLetterSeconds = bigLetterSeconds;
    sequence->speed = flightSpeed;
    sequence->firstRockArrivalTime = firstRockArrivalTime;
    sequence->rocksSeconds = rocksSeconds;
    sequence->rockAnimStartTimeGapBetweenArrival = rockLead;
    sequence->firstSmallLetterArrivalTime = firstSmallLetterArrivalTime;
    sequence->smallLetterSeconds = smallLetterSeconds;
    sequence->smallLetterAnimStartTimeGapBetweenArrival = smallLetterLead;
    intro->titleAnimSequence = sequence;

    // Measures a line as it is laid out below: each character's advance times the height, plus a
    // gap, less the gap after the last one. The loops that place letters must step x by the same
    // amounts, or the line would no longer be centred. The text must not be empty, as the result
    // would then be −gap.
    const auto lineWidth = [](const char* text, float height, float gap) {
        float width = 0.0f;
        for (const char* c = text; *c; ++c) width += TitleLetters::Advance(*c) * height + gap;
        return width - gap;
    };
    constexpr float bigGap = 0.42f;
    // x is the left edge of the next letter. It starts half the line's width left of the middle,
    // and each node is put half an advance further on, at the middle of its letter.
    float x = -lineWidth(IntroTemplates::title, bigLetterHeight, bigGap) * 0.5f;
    for (size_t i = 0; i < std::strlen(IntroTemplates::title); ++i) {
        const char letter = IntroTemplates::title[i];
        const float advance = TitleLetters::Advance(letter) * bigLetterHeight;
        // The six letters of the title get one colour each; a longer title would start again from
        // the first.
        const Color face = bigLetterColors[i % std::size(bigLetterColors)];
        GameObject* node = ModelParts::Node(std::string("BigLetter_") + letter, title, {x + advance * 0.5f, 0.0f, 0.0f},
                                            TitleLetters::Glyph(letter, bigLetterHeight, face, rimColor), material);
        if (letter == 'O') {
            // A little ringed planet inside the O.
            MeshBuilder planet(engine::Shading::Flat);
            planet.SetColor({0.98f, 0.86f, 0.5f}).SetPlacement(ModelParts::At(Vector3::Zero())).AddSphere(0.42f, 12, 8);
            planet.SetColor({1.0f, 0.5f, 0.35f}).SetPlacement(ModelParts::At(Vector3::Zero(), {-70.0f, 0.0f, 20.0f}, {1.0f, 0.14f, 1.0f}));
            planet.AddTorus(0.68f, 0.08f, 24, 4);
            // The planet is a child of the letter's node, so it pops in together with the O.
            ModelParts::Node("OPlanet", node, {0.0f, 0.0f, 0.0f}, planet.Build("TitleOPlanet"), material);
        }
        // Keeps the letter unseen until its clip plays. Pop also starts from size 0, so nothing
        // flashes up at full size first.
        node->GetTransform()->SetLocalScale(Vector3::Zero());
        auto* clip = node->AddComponent<engine::ClipPlayer>();
        clip->AddClip(PopClip());
        sequence->bigLetterAnims.emplace_back(clip);
        x += advance + bigGap;
    }

    // A ledge of rocks under the big letters, flying in from either side.
    constexpr int rockCount = 9;
    for (int i = 0; i < rockCount; ++i) {
        // Spreads the rocks evenly from −10 to 10, 20 / 8 = 2.5 apart.
        const float across = -10.0f + 20.0f * static_cast<float>(i) / (rockCount - 1);
        GameObject* slot = GameObject::Create("RockSlot" + std::to_string(i), title);
        // The remainder runs 0, 2, 1 and repeats, so the heights go −2.75, −2.51, −2.63 and the
        // ledge looks uneven without any random numbers.
        const Vector3 rest{across, -2.75f + 0.12f * static_cast<float>((i * 5) % 3), 0.4f};
        // An odd slot is turned half round, so its x axis points left. The same positive start
        // offset along x thus brings even rocks in from the right and odd ones from the left.
        const Quaternion restRotation = Quaternion::Euler(0.0f, 0.0f, i % 2 == 0 ? 0.0f : 180.0f);
        slot->GetTransform()->SetLocalPosition(rest);
        slot->GetTransform()->SetLocalRotation(restRotation);
        slot->AddComponent<engine::ClipPlayer>()->AddClip(BumpClip(rest, restRotation));
        // The rock starts as far out as it flies in this time, so at the sequence's speed it
        // reaches the slot's origin on time if it moves from the start. The last one, due at 1.62,
        // begins 48.6 units out.
        const float arrival = firstRockArrivalTime + rocksSeconds * static_cast<float>(i);
        GameObject* rock = ModelParts::Node("Rock", slot, {arrival * flightSpeed, 0.0f, 0.0f}, RockMesh(i), material);
        rock->GetTransform()->SetLocalScale(Vector3::One() * (1.15f + 0.2f * static_cast<float>(i % 3)));
        sequence->rockTransforms.emplace_back(rock->GetTransform());
    }

    // "RHYTHM PLANET" rising from below, edge-on, each letter turning to the camera as it lands.
    constexpr float smallGap = 0.12f;
    x = -lineWidth(IntroTemplates::subtitle, smallLetterHeight, smallGap) * 0.5f;
    int smallIndex = 0;
    for (const char* c = IntroTemplates::subtitle; *c; ++c) {
        const float advance = TitleLetters::Advance(*c) * smallLetterHeight;
        // A character without a glyph still moves x on by its width, but takes no slot and no
        // smallIndex. The gap between the words therefore causes no pause in the landings, which
        // stay 0.1 apart.
        if (TitleLetters::HasGlyph(*c)) {
            GameObject* slot = GameObject::Create(std::string("SmallSlot_") + *c, title);
            slot->GetTransform()->SetLocalPosition({x + advance * 0.5f, -4.5f, -0.3f});
            // The slot's x axis points down, so the letter comes up from below the view.
            slot->GetTransform()->SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, -90.0f));
            // The index counts placed letters, not characters. The second letter is due at 1.75 +
            // 0.1 = 1.85 and so starts 1.85 * 30 = 55.5 units below its slot.
            const float arrival = firstSmallLetterArrivalTime + smallLetterSeconds * static_cast<float>(smallIndex++);
            GameObject* letter = GameObject::Create(std::string("SmallLetter_") + *c, slot);
            letter->GetTransform()->SetLocalPosition({arrival * flightSpeed, 0.0f, 0.0f});
            // The same 90 degrees the Turn clip starts from. The turn is about the slot's x axis,
            // which stands upright in the title, so the letter opens like a door.
            letter->GetTransform()->SetLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
            letter->AddComponent<engine::ClipPlayer>()->AddClip(TurnClip());
            GameObject* glyph = ModelParts::Node("Glyph", letter, Vector3::Zero(),
                                                 TitleLetters::Glyph(*c, smallLetterHeight, {1.0f, 0.96f, 0.72f}, rimColor), material);
            // Cancels the slot's −90 turn, so the glyph reads upright while the letter node above
            // it keeps the slot's downward x axis for its flight and its turn.
            glyph->GetTransform()->SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 90.0f));
            sequence->smallLetterTransforms.emplace_back(letter->GetTransform());
        }
        x += advance + smallGap;
    }

    // Planets that spin, around the title, and small ones with faces that bounce by the island.
    struct PlanetPlace {
        const char* name;
        float across, up, distance, tilt;
        PlanetLook look;
    };
    const PlanetPlace spinning[] = {
        {"SpinPlanetRinged", -15.5f, 8.0f, 27.0f, 24.0f, {{0.98f, 0.7f, 0.45f}, {0.85f, 0.45f, 0.35f}, 2.6f, true, false}},
        {"SpinPlanetBlue", 16.0f, 5.5f, 25.0f, -15.0f, {{0.4f, 0.65f, 0.98f}, {0.92f, 0.96f, 1.0f}, 2.0f, false, false}},
        {"SpinPlanetLilac", 12.5f, 12.0f, 32.0f, 30.0f, {{0.78f, 0.6f, 0.95f}, {0.98f, 0.85f, 0.5f}, 1.5f, true, false}},
        {"SpinPlanetMint", -11.5f, -2.0f, 21.0f, 10.0f, {{0.5f, 0.9f, 0.75f}, {0.3f, 0.7f, 0.55f}, 1.1f, false, false}},
    };
    for (const PlanetPlace& p : spinning)
        intro->spinningPlanets.emplace_back(Planet(p.name, root, view.At(p.across, p.up, p.distance), p.look, p.tilt, material));
    // These have a tilt of 0, because a tilted model would turn its face up or down. They are
    // built just like the spinning ones, with the same controller; what sets them apart for
    // IntroBG is the list they are put on.
    const PlanetPlace bouncing[] = {
        {"BouncePlanetPink", -8.6f, -4.6f, 19.0f, 0.0f, {{1.0f, 0.62f, 0.72f}, {0.95f, 0.45f, 0.6f}, 0.85f, false, true}},
        {"BouncePlanetYellow", 8.8f, -4.3f, 19.0f, 0.0f, {{1.0f, 0.86f, 0.4f}, {0.95f, 0.65f, 0.3f}, 0.8f, false, true}},
        {"BouncePlanetGreen", -16.0f, 1.5f, 23.0f, 0.0f, {{0.55f, 0.88f, 0.45f}, {0.4f, 0.7f, 0.35f}, 0.7f, false, true}},
        {"BouncePlanetSky", 17.5f, 0.5f, 24.0f, 0.0f, {{0.55f, 0.85f, 1.0f}, {0.35f, 0.6f, 0.9f}, 0.65f, false, true}},
    };
    for (const PlanetPlace& p : bouncing)
        intro->dungDungPlanets.emplace_back(Planet(p.name, root, view.At(p.across, p.up, p.distance), p.look, p.tilt, material));

    // The still scenery: the island under the monsters, clouds and twinkles; combined at the start.
    GameObject* still = GameObject::Create("StaticObjs", root);
    // Only things that never move belong under this node, as its children are to be combined. The
    // planets, the lettering and the monsters' places hang elsewhere under the root for that
    // reason.
    intro->staticObjsParent = still;
    const Vector3 islandTop = view.At(0.0f, -6.3f, 19.0f);
    ModelParts::Node("Island", still, islandTop, IslandMesh(), material);
    MeshBuilder sky(engine::Shading::Flat);
    // Each entry is across, up and distance for View::At, not a position. The distances end at 36,
    // short of the 40 at which IntroSight starts the title's fog. Sizes go round 1.2, 1.55 and
    // 1.9.
    const Vector3 clouds[] = {{-9.0f, 10.5f, 30.0f}, {7.0f, 14.0f, 34.0f}, {-18.0f, -3.5f, 26.0f}, {19.0f, 9.0f, 30.0f},
                              {2.0f, -1.5f, 30.0f},  {-3.0f, 15.5f, 36.0f}, {13.5f, -6.5f, 24.0f}};
    for (size_t i = 0; i < std::size(clouds); ++i)
        AddCloud(sky, view.At(clouds[i].x, clouds[i].y, clouds[i].z), 1.2f + 0.35f * static_cast<float>(i % 3));
    const Vector3 twinkles[] = {{-5.5f, 9.0f, 24.0f}, {4.5f, 10.0f, 25.0f},  {-12.0f, 4.0f, 22.0f}, {11.0f, 2.0f, 22.0f},
                                {-1.0f, 12.5f, 28.0f}, {15.0f, 13.0f, 30.0f}, {-17.0f, 12.0f, 30.0f}, {6.5f, -3.0f, 20.0f},
                                {-6.0f, -2.5f, 20.0f}, {19.5f, -2.5f, 26.0f}};
    for (size_t i = 0; i < std::size(twinkles); ++i)
        AddTwinkle(sky, view.At(twinkles[i].x, twinkles[i].y, twinkles[i].z), view.facing, 0.35f + 0.15f * static_cast<float>(i % 3),
                   i % 2 == 0 ? Color{1.0f, 0.93f, 0.45f} : Color{1.0f, 1.0f, 0.9f});
    // The clouds and twinkles were added at their final places under the root, so the node that
    // carries them stays at the origin.
    ModelParts::Node("SkyProps", still, Vector3::Zero(), sky.Build("TitleSkyProps"), material);

    // Five monsters on the island, each of another kind, drawn from every kind of the path.
    for (const char* kind : MonsterTemplates::kinds)
        intro->monsterPrefabList.push_back(engine::Resources::LoadTemplate(PathTemplates::MonsterPath(kind)));
    for (int i = 0; i < 5; ++i) {
        GameObject* place = GameObject::Create("MonsterPos" + std::to_string(i), root);
        // The places run from −4.4 to 4.4 in steps of 2.2, level with the grass, and every second
        // one stands 0.4 nearer the camera so that the row is staggered.
        place->GetTransform()->SetLocalPosition(islandTop + Vector3(-4.4f + 2.2f * static_cast<float>(i), 0.0f, -0.4f * static_cast<float>(i % 2)));
        place->GetTransform()->SetLocalScale(Vector3::One() * 2.8f);
        intro->monsterPosTransforms.emplace_back(place->GetTransform());
    }
    return root;
}

} // namespace

// Passes the builder itself rather than a finished object.
void IntroTemplates::Register() { engine::Resources::RegisterTemplate(WorldMapManager::introBGPath, BuildIntroBG); }

} // namespace orbeat
