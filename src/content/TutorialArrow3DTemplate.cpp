#include "content/TutorialArrow3DTemplate.h"

#include "content/ModelParts.h"
#include "world/WorldMapUIManager.h"

#include "engine/AnimationClip.h"
#include "engine/ClipPlayer.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/MeshBuilder.h"
#include "engine/Quaternion.h"
#include "engine/Resources.h"
#include "engine/Transform.h"

#include <cmath>
#include <memory>

namespace orbeat {

namespace {

using engine::Color;
using engine::Vector3;

constexpr float bobHeight = 0.18f;
constexpr float bobLength = 1.2f;
// Seconds for a whole turn about the upright axis.
constexpr float turnLength = 4.8f;

// Apex down at the origin: a six-sided head and a square shaft above it, orange with a lighter band
// where they meet.
std::shared_ptr<engine::Mesh> ArrowMesh() {
    static const auto mesh = [] {
        engine::MeshBuilder builder(engine::Shading::Flat);
        const Color orange{1.0f, 0.46f, 0.1f}, band{1.0f, 0.86f, 0.3f}, deep{0.86f, 0.3f, 0.06f};
        builder.SetColor(orange).SetPlacement(ModelParts::At({0.0f, 0.26f, 0.0f}, {180.0f, 0.0f, 0.0f}));
        builder.AddCone(0.44f, 0.52f, 6);
        builder.SetColor(band).SetPlacement(ModelParts::At({0.0f, 0.55f, 0.0f}));
        builder.AddBox({0.3f, 0.06f, 0.3f});
        builder.SetColor(deep).SetPlacement(ModelParts::At({0.0f, 0.8f, 0.0f}));
        builder.AddBox({0.24f, 0.44f, 0.24f});
        return builder.Build("TutorialArrow3D");
    }();
    return mesh;
}

// Lit so that its faces shade as it turns, with a glow that keeps it bright on the shaded side.
std::shared_ptr<engine::Material> ArrowMaterial() {
    static const auto material = [] {
        auto m = engine::Material::Create("TutorialArrow3D", Color::White());
        m->SetEmission({0.3f, 0.14f, 0.04f});
        return m;
    }();
    return material;
}

engine::AnimationClip BobClip() {
    return {"Bob", turnLength, engine::WrapMode::Loop, [](engine::Transform& node, float time) {
                const float bob = 0.5f * (1.0f - std::cos(time / bobLength * 2.0f * 3.14159265f));
                node.SetLocalPosition({0.0f, bob * bobHeight, 0.0f});
                node.SetLocalRotation(engine::Quaternion::Euler(0.0f, time / turnLength * 360.0f, 0.0f));
            }};
}

} // namespace

void TutorialArrow3DTemplate::Register() {
    engine::Resources::RegisterTemplate(WorldMapUIManager::tutorialArrow3DPath, [] {
        engine::GameObject* root = engine::GameObject::Create("TutorialArrow3D");
        engine::GameObject* arrow = ModelParts::Node("Arrow", root, Vector3::Zero(), ArrowMesh(), ArrowMaterial());
        auto* clip = arrow->AddComponent<engine::ClipPlayer>();
        clip->AddClip(BobClip());
        clip->SetPlayAutomatically(true);
        return root;
    });
}

} // namespace orbeat
