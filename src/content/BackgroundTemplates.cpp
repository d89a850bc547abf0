#include "content/BackgroundTemplates.h"

#include "environment/BGStatus.h"

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Matrix4x4.h"
#include "engine/MeshBuilder.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Resources.h"
#include "engine/Transform.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace orbeat {

namespace {

using engine::Color;

// A world's look: sky, fog, ambient light, main light and the colours of its scenery.
struct Mood {
    Color skyTop, skyHorizon, skyBottom;
    Color fog;
    float fogDensity;
    Color ambient;
    Color light;
    float lightIntensity;
    Color scenery[3];
};

constexpr Mood WorldMoods[5] = {
    // Morning meadow.
    {{0.36f, 0.62f, 0.95f}, {0.86f, 0.93f, 0.98f}, {0.55f, 0.7f, 0.5f}, {0.8f, 0.88f, 0.95f}, 0.006f,
     {0.62f, 0.68f, 0.75f}, {1.0f, 0.96f, 0.88f}, 1.1f,
     {{0.45f, 0.72f, 0.38f}, {0.32f, 0.58f, 0.3f}, {0.93f, 0.86f, 0.62f}}},
    // Desert at dusk.
    {{0.42f, 0.33f, 0.62f}, {0.98f, 0.67f, 0.42f}, {0.7f, 0.48f, 0.32f}, {0.95f, 0.7f, 0.5f}, 0.008f,
     {0.7f, 0.55f, 0.5f}, {1.0f, 0.78f, 0.58f}, 1.0f,
     {{0.85f, 0.55f, 0.35f}, {0.7f, 0.42f, 0.3f}, {0.95f, 0.8f, 0.55f}}},
    // Ocean night.
    {{0.04f, 0.07f, 0.2f}, {0.16f, 0.3f, 0.5f}, {0.05f, 0.12f, 0.22f}, {0.12f, 0.22f, 0.38f}, 0.01f,
     {0.35f, 0.42f, 0.6f}, {0.75f, 0.85f, 1.0f}, 0.9f,
     {{0.2f, 0.45f, 0.65f}, {0.55f, 0.85f, 0.9f}, {0.9f, 0.9f, 0.75f}}},
    // Crystal caves.
    {{0.22f, 0.1f, 0.32f}, {0.55f, 0.35f, 0.7f}, {0.16f, 0.08f, 0.22f}, {0.45f, 0.3f, 0.6f}, 0.012f,
     {0.55f, 0.45f, 0.7f}, {0.95f, 0.85f, 1.0f}, 1.0f,
     {{0.7f, 0.45f, 0.95f}, {0.45f, 0.85f, 0.95f}, {0.95f, 0.55f, 0.8f}}},
    // Ember sky.
    {{0.12f, 0.04f, 0.06f}, {0.7f, 0.25f, 0.12f}, {0.2f, 0.06f, 0.04f}, {0.5f, 0.18f, 0.1f}, 0.01f,
     {0.6f, 0.4f, 0.36f}, {1.0f, 0.75f, 0.55f}, 1.15f,
     {{0.3f, 0.2f, 0.22f}, {0.95f, 0.45f, 0.15f}, {0.55f, 0.5f, 0.5f}}},
};

constexpr Mood TutorialMood{{0.55f, 0.75f, 0.98f}, {0.95f, 0.93f, 0.98f}, {0.75f, 0.8f, 0.9f}, {0.92f, 0.92f, 0.98f},
                            0.005f, {0.7f, 0.72f, 0.8f}, {1.0f, 0.98f, 0.94f}, 1.05f,
                            {{0.98f, 0.75f, 0.8f}, {0.7f, 0.85f, 0.98f}, {0.98f, 0.92f, 0.65f}}};

constexpr Mood SpecialMood{{0.02f, 0.02f, 0.08f}, {0.35f, 0.22f, 0.45f}, {0.04f, 0.03f, 0.1f}, {0.2f, 0.14f, 0.3f},
                           0.006f, {0.55f, 0.5f, 0.62f}, {1.0f, 0.9f, 0.7f}, 1.1f,
                           {{0.98f, 0.82f, 0.35f}, {0.6f, 0.5f, 0.95f}, {0.9f, 0.92f, 1.0f}}};

// A small deterministic generator for scenery placement (never the game's shared one).
class SceneryRandom {
public:
    explicit SceneryRandom(uint32_t seed) : state(seed * 2654435761u + 12345u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state & 0xFFFFFF) / 16777215.0f;
    }
    float Range(float low, float high) { return low + (high - low) * Next(); }

private:
    uint32_t state;
};

Color Shade(Color c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

// The scenery: a ring of hills, spires and floating rocks far around the planet, in one static mesh.
std::shared_ptr<engine::Mesh> Scenery(const Mood& mood, uint32_t seed) {
    SceneryRandom random(seed);
    engine::MeshBuilder builder(engine::Shading::Flat);
    const int pieces = 22 + static_cast<int>(random.Next() * 10.0f);
    for (int i = 0; i < pieces; ++i) {
        const float angle = (static_cast<float>(i) + random.Range(-0.3f, 0.3f)) / static_cast<float>(pieces) * 6.2831853f;
        const float distance = random.Range(45.0f, 85.0f);
        const engine::Vector3 at{std::sin(angle) * distance, random.Range(-14.0f, -6.0f), std::cos(angle) * distance};
        const Color color = Shade(mood.scenery[i % 3], random.Range(0.8f, 1.1f));
        const float size = random.Range(4.0f, 11.0f);
        const auto turn = engine::Quaternion::AngleAxis(random.Range(0.0f, 360.0f), engine::Vector3::Up());
        builder.SetColor(color);
        switch (i % 3) {
        case 0: // a rounded hill
            builder.SetPlacement(engine::Matrix4x4::TRS(at, turn, {size * 1.6f, size * 0.9f, size * 1.6f}));
            builder.AddSphere(1.0f, 10, 6);
            break;
        case 1: // a spire
            builder.SetPlacement(engine::Matrix4x4::TRS(at + engine::Vector3{0, size, 0}, turn, {1, 1, 1}));
            builder.AddCone(size * 0.35f, size * 2.6f, 7);
            break;
        default: // a floating rock
            builder.SetPlacement(engine::Matrix4x4::TRS(at + engine::Vector3{0, size * 1.8f, 0}, turn,
                                                        {size * 0.6f, size * 0.4f, size * 0.5f}));
            builder.AddSphere(1.0f, 6, 4);
            break;
        }
    }
    return builder.Build("Scenery");
}

engine::GameObject* BuildBackground(const std::string& name, const Mood& mood, uint32_t seed, float hueTurn) {
    engine::GameObject* root = engine::GameObject::Create(name);
    engine::GameObject* scenery = engine::GameObject::Create("Scenery", root);
    scenery->AddComponent<engine::MeshFilter>()->SetSharedMesh(Scenery(mood, seed));
    scenery->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
        engine::Material::Create(name + "Scenery", Color::White()));

    // Every stage leans its world's sky a little warmer or cooler.
    auto lean = [hueTurn](Color c) {
        return Color{std::fmin(1.0f, c.r * (1.0f + hueTurn)), c.g, std::fmin(1.0f, c.b * (1.0f - hueTurn)), c.a};
    };
    BGStatus* status = root->AddComponent<BGStatus>();
    status->fogColor = lean(mood.fog);
    status->fogMode = 2;
    status->fogDensity = mood.fogDensity;
    status->fogStartDistance = 20.0f;
    status->fogEndDistance = 150.0f;
    status->skyBox = BackgroundSky{engine::SkyMode::Gradient, lean(mood.skyTop), lean(mood.skyHorizon), mood.skyBottom};
    status->envLightingSource = 1;
    status->envLightingColor = mood.ambient;
    status->envEquatorColor = Shade(mood.ambient, 0.8f);
    status->envGroundColor = Shade(mood.ambient, 0.5f);
    status->envLightingIntensity = 1.0f;
    status->lightColor = mood.light;
    status->lightIntensity = mood.lightIntensity;
    return root;
}

} // namespace

void BackgroundTemplates::Register() {
    for (int stage = 0; stage < 50; ++stage) {
        const std::string name = "BGPrefab" + std::to_string(stage);
        const float lean = (static_cast<float>(stage % 10) - 4.5f) * 0.012f;
        engine::Resources::RegisterTemplate("BGs/" + name, [name, stage, lean] {
            return BuildBackground(name, WorldMoods[stage / 10], 100u + static_cast<uint32_t>(stage), lean);
        });
    }
    for (int tutorial = 0; tutorial < 5; ++tutorial) {
        const std::string name = "TutorialBGPrefab" + std::to_string(tutorial);
        engine::Resources::RegisterTemplate("BGs/" + name, [name, tutorial] {
            return BuildBackground(name, TutorialMood, 200u + static_cast<uint32_t>(tutorial), 0.0f);
        });
    }
    engine::Resources::RegisterTemplate("BGs/SpecialBGPrefab0",
                                        [] { return BuildBackground("SpecialBGPrefab0", SpecialMood, 300u, 0.0f); });
}

} // namespace orbeat
