#include "content/PlaySceneParts.h"

#include "content/CharacterTemplates.h"
#include "content/JudgementMarks.h"
#include "content/PlayCameraFraming.h"
#include "content/PlayCameraLens.h"
#include "play/Composer.h"
#include "play/HeartDisplayPlacement.h"
#include "ui/PlayInfoBox.h"
#include "ui/UIManager.h"

#include "engine/AnimationClip.h"
#include "engine/Camera.h"
#include "engine/ClipPlayer.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/MeshBuilder.h"
#include "engine/MeshFilter.h"
#include "engine/Matrix4x4.h"
#include "engine/Quaternion.h"
#include "engine/Vector2.h"
#include "engine/MeshRenderer.h"
#include "engine/TextLabel.h"
#include "engine/Transform.h"

#include <cmath>
#include <memory>
#include <vector>
#include <string>

namespace orbeat {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

// A heart in the xy plane facing −z, width wide, on a pale rim that keeps it readable over dark skies.
std::shared_ptr<engine::Mesh> HeartMesh(const char* name, Color color, float width) {
    std::vector<engine::Vector2> outline;
    constexpr int steps = 28;
    for (int i = 0; i < steps; ++i) {
        const float t = 2.0f * 3.14159265f * static_cast<float>(i) / steps;
        const float x = 16.0f * std::pow(std::sin(t), 3.0f);
        const float y = 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
        outline.push_back({x / 34.0f * width, y / 34.0f * width});
    }
    engine::MeshBuilder builder(engine::Shading::Flat);
    builder.SetColor({1.0f, 0.97f, 0.95f, 1.0f});
    builder.SetPlacement(engine::Matrix4x4::TRS({0.0f, 0.0f, 0.02f}, engine::Quaternion::Identity(), {1.2f, 1.2f, 1.0f}));
    builder.AddExtrusion(outline, width * 0.12f);
    builder.SetColor(color).SetPlacement(engine::Matrix4x4::Translate({0.0f, 0.0f, -0.02f}));
    builder.AddExtrusion(outline, width * 0.2f);
    return builder.Build(name);
}

} // namespace

Composer* PlaySceneParts::BuildJudge(engine::Transform* motherPlanet) {
    GameObject* judgeObject = GameObject::Create("Composer");
    Composer* composer = judgeObject->AddComponent<Composer>();
    composer->motherPlanet = motherPlanet;
    composer->overlay.noteCountUp = [](int takenNotes) {
        if (PlayInfoBox* infoBox = PlayInfoBox::Ins()) infoBox->NoteCountUp(takenNotes);
    };
    composer->overlay.playMissAnim = [] { UIManager::Ins()->PlayMissAnim(); };

    // The rigs ride on the planet: the character stands on the stone it glides to, and when the planet sinks
    // under a hold the character and camera stay where they are while the stones drop away.
    GameObject* planet = motherPlanet->GetGameObject();
    GameObject* cameraParent = GameObject::Create("CameraParent", planet);
    GameObject* camera = GameObject::Create("PlayCamera", cameraParent);
    // The judge points the camera's node 45 degrees down; the lens looks a little steeper so that the
    // character stands above the play info box with the next stones around it.
    GameObject* lens = GameObject::Create("Lens", camera);
    lens->GetTransform()->SetLocalEulerAngles({cameraTilt, 0.0f, 0.0f});
    lens->AddComponent<engine::Camera>();
    lens->AddComponent<PlayCameraLens>();
    // ...and turns or widens when the path runs where that would not show what comes.
    lens->AddComponent<PlayCameraFraming>()->baseTiltDegrees = cameraTilt;
    composer->cameraParentTrans = cameraParent->GetTransform();
    composer->cameraTrans = camera->GetTransform();

    GameObject* playerParent = GameObject::Create("PlayerParent", planet);
    GameObject* container = GameObject::Create("PlayerAddAnim", playerParent);
    auto* jump = container->AddComponent<engine::ClipPlayer>();
    jump->AddClip(CharacterTemplates::JumpClip());
    composer->playerParentTrans = playerParent->GetTransform();
    composer->playerAddAnim = jump;

    composer->filledHeart = HeartMesh("FilledHeart", {0.93f, 0.16f, 0.26f, 1.0f}, heartWidth);
    composer->emptyHeart = HeartMesh("EmptyHeart", {0.3f, 0.3f, 0.38f, 1.0f}, heartWidth);
    const auto heartMaterial = engine::Material::Create("Heart", Color::White());
    heartMaterial->SetEmission({0.12f, 0.1f, 0.1f, 1.0f});
    // The display stands at the character's feet, turned like the camera's node so that the hearts face the
    // player; its row hops between places beside the character so that it never covers the path.
    GameObject* hearts = GameObject::Create("Hearts", cameraParent);
    hearts->GetTransform()->SetLocalPosition({heartsSide, heartsHeight, 0.0f});
    const engine::Quaternion facing = engine::Quaternion::Euler(45.0f, 0.0f, 0.0f);
    hearts->GetTransform()->SetLocalRotation(facing);
    GameObject* row = GameObject::Create("HeartRow", hearts);
    const float spacing = heartWidth * 1.3f;
    for (int i = 0; i < 3; ++i) {
        GameObject* heart = GameObject::Create("Heart" + std::to_string(i), row);
        heart->GetTransform()->SetLocalPosition({spacing * static_cast<float>(i - 1), 0.0f, 0.0f});
        auto* filter = heart->AddComponent<engine::MeshFilter>();
        filter->SetSharedMesh(composer->filledHeart);
        heart->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(heartMaterial);
        composer->playerHearts[static_cast<size_t>(i)] = filter;
    }
    GameObject* text = GameObject::Create("AddHeartText", row);
    text->GetTransform()->SetLocalPosition({spacing * 1.5f + 0.04f, 0.0f, -0.05f});
    auto* label = text->AddComponent<engine::TextLabel>();
    label->SetFontSize(34.0f);
    label->SetAlignment(engine::TextAlignment::Left);
    text->SetActive(false);
    composer->heartsParentObj = hearts;
    composer->addHeartText = label;

    auto* placement = row->AddComponent<HeartDisplayPlacement>();
    placement->playCamera = lens->GetComponent<engine::Camera>();
    const float halfRow = spacing + heartWidth * 0.6f;
    placement->boxMin = {-halfRow, -heartWidth * 0.6f};
    placement->boxMax = {halfRow, heartWidth * 0.6f};
    placement->text = label;
    placement->textReach = heartTextReach;
    // Up to the right of the character, up to the left, beside its feet on the right, then level with its
    // knees on either side; given from the character's feet in the camera rig's frame.
    const engine::Quaternion unturn = engine::Quaternion::Inverse(facing);
    for (const Vector3& place : {Vector3(1.2f, 2.4f, 0.0f), Vector3(-1.45f, 2.4f, 0.0f), Vector3(1.6f, 0.0f, -1.0f),
                                 Vector3(-2.6f, 1.0f, 0.0f), Vector3(2.2f, 1.0f, 0.0f)})
        placement->places.push_back(unturn * place);

    composer->perfectMesh = JudgementMarks::Perfect();
    composer->earlyMesh = JudgementMarks::Early();
    composer->lateMesh = JudgementMarks::Late();
    composer->tooEarlyMesh = JudgementMarks::TooEarly();
    composer->tooLateMesh = JudgementMarks::TooLate();
    return composer;
}

} // namespace orbeat
