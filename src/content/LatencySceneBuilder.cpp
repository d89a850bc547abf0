/*
 * Puts the latency test scene together in code and registers it under its scene name. A
 * short-lived Builder makes the music, light and manager, then the player and camera rigs, the
 * sweep box, the texts and the templates, writing each reference into LatencySceneManager as it
 * goes. The order matters: the later steps need the manager, and the box hangs from the camera
 * made with the rigs. The box's proportions come from the manager's own constants, so the drawing
 * follows the numbers the test runs on.
 */
#include "content/LatencySceneBuilder.h"

#include "content/CanvasNodes.h"
#include "content/CharacterTemplates.h"
#include "content/ModelParts.h"
#include "content/PathTemplates.h"
#include "content/PlayCameraLens.h"
#include "content/StoneModels.h"
#include "content/UISprites.h"
#include "environment/BGManager.h"
#include "latency/LatencySceneManager.h"
#include "latency/LatencyStoneParams.h"
#include "music/MusicManager.h"
#include "persistence/TextChanger.h"

#include "engine/AnimationClip.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/ClipPlayer.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Light.h"
#include "engine/Material.h"
#include "engine/MeshBuilder.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Quaternion.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/TextLabel.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace orbeat {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

constexpr float pi = 3.14159265f;
// Where the sweep box hangs in front of the camera (camera space: up and ahead), and its size on screen.
constexpr Vector3 boxPlace{0.0f, 1.05f, 4.0f};
constexpr float boxScale = 1.3f;
// The box's frame around the sweep, in the box's local units, and the strip of the two values under it.
constexpr float boxHeight = 0.42f;
constexpr float boxMargin = 0.07f;
constexpr float valuesHeight = 0.36f;
constexpr Color boxColor{0.07f, 0.09f, 0.17f, 1.0f};
constexpr Color rimColor{0.55f, 0.62f, 0.85f, 1.0f};
constexpr Color stripColor{0.16f, 0.2f, 0.34f, 1.0f};
constexpr Color beatColor{1.0f, 0.84f, 0.3f, 1.0f};
constexpr Color movingColor{1.0f, 0.35f, 0.32f, 1.0f};
constexpr Color stopColor{0.45f, 0.95f, 1.0f, 1.0f};
constexpr Color captionColor{0.8f, 0.86f, 1.0f, 1.0f};
constexpr Color valueColor{0.45f, 0.95f, 1.0f, 1.0f};
constexpr Color avgColor{1.0f, 0.84f, 0.3f, 1.0f};
constexpr Color guideColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color hintColor{0.1f, 0.13f, 0.32f, 1.0f}; // dark: the tutorial skies are light

// A flat bar in the box's plane (facing -z), size wide and tall.
std::shared_ptr<engine::Mesh> Bar(const std::string& name, Vector2 size, Color color) {
    engine::MeshBuilder mesh(engine::Shading::Flat);
    mesh.SetColor(color).AddBox({size.x, size.y, 0.01f});
    return mesh.Build(name);
}

// The box: a dark card on a lighter rim, the sweep on top with the beat's mark where a press on the beat
// stops the line, the strip of the values below.
std::shared_ptr<engine::Mesh> BoxMesh() {
    constexpr float width = 2.0f * LatencySceneManager::boxHalfWidth + 2.0f * boxMargin;
    constexpr float cardHeight = boxHeight + valuesHeight + boxMargin;
    // The card is 0.42 + 0.36 + 0.07 = 0.85 high and centred at −0.18. It thus reaches from 0.245,
    // half a margin above the sweep, down to −0.605, while the sweep itself stays centred on the
    // box's origin.
    constexpr float cardCentre = (boxHeight * 0.5f + boxMargin * 0.5f) - cardHeight * 0.5f;
    // How far the line travels in minusThreshold seconds, counted from the left edge of the sweep.
    // The mark moves along when either constant changes.
    const float beatX = LatencySceneManager::minusThreshold * LatencySceneManager::unitLineMovePerSec -
                        LatencySceneManager::boxHalfWidth;
    engine::MeshBuilder mesh(engine::Shading::Flat);
    mesh.SetColor(rimColor).SetPlacement(ModelParts::At({0.0f, cardCentre, 0.03f}));
    mesh.AddRoundedBox({width + 0.05f, cardHeight + 0.05f, 0.02f}, 0.03f, 2);
    mesh.SetColor(stripColor).SetPlacement(ModelParts::At({0.0f, cardCentre, 0.02f}));
    mesh.AddRoundedBox({width, cardHeight, 0.02f}, 0.03f, 2);
    mesh.SetColor(boxColor).SetPlacement(ModelParts::At({0.0f, 0.0f, 0.01f}));
    mesh.AddRoundedBox({2.0f * LatencySceneManager::boxHalfWidth + 0.04f, boxHeight, 0.02f}, 0.02f, 2);
    mesh.SetColor(beatColor).SetPlacement(ModelParts::At({beatX, 0.0f, 0.0f}));
    mesh.AddBox({0.03f, boxHeight, 0.01f});
    // A small square turned by 45 degrees makes a diamond just above the sweep. The colour set for
    // the beat's bar still holds here.
    mesh.SetPlacement(ModelParts::At({beatX, boxHeight * 0.5f + 0.045f, 0.0f}, {0.0f, 0.0f, 45.0f}));
    mesh.AddBox({0.05f, 0.05f, 0.01f});
    return mesh.Build("LatencyBox");
}

GameObject* MeshNode(const std::string& name, GameObject* parent, Vector3 localPosition, std::shared_ptr<engine::Mesh> mesh,
                     std::shared_ptr<engine::Material> material) {
    return ModelParts::Node(name, parent, localPosition, std::move(mesh), std::move(material));
}

// A world label under parent facing the camera.
engine::TextLabel* WorldLabel(const std::string& name, GameObject* parent, Vector3 localPosition, float fontSize, Color color,
                              engine::TextAlignment alignment) {
    GameObject* node = GameObject::Create(name, parent);
    node->GetTransform()->SetLocalPosition(localPosition);
    auto* label = node->AddComponent<engine::TextLabel>();
    label->SetFontSize(fontSize);
    label->SetColor(color.r, color.g, color.b, color.a);
    label->SetAlignment(alignment);
    return label;
}

// The dip of a stone the character lands on.
engine::AnimationClip StoneDipClip() {
    return {"Dip", 0.25f, engine::WrapMode::Once, [](engine::Transform& node, float time) {
                const float x = std::clamp(time / 0.25f, 0.0f, 1.0f);
                node.SetLocalPosition({0.0f, -0.08f * std::sin(x * pi), 0.0f});
            }};
}

// The hint's appear clip: it swells in and settles.
engine::AnimationClip HintAppearClip() {
    return {"Appear", 0.3f, engine::WrapMode::Once, [](engine::Transform& node, float time) {
                const float t = std::clamp(time / 0.3f, 0.0f, 1.0f);
                // Starts at 0.85, swells to about 1.02 at seven tenths of the time and ends at
                // exactly 1, so the hint is left at its normal size.
                const float s = 0.85f + 0.15f * t + 0.08f * std::sin(t * pi);
                node.SetLocalScale({s, s, 1.0f});
            }};
}

class Builder {
public:
    void Build();

private:
    void BuildMusic();
    void BuildRigs();
    void BuildBox();
    void BuildTexts();
    void BuildTemplates();

    // Null until Build has made the manager; the steps that fill it in must come after that.
    LatencySceneManager* manager = nullptr;
    // Set by BuildRigs and read by BuildBox, so these two cannot change places.
    engine::Transform* camera = nullptr;
};

void Builder::Build() {
    // The clock before the test: its frame step runs first, so the test reads this frame's song time.
    BuildMusic();
    GameObject* light = GameObject::Create("MainLight");
    light->GetTransform()->SetRotation(engine::Quaternion::Euler(50.0f, -30.0f, 0.0f));
    GameObject::Create("BGManager")->AddComponent<BGManager>()->mainLight = light->AddComponent<engine::Light>();
    manager = GameObject::Create("LatencySceneManager")->AddComponent<LatencySceneManager>();
    BuildRigs();
    BuildBox();
    BuildTexts();
    BuildTemplates();
}

void Builder::BuildMusic() {
    GameObject* music = GameObject::Create(LatencySceneBuilder::musicObjectName);
    music->AddComponent<engine::AudioSource>()->SetClip(engine::Resources::LoadAudioClip(LatencySceneBuilder::songPath));
    music->AddComponent<MusicManager>();
}

// Both rigs split the motion between a parent and a child. The hop clip plays on the child, so it
// adds to wherever the player's parent stands, and the camera's tilt is on the camera node, which
// leaves its parent unturned. The manager gets both levels of each.
void Builder::BuildRigs() {
    GameObject* player = GameObject::Create("PlayerParent");
    GameObject* addAnim = GameObject::Create("PlayerAddAnim", player);
    auto* hop = addAnim->AddComponent<engine::ClipPlayer>();
    hop->AddClip(CharacterTemplates::JumpClip());
    GameObject* cameraParent = GameObject::Create("CameraParent");
    GameObject* cameraNode = GameObject::Create("MainCamera", cameraParent);
    cameraNode->GetTransform()->SetLocalRotation(engine::Quaternion::Euler(LatencySceneBuilder::cameraTilt, 0.0f, 0.0f));
    cameraNode->AddComponent<engine::Camera>();
    cameraNode->AddComponent<PlayCameraLens>();
    camera = cameraNode->GetTransform();
    manager->playerParentTrans = player->GetTransform();
    manager->playerAddAnim = hop;
    manager->cameraParentTrans = cameraParent->GetTransform();
    manager->cameraTrans = camera;
}

void Builder::BuildBox() {
    // As a child of the camera the box keeps its place on the screen however the camera moves. Its
    // material is unlit, so the scene's light does not change the colours.
    GameObject* box = GameObject::Create("LineBox", camera->GetGameObject());
    box->GetTransform()->SetLocalPosition(boxPlace);
    box->GetTransform()->SetLocalScale({boxScale, boxScale, boxScale});
    const auto material = ModelParts::UnlitVertexColorMaterial("LatencyBox");
    MeshNode("Frame", box, Vector3::Zero(), BoxMesh(), material);
    GameObject* line = MeshNode("MovingLine", box, LatencySceneManager::initLinePosVector3,
                                Bar("MovingLine", {0.035f, boxHeight + 0.04f}, movingColor), material);
    // Replaces the position given just above with one 0.01 nearer the camera. The line then passes
    // in front of the beat's mark, which stands at z 0, instead of in the same plane.
    line->GetTransform()->SetLocalPosition(LatencySceneManager::initLinePosVector3 + Vector3(0.0f, 0.0f, -0.01f));
    manager->lineBox = box->GetTransform();
    manager->movingLine = line->GetTransform();

    // The two values under the box: the last press on the left, the average on the right.
    constexpr float captionY = -boxHeight * 0.5f - 0.1f;
    constexpr float valueY = captionY - 0.16f;
    // Half of the half width puts each column in the middle of its own side of the box.
    constexpr float column = LatencySceneManager::boxHalfWidth * 0.5f;
    const auto caption = [box](const char* name, const char* key, float x) {
        engine::TextLabel* label = WorldLabel(name, box, {x, captionY, -0.01f}, 13.0f, captionColor, engine::TextAlignment::Center);
        // The caption gets a key and no text of its own; the values below have no key, and their
        // labels go to the manager instead.
        label->GetGameObject()->AddComponent<TextChanger>()->SetKey(key);
    };
    caption("NowCaption", "LT_Now", -column);
    caption("AvgCaption", "LT_Avg", column);
    manager->currentText = WorldLabel("CurrentText", box, {-column, valueY, -0.01f}, 20.0f, valueColor, engine::TextAlignment::Center);
    manager->avgText = WorldLabel("AvgText", box, {column, valueY, -0.01f}, 20.0f, avgColor, engine::TextAlignment::Center);
}

void Builder::BuildTexts() {
    GameObject* canvas = GameObject::Create("LatencyCanvas");
    auto* canvasComponent = canvas->AddComponent<engine::Canvas>();
    canvasComponent->SetReferenceResolution({1920.0f, 1080.0f});
    canvasComponent->SetMatchMode(engine::Canvas::ScreenMatchMode::Expand);

    GameObject* guide = CanvasNodes::Node("GuideText", canvas, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -24.0f}, {1440.0f, 136.0f});
    auto* plate = guide->AddComponent<engine::Image>();
    plate->SetColor({0.0f, 0.0f, 0.0f, 0.45f});
    // The label is 60 narrower and 16 lower than its plate, which leaves a margin of 30 at the
    // sides and 8 above and below the text.
    GameObject* guideLabel = CanvasNodes::Node("Label", guide, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {1380.0f, 120.0f});
    manager->guideText = CanvasNodes::AddLocalized(guideLabel, "", 44.0f, engine::TextAlignment::Center, guideColor);

    GameObject* hint = CanvasNodes::Node("AdditionalText", canvas, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 40.0f}, {1300.0f, 80.0f});
    manager->additionalText = CanvasNodes::AddLocalized(hint, "", 40.0f, engine::TextAlignment::Center, hintColor);
    hint->AddComponent<engine::ClipPlayer>()->AddClip(HintAppearClip());
}

void Builder::BuildTemplates() {
    // The dip plays on the pivot and overwrites its local position, so the stone's place on the
    // path has to be set on the parent. None of the functions given to the templates here holds
    // the Builder, which is gone by the time the scene runs.
    manager->stoneParentPrefab = engine::Template("Latency/StoneParent", [] {
        GameObject* parent = GameObject::Create("StoneParent");
        GameObject* pivot = GameObject::Create("StonePivot", parent);
        auto* params = parent->AddComponent<LatencyStoneParams>();
        params->stonePivot = pivot->GetTransform();
        auto* dip = pivot->AddComponent<engine::ClipPlayer>();
        dip->AddClip(StoneDipClip());
        params->stoneAnim = dip;
        return parent;
    });
    // The variant is captured by value, as the loop variable no longer exists when a template is
    // built later. The number in the name keeps the templates apart.
    for (int variant = 0; variant < StoneModels::singleVariants; ++variant)
        manager->normalSinglePrefabs.emplace_back("Latency/NormalSingle" + std::to_string(variant), [variant] {
            return StoneModels::Build("NormalSingle", LatencySceneBuilder::stoneSet, StoneModels::Kind::NormalSingle, variant);
        });
    manager->finishLinePrefab = engine::Resources::LoadTemplate(PathTemplates::finishLinePath);
    const auto stopMaterial = ModelParts::UnlitVertexColorMaterial("StopLine");
    // The material is made once and captured, so the stop lines share it, while the mesh is made
    // anew with each line.
    manager->stopLinePrefab = engine::Template("Latency/StopLine", [stopMaterial] {
        GameObject* line = GameObject::Create("StopLine");
        // The bar is 0.42 − 0.06 = 0.36 high, which leaves 0.03 of the sweep free above and below
        // it; the moving line, at 0.46, is taller than the sweep. The two can be told apart by
        // height as well as by colour.
        line->AddComponent<engine::MeshFilter>()->SetSharedMesh(Bar("StopLine", {0.022f, boxHeight - 0.06f}, stopColor));
        line->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(stopMaterial);
        return line;
    });
}

// The Builder lasts for this one statement. What it made stays on in the scene, reachable through
// the manager's references.
void BuildLatencyScene() { Builder().Build(); }

} // namespace

void LatencySceneBuilder::Register() { engine::SceneManager::Register(sceneName, BuildLatencyScene); }

} // namespace orbeat
