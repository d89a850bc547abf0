#include "content/PlaySceneBuilder.h"

#include "chart/MidiManager.h"
#include "chart/StageInfo.h"
#include "content/PathTemplates.h"
#include "content/PlanetBall.h"
#include "content/PlayCameraFraming.h"
#include "content/PlaySceneParts.h"
#include "content/StoneModels.h"
#include "content/TitleLetters.h"
#include "environment/BGManager.h"
#include "music/MusicManager.h"
#include "persistence/TextChanger.h"
#include "play/Composer.h"
#include "play/HeartDisplayPlacement.h"
#include "play/MonsterManager.h"
#include "ui/HitErrorBar.h"
#include "ui/PlayInfoBox.h"
#include "ui/PlayUIManager.h"
#include "ui/UIManager.h"

#include "engine/AudioSource.h"
#include "engine/Camera.h"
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

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace orbeat {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

constexpr float planetModelRadius = 1.7f;
// Size of the countdown signs.
constexpr float countScale = 0.6f;

// A countdown number drawn in bars like the segments of a display (a, b, c, d, e, f, g, one bit each per
// digit), gold on a dark outline that reads over bright and dark skies; centred on its origin, facing −z.
std::shared_ptr<engine::Mesh> CountMesh(const std::string& name, const std::vector<unsigned char>& characters) {
    struct Segment {
        Vector3 at;
        Vector3 size;
    };
    constexpr float w = 0.54f, h = 0.45f, t = 0.17f, advance = 0.92f;
    const Segment parts[7] = {
        {{0, 2 * h, 0}, {w, t, t}},  {{w / 2, h, 0}, {t, 2 * h - t, t}},  {{w / 2, -h, 0}, {t, 2 * h - t, t}},
        {{0, -2 * h, 0}, {w, t, t}}, {{-w / 2, -h, 0}, {t, 2 * h - t, t}}, {{-w / 2, h, 0}, {t, 2 * h - t, t}},
        {{0, 0, 0}, {w, t, t}},
    };
    engine::MeshBuilder builder(engine::Shading::Flat);
    const float start = -advance * 0.5f * static_cast<float>(characters.size() - 1);
    for (const bool outline : {true, false}) {
        builder.SetColor(outline ? Color{0.14f, 0.1f, 0.2f, 1.0f} : Color{1.0f, 0.84f, 0.3f, 1.0f});
        const float grow = outline ? 0.1f : 0.0f;
        for (size_t c = 0; c < characters.size(); ++c)
            for (int i = 0; i < 7; ++i) {
                if (!(characters[c] & (1u << i))) continue;
                const Vector3 at = parts[i].at + Vector3(start + advance * static_cast<float>(c), 0.0f, outline ? 0.05f : 0.0f);
                builder.SetPlacement(engine::Matrix4x4::Translate(at));
                builder.AddRoundedBox(parts[i].size + Vector3(grow, grow, 0.0f), 0.05f, 2);
            }
    }
    return builder.Build(name);
}

// The countdown signs by counts left: "GO" on the last count, then 1, 2 and 3. GO is spelt in the title's
// round letters, not in segments: segments would draw it as the number 60.
std::vector<std::shared_ptr<engine::Mesh>> CountMeshes() {
    return {TitleLetters::Word("GO", 1.8f, 0.16f, {1.0f, 0.84f, 0.3f, 1.0f}, {0.14f, 0.1f, 0.2f, 1.0f}),
            CountMesh("Count1", {0x06}), CountMesh("Count2", {0x5B}), CountMesh("Count3", {0x4F})};
}

// The pop of a countdown number: it grows from small past its size and settles in a fifth of a second.
engine::AnimationClip PopClip() {
    return {"Pop", 0.2f, engine::WrapMode::Once, [](engine::Transform& node, float time) {
                const float x = std::fmin(time / 0.2f, 1.0f);
                const float s = countScale * (0.4f + 0.6f * std::sin(x * 1.5707963f) + 0.15f * std::sin(x * 3.14159265f));
                node.SetLocalScale({s, s, s});
            }};
}

// The ready sign and the countdown number hang in front of the play camera's lens, above the character, so
// they stand in the same place of the screen whatever the zoom, the planet and the lens's framing: their
// top below the tutorial hint at the screen's top, their bottom above the pause menu. The error text sits
// on a canvas of its own.
void BuildPlayFlowContent(PlayUIManager* flow, engine::Transform* camera) {
    const Vector3 signPlace{0.0f, 0.88f, 5.0f};
    GameObject* ready = GameObject::Create("ReadySign", camera->GetGameObject());
    ready->GetTransform()->SetLocalPosition(signPlace);
    auto* readyText = ready->AddComponent<engine::TextLabel>();
    readyText->SetFontSize(62.0f);
    readyText->SetColor(1.0f, 0.9f, 0.45f);
    ready->AddComponent<TextChanger>()->SetKey("PL_Ready");
    engine::MeshBuilder plate(engine::Shading::Flat);
    plate.SetColor({0.14f, 0.1f, 0.2f, 1.0f}).SetPlacement(engine::Matrix4x4::Translate({0.0f, 0.0f, 0.06f}));
    plate.AddRoundedBox({2.3f, 0.8f, 0.06f}, 0.03f, 2);
    plate.SetColor({1.0f, 0.84f, 0.3f, 1.0f}).SetPlacement(engine::Matrix4x4::Translate({0.0f, 0.0f, 0.1f}));
    plate.AddRoundedBox({2.42f, 0.92f, 0.04f}, 0.02f, 2);
    const auto signMaterial = engine::Material::Create("PlaySign", Color::White());
    signMaterial->SetLit(false);
    GameObject* backing = GameObject::Create("Plate", ready);
    backing->AddComponent<engine::MeshFilter>()->SetSharedMesh(plate.Build("ReadyPlate"));
    backing->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(signMaterial);
    flow->readyObj = ready;

    GameObject* number = GameObject::Create("CountNumber", camera->GetGameObject());
    number->GetTransform()->SetLocalPosition(signPlace);
    number->GetTransform()->SetLocalScale({countScale, countScale, countScale});
    auto* filter = number->AddComponent<engine::MeshFilter>();
    number->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(signMaterial);
    number->AddComponent<engine::ClipPlayer>()->AddClip(PopClip());
    auto* body = number->AddComponent<engine::Rigidbody>();
    body->SetKinematic(true);
    body->SetUseGravity(false);
    number->SetActive(false);
    flow->startCountMeshFilter = filter;
    flow->startCountMeshs = CountMeshes();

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

// The world's little planet: a low-poly ball under the first stones, riding on the planet's node, so that
// the path starts from its top and sinks with it under a hold; it shrinks away before a curling path
// reaches it.
void BuildPlanetModel(GameObject* planet) {
    StageInfo::InstantiateIfNecessary();
    const StageInfo& info = *StageInfo::Ins();
    const std::string path = MidiManager::StoneSetResourcePath(info.trackNumber, info.GetTrackType());
    const int set = std::atoi(path.substr(path.find_last_not_of("0123456789") + 1).c_str());
    GameObject* ball = GameObject::Create("PlanetModel", planet);
    ball->GetTransform()->SetLocalPosition({0.0f, -(planetModelRadius + StoneModels::thickness + 0.05f), 0.0f});
    ball->AddComponent<engine::MeshFilter>()->SetSharedMesh(StoneModels::Planet(set, planetModelRadius));
    ball->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::Material::Create("Planet", Color::White()));
    ball->AddComponent<PlanetBall>()->radius = planetModelRadius;
}

void BuildPlayScene() {
    GameObject* planet = GameObject::Create("MotherPlanet");
    BuildPlanetModel(planet);

    MidiManager* midi = GameObject::Create("MidiManager")->AddComponent<MidiManager>();
    PathTemplates::AssignTo(*midi);
    midi->motherPlanetTrans = planet->GetTransform();

    GameObject* music = GameObject::Create(PlaySceneBuilder::musicObjectName);
    music->AddComponent<engine::AudioSource>();
    music->AddComponent<MusicManager>();

    GameObject* light = GameObject::Create("MainLight");
    auto* mainLight = light->AddComponent<engine::Light>();
    GameObject::Create("BGManager")->AddComponent<BGManager>()->mainLight = mainLight;

    GameObject::Create("MonsterManager")->AddComponent<MonsterManager>();

    // The play flow before the judge: their first-frame steps run in the order they were made.
    PlayUIManager* flow = GameObject::Create("PlayUIManager")->AddComponent<PlayUIManager>();
    Composer* judge = PlaySceneParts::BuildJudge(planet->GetTransform());
    engine::Camera* lens = judge->cameraTrans->GetGameObject()->GetComponentInChildren<engine::Camera>();
    BuildPlayFlowContent(flow, lens->GetTransform());
    // The path is framed clear of the overlay's info box, hint and pause button.
    auto* framing = lens->GetGameObject()->GetComponent<PlayCameraFraming>();
    framing->infoBox = PlayInfoBox::Ins()->GetGameObject()->GetComponent<engine::RectTransform>();
    framing->hint = UIManager::Ins()->additionalText->GetGameObject()->GetComponent<engine::RectTransform>();
    if (const engine::GameObject* pause = UIManager::Ins()->pauseButton.Get())
        framing->pauseButton = pause->GetComponent<engine::RectTransform>();
    // The row of hearts keeps clear of them too, and of the hit-error bar.
    if (auto* row = judge->heartsParentObj->GetComponentInChildren<HeartDisplayPlacement>(true)) {
        row->keepOuts = {framing->infoBox, framing->hint, framing->pauseButton};
        if (const HitErrorBar* bar = HitErrorBar::Ins(); bar && bar->barObj)
            row->keepOuts.push_back(bar->barObj->GetComponent<engine::RectTransform>());
    }
    // The light turns with the camera, so that the stones ahead are lit from above wherever a curved path
    // has carried the player.
    light->GetTransform()->SetParent(judge->cameraParentTrans.Get(), false);
    light->GetTransform()->SetLocalRotation(engine::Quaternion::Euler(50.0f, -30.0f, 0.0f));
}

} // namespace

void PlaySceneBuilder::Register() { engine::SceneManager::Register(sceneName, BuildPlayScene); }

} // namespace orbeat
