#include "content/PlaySceneParts.h"

#include "play/Composer.h"

#include "engine/AnimationClip.h"
#include "engine/Camera.h"
#include "engine/ClipPlayer.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/MeshBuilder.h"
#include "engine/MeshFilter.h"
#include "engine/Matrix4x4.h"
#include "engine/MeshRenderer.h"
#include "engine/TextLabel.h"
#include "engine/Transform.h"

#include <cmath>
#include <memory>
#include <string>

namespace orbeat {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

// The little jump of the character's container on a hit: up and back down in a quarter second.
engine::AnimationClip JumpClip() {
    engine::AnimationClip clip;
    clip.name = "HitJump";
    clip.length = 0.25f;
    clip.sample = [](engine::Transform& node, float time) {
        node.SetLocalPosition({0.0f, 0.25f * std::sin(time / 0.25f * 3.14159265f), 0.0f});
    };
    return clip;
}

std::shared_ptr<engine::Mesh> MarkMesh(const char* name, Vector3 size, Color color) {
    return engine::MeshBuilder().SetColor(color).AddBox(size).Build(name);
}

std::shared_ptr<engine::Mesh> HeartMesh(const char* name, Color color) {
    engine::MeshBuilder builder;
    builder.SetColor(color);
    builder.SetPlacement(engine::Matrix4x4::Translate({-0.05f, 0.03f, 0.0f})).AddSphere(0.07f, 12, 8);
    builder.SetPlacement(engine::Matrix4x4::Translate({0.05f, 0.03f, 0.0f})).AddSphere(0.07f, 12, 8);
    builder.SetPlacement(engine::Matrix4x4::Translate({0.0f, -0.04f, 0.0f})).AddCone(0.1f, 0.12f, 12);
    return builder.Build(name);
}

} // namespace

Composer* PlaySceneParts::BuildJudge(engine::Transform* motherPlanet) {
    GameObject* judgeObject = GameObject::Create("Composer");
    Composer* composer = judgeObject->AddComponent<Composer>();
    composer->motherPlanet = motherPlanet;

    GameObject* cameraParent = GameObject::Create("CameraParent");
    GameObject* camera = GameObject::Create("PlayCamera", cameraParent);
    camera->AddComponent<engine::Camera>();
    composer->cameraParentTrans = cameraParent->GetTransform();
    composer->cameraTrans = camera->GetTransform();

    GameObject* playerParent = GameObject::Create("PlayerParent");
    GameObject* container = GameObject::Create("PlayerAddAnim", playerParent);
    auto* jump = container->AddComponent<engine::ClipPlayer>();
    jump->AddClip(JumpClip());
    composer->playerParentTrans = playerParent->GetTransform();
    composer->playerAddAnim = jump;

    composer->filledHeart = HeartMesh("FilledHeart", {0.9f, 0.15f, 0.2f, 1.0f});
    composer->emptyHeart = HeartMesh("EmptyHeart", {0.35f, 0.35f, 0.4f, 1.0f});
    const auto heartMaterial = engine::Material::Create("Heart", Color::White());
    GameObject* hearts = GameObject::Create("Hearts", cameraParent);
    hearts->GetTransform()->SetLocalPosition({heartsSide, heartsHeight, 0.0f});
    for (int i = 0; i < 3; ++i) {
        GameObject* heart = GameObject::Create("Heart" + std::to_string(i), hearts);
        heart->GetTransform()->SetLocalPosition({-0.25f + 0.25f * static_cast<float>(i), 0.0f, 0.0f});
        auto* filter = heart->AddComponent<engine::MeshFilter>();
        filter->SetSharedMesh(composer->filledHeart);
        heart->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(heartMaterial);
        composer->playerHearts[static_cast<size_t>(i)] = filter;
    }
    GameObject* text = GameObject::Create("AddHeartText", hearts);
    text->GetTransform()->SetLocalPosition({0.45f, 0.0f, 0.0f});
    auto* label = text->AddComponent<engine::TextLabel>();
    label->SetFontSize(20.0f);
    label->SetAlignment(engine::TextAlignment::Left);
    text->SetActive(false);
    composer->heartsParentObj = hearts;
    composer->addHeartText = label;

    composer->perfectMesh = MarkMesh("PerfectMark", {0.5f, 0.02f, 0.2f}, {1.0f, 0.85f, 0.2f, 1.0f});
    composer->earlyMesh = MarkMesh("EarlyMark", {0.4f, 0.02f, 0.15f}, {0.3f, 0.6f, 1.0f, 1.0f});
    composer->lateMesh = MarkMesh("LateMark", {0.4f, 0.02f, 0.15f}, {1.0f, 0.55f, 0.2f, 1.0f});
    composer->tooEarlyMesh = MarkMesh("TooEarlyMark", {0.3f, 0.02f, 0.3f}, {0.5f, 0.5f, 0.6f, 1.0f});
    composer->tooLateMesh = MarkMesh("TooLateMark", {0.3f, 0.02f, 0.3f}, {0.9f, 0.15f, 0.15f, 1.0f});
    return composer;
}

} // namespace orbeat
