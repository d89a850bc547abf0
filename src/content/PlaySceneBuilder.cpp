#include "content/PlaySceneBuilder.h"

#include "chart/MidiManager.h"
#include "content/PathTemplates.h"
#include "content/PlaySceneParts.h"
#include "environment/BGManager.h"
#include "music/MusicManager.h"
#include "play/Composer.h"
#include "play/MonsterManager.h"
#include "ui/PlayUIManager.h"

#include "engine/AudioSource.h"
#include "engine/Canvas.h"
#include "engine/ClipPlayer.h"
#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/Material.h"
#include "engine/Matrix4x4.h"
#include "engine/MeshBuilder.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/RectTransform.h"
#include "engine/Rigidbody.h"
#include "engine/SceneManager.h"
#include "engine/TextLabel.h"
#include "engine/Transform.h"

#include <array>
#include <cmath>

namespace orbeat {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// A countdown digit drawn with the seven segments of a display: a, b, c, d, e, f, g.
std::shared_ptr<engine::Mesh> DigitMesh(int digit) {
    static constexpr std::array<unsigned char, 10> segments{0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    struct Segment {
        Vector3 at;
        Vector3 size;
    };
    constexpr float w = 0.5f, h = 0.45f, t = 0.12f;
    const Segment parts[7] = {
        {{0, 2 * h, 0}, {w, t, t}},       {{w / 2, h, 0}, {t, 2 * h - t, t}}, {{w / 2, -h, 0}, {t, 2 * h - t, t}},
        {{0, -2 * h, 0}, {w, t, t}},      {{-w / 2, -h, 0}, {t, 2 * h - t, t}}, {{-w / 2, h, 0}, {t, 2 * h - t, t}},
        {{0, 0, 0}, {w, t, t}},
    };
    engine::MeshBuilder builder(engine::Shading::Flat);
    builder.SetColor({1.0f, 0.84f, 0.3f, 1.0f});
    for (int i = 0; i < 7; ++i) {
        if (!(segments[static_cast<size_t>(digit)] & (1u << i))) continue;
        builder.SetPlacement(engine::Matrix4x4::Translate(parts[i].at));
        builder.AddRoundedBox(parts[i].size, 0.05f, 2);
    }
    return builder.Build("Count" + std::to_string(digit));
}

// The pop of a countdown number: it grows from small to its size in a fifth of a second.
engine::AnimationClip PopClip() {
    return {"Pop", 0.2f, engine::WrapMode::Once, [](engine::Transform& node, float time) {
                const float s = 0.4f + 0.6f * std::sin(std::fmin(time / 0.2f, 1.0f) * 1.5707963f);
                node.SetLocalScale({s, s, s});
            }};
}

// The ready sign and the countdown number ride with the camera; the error text sits on a canvas of its own.
void BuildPlayFlowContent(PlayUIManager* flow, engine::Transform* cameraParent) {
    GameObject* ready = GameObject::Create("ReadySign", cameraParent->GetGameObject());
    ready->GetTransform()->SetLocalPosition({0.0f, 2.4f, 0.0f});
    auto* readyText = ready->AddComponent<engine::TextLabel>();
    readyText->SetText("READY");
    readyText->SetFontSize(60.0f);
    readyText->SetColor(1.0f, 0.9f, 0.45f);
    flow->readyObj = ready;

    GameObject* number = GameObject::Create("CountNumber", cameraParent->GetGameObject());
    number->GetTransform()->SetLocalPosition({0.0f, 2.4f, 0.0f});
    auto* filter = number->AddComponent<engine::MeshFilter>();
    number->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
        engine::Material::Create("CountNumber", Color::White()));
    number->AddComponent<engine::ClipPlayer>()->AddClip(PopClip());
    auto* body = number->AddComponent<engine::Rigidbody>();
    body->SetKinematic(true);
    body->SetUseGravity(false);
    number->SetActive(false);
    flow->startCountMeshFilter = filter;
    for (int digit = 0; digit <= 3; ++digit) flow->startCountMeshs.push_back(DigitMesh(digit));

    GameObject* canvas = GameObject::Create("PlayCanvas");
    auto* canvasComponent = canvas->AddComponent<engine::Canvas>();
    canvasComponent->SetReferenceResolution({1920.0f, 1080.0f});
    canvasComponent->SetMatchWidthOrHeight(1.0f);
    GameObject* error = GameObject::Create("SetupError", canvas);
    auto* rect = error->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta({1700.0f, 300.0f});
    auto* errorText = error->AddComponent<engine::TextLabel>();
    errorText->SetFontSize(44.0f);
    errorText->SetAutoFit(true);
    errorText->SetColor(1.0f, 0.55f, 0.5f);
    error->SetActive(false);
    flow->setupErrorText = errorText;
}

void BuildPlayScene() {
    GameObject* planet = GameObject::Create("MotherPlanet");

    MidiManager* midi = GameObject::Create("MidiManager")->AddComponent<MidiManager>();
    PathTemplates::AssignTo(*midi);
    midi->motherPlanetTrans = planet->GetTransform();

    GameObject* music = GameObject::Create(PlaySceneBuilder::musicObjectName);
    music->AddComponent<engine::AudioSource>();
    music->AddComponent<MusicManager>();

    GameObject* light = GameObject::Create("MainLight");
    light->GetTransform()->SetRotation(engine::Quaternion::Euler(50.0f, -30.0f, 0.0f));
    auto* mainLight = light->AddComponent<engine::Light>();
    GameObject::Create("BGManager")->AddComponent<BGManager>()->mainLight = mainLight;

    GameObject::Create("MonsterManager")->AddComponent<MonsterManager>();

    // The play flow before the judge: their first-frame steps run in the order they were made.
    PlayUIManager* flow = GameObject::Create("PlayUIManager")->AddComponent<PlayUIManager>();
    Composer* judge = PlaySceneParts::BuildJudge(planet->GetTransform());
    BuildPlayFlowContent(flow, judge->cameraParentTrans.Get());
}

} // namespace

void PlaySceneBuilder::Register() { engine::SceneManager::Register(sceneName, BuildPlayScene); }

} // namespace orbeat
