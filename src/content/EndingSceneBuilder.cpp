/*
 * Assembles the ending scene in code when the scene manager calls the function handed over in
 * Register. The show's manager is created first, because the functions for the dancers, monsters,
 * camera and canvas fill its lists and references as they create their nodes. The hall needs no
 * manager: its bulbs and beams are wired to a light show component of their own. The order of the
 * entries matters throughout, since animators, camera framings and texts reach the manager as
 * plain lists known by index.
 */
#include "content/EndingSceneBuilder.h"

#include "content/CanvasNodes.h"
#include "content/CharacterTemplates.h"
#include "content/EndingLightShow.h"
#include "content/EndingModels.h"
#include "content/MonsterTemplates.h"
#include "content/PathTemplates.h"
#include "content/PlayCameraLens.h"
#include "content/UISprites.h"
#include "ending/EndingSceneManager.h"
#include "music/MusicManager.h"
#include "persistence/TextChanger.h"
#include "play/Monster.h"

#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Light.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Quaternion.h"
#include "engine/RectTransform.h"
#include "engine/RenderSettings.h"
#include "engine/ResourceError.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/TextLabel.h"
#include "engine/Transform.h"

#include <cstdio>
#include <string>
#include <vector>

namespace orbeat {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// The dancers' row: one unit apart across the stage's middle.
constexpr float dancerSpacing = 1.1f;
// The monsters stand this far apart on the riser, a little larger than on a path so that they read from
// the back of the stage.
constexpr float monsterSpacing = 1.0f;
constexpr float monsterScale = 1.3f;

// The node stays at the origin unless the caller moves it, which suits the meshes modelled in
// scene coordinates; only the beams are moved afterwards.
GameObject* Model(const std::string& name, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material) {
    GameObject* node = GameObject::Create(name);
    node->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    node->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    return node;
}

void BuildHall() {
    Model("Stage", EndingModels::Stage(), EndingModels::LitMaterial());
    Model("Stars", EndingModels::Stars(), EndingModels::GlowMaterial());
    GameObject* bulbs = Model("Bulbs", EndingModels::Bulbs(), EndingModels::BulbMaterial());
    auto* lightShow = bulbs->AddComponent<EndingLightShow>();
    // This must be the very material the Bulbs node is drawn with, since the light show pulses the
    // bulbs by setting its colour.
    lightShow->bulbs = EndingModels::BulbMaterial();
    const std::vector<EndingModels::Beam>& beams = EndingModels::Beams();
    for (size_t i = 0; i < beams.size(); ++i) {
        GameObject* lamp = Model("Beam" + std::to_string(i), EndingModels::BeamCone(static_cast<int>(i)), EndingModels::BeamMaterial());
        // The cone's tip is at its node's origin, so placing the node at the lamp hangs the beam
        // from it.
        lamp->GetTransform()->SetPosition(beams[i].lamp);
        // The cone points down its own -y axis, so the rotation takes Down to the direction from
        // lamp to pool: for beam 0 about (0.08, -0.97, 0.25).
        lamp->GetTransform()->SetRotation(Quaternion::FromToRotation(Vector3::Down(), (beams[i].pool - beams[i].lamp).Normalized()));
        // The light show's Start stores each listed beam's rotation as the middle of its sway, so
        // the beams must be listed and turned by then.
        lightShow->beams.emplace_back(lamp->GetTransform());
    }

    using engine::RenderSettings;
    // A night sky deepening from a warm glow at the horizon, the hall lit warm from the front and the
    // spotlights' side, violet in the shadows.
    RenderSettings::SetSkyMode(engine::SkyMode::Gradient);
    // These settings are static and belong to no node, so they are given in full here instead of
    // relying on what was set before.
    RenderSettings::SetSkyTopColor({0.05f, 0.04f, 0.16f});
    RenderSettings::SetSkyHorizonColor({0.42f, 0.16f, 0.38f});
    RenderSettings::SetSkyBottomColor({0.07f, 0.05f, 0.12f});
    RenderSettings::SetAmbientMode(engine::AmbientMode::Trilight);
    RenderSettings::SetAmbientSkyColor({0.5f, 0.42f, 0.7f});
    RenderSettings::SetAmbientEquatorColor({0.42f, 0.3f, 0.45f});
    RenderSettings::SetAmbientGroundColor({0.2f, 0.12f, 0.2f});
    RenderSettings::SetAmbientIntensity(1.0f);
    RenderSettings::SetFog(false);
    GameObject* key = GameObject::Create("KeyLight");
    auto* light = key->AddComponent<engine::Light>();
    light->SetColor({1.0f, 0.9f, 0.78f});
    light->SetIntensity(1.05f);
    // The light slants down by 40 degrees and is turned 25 degrees sideways, so it falls on the
    // dancers at an angle and not flat from the front.
    key->GetTransform()->SetRotation(Quaternion::Euler(40.0f, 25.0f, 0.0f));
}

void BuildDancers(EndingSceneManager& manager) {
    GameObject* row = GameObject::Create("Dancers");
    for (int i = 0; i < 4; ++i) {
        GameObject* dancer = engine::Resources::Instantiate(CharacterTemplates::TemplatePath(static_cast<Character>(i)), row);
        // Subtracting 1.5, the middle of 0 to 3, centres the row: x is -1.65, -0.55, 0.55 and
        // 1.65, where the first four beams have their pools.
        const float x = (static_cast<float>(i) - 1.5f) * dancerSpacing;
        dancer->GetTransform()->SetPosition({x, 0.0f, EndingModels::danceRowZ});
        // They face the audience.
        dancer->GetTransform()->SetLocalRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f));
        // The list follows the numeric order of Character, so an animator's index is also its
        // character's value.
        manager.characterAnimators.emplace_back(dancer->GetComponent<engine::Animator>());
    }
}

void BuildMonsters(EndingSceneManager& manager) {
    GameObject* group = GameObject::Create("MonsterGroup");
    // The count comes from the table of kinds, so a new kind joins the row without a change here.
    constexpr int count = static_cast<int>(std::size(MonsterTemplates::kinds));
    for (int i = 0; i < count; ++i) {
        GameObject* monster = engine::Resources::Instantiate(PathTemplates::MonsterPath(MonsterTemplates::kinds[i]), group);
        // Half of count - 1 is the middle index, which keeps the row centred for odd and even
        // counts: three monsters would stand at -1, 0 and 1.
        const float x = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * monsterSpacing;
        // The places are relative to the group, so moving the group alone carries the whole row
        // and keeps its spacing.
        monster->GetTransform()->SetLocalPosition({x, 0.0f, 0.0f});
        monster->GetTransform()->SetLocalScale({monsterScale, monsterScale, monsterScale});
        // On the path a monster starts dancing on the first beat; here the show tells them when.
        engine::Destroy(monster->GetComponent<Monster>());
        // Only the Monster component is destroyed; the animator stays on the node for the show to
        // drive.
        manager.monsterAnimators.emplace_back(monster->GetComponent<engine::Animator>());
    }
    manager.monsterParentTrans = group->GetTransform();
    // The group waits at the manager's own start position, so where the fall begins is set in one
    // place.
    group->GetTransform()->SetPosition(EndingSceneManager::monsterStartPosition);
}

void BuildCamera(EndingSceneManager& manager) {
    GameObject* node = GameObject::Create("MainCamera");
    auto* camera = node->AddComponent<engine::Camera>();
    // The sky's stars lie up to about 70 units from the first framing, so they stay inside the far
    // plane; a much shorter one would cut them off.
    camera->SetFarClipPlane(120.0f);
    node->AddComponent<PlayCameraLens>();
    manager.cameraTrans = node->GetTransform();
    // Framing 0: the whole stage from the audience, with room above for the monsters' fall; framing 1: in
    // among the front rows, a little from the left, the dancers large and the riser behind them.
    manager.cameraPositions = {{0.0f, 2.0f, -2.6f}, {-1.1f, 1.45f, -0.6f}};
    // Angles pair with the positions above by index, so both lists must keep the same length and
    // order. The 12 degree turn points the second framing, which stands left of the middle, back
    // toward the stage.
    manager.cameraEulerAngles = {{4.0f, 0.0f, 0.0f}, {5.0f, 12.0f, 0.0f}};
}

void BuildCanvas(EndingSceneManager& manager) {
    GameObject* canvasObject = GameObject::Create("EndingCanvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->SetReferenceResolution({1920.0f, 1080.0f});
    canvas->SetMatchMode(engine::Canvas::ScreenMatchMode::Expand);

    // A soft darkening toward the screen's edges, under the texts, so that they read over the lights.
    GameObject* shade = GameObject::Create("EdgeShade", canvasObject);
    auto* shadeRect = shade->AddComponent<engine::RectTransform>();
    // Anchored to opposite corners, the shade stretches with the canvas whatever the screen's
    // shape.
    shadeRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    CanvasNodes::AddImage(shade, {0.0f, 0.0f, 0.05f, 0.55f}, UISprites::Vignette(), false);

    // Positions count from the anchor: from the top edge (y 1) a negative y leads down into the
    // screen, from the bottom edge (y 0) a positive one leads up.
    struct Line {
        Vector2 anchor;
        Vector2 position;
        Vector2 size;
        float fontSize;
    };
    // Two lines at the top, the thanks across the bottom (the last line stays hidden).
    const Line lines[4] = {{{0.5f, 1.0f}, {0.0f, -70.0f}, {1700.0f, 100.0f}, 70.0f},
                           {{0.5f, 1.0f}, {0.0f, -170.0f}, {1700.0f, 80.0f}, 48.0f},
                           {{0.5f, 0.0f}, {0.0f, 70.0f}, {1700.0f, 130.0f}, 96.0f},
                           {{0.5f, 0.0f}, {0.0f, 200.0f}, {1700.0f, 80.0f}, 48.0f}};
    // One index ties together a line's layout, its entry in textKeys and its place in the
    // manager's list, so reordering one means reordering all three.
    for (int i = 0; i < 4; ++i) {
        const Line& line = lines[i];
        GameObject* object = CanvasNodes::Node("Text" + std::to_string(i), canvasObject, line.anchor, line.anchor, line.position, line.size);
        auto* label = object->AddComponent<engine::TextLabel>();
        label->SetFontSize(line.fontSize);
        // The text is looked up by key, so its length is not known here; fitting keeps a long one
        // within its box.
        label->SetAutoFit(true);
        auto* changer = object->AddComponent<TextChanger>();
        changer->SetKey(EndingSceneBuilder::textKeys[i]);
        manager.texts.emplace_back(changer);
    }

    // Anchored to the top left corner and set 28 units in from both edges, so it keeps its corner
    // at any screen shape.
    GameObject* back = CanvasNodes::Node("BackButton", canvasObject, {0.0f, 1.0f}, {0.0f, 1.0f}, {28.0f, -28.0f}, {116.0f, 116.0f});
    CanvasNodes::AddImage(back, {0.0f, 0.0f, 0.0f, 0.45f}, UISprites::Disc(), true);
    GameObject* icon = CanvasNodes::Node("Icon", back, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {64.0f, 64.0f});
    CanvasNodes::AddImage(icon, Color::White(), UISprites::HomeIcon(), false);
    // The handler captures nothing and looks the manager up at each click, so it holds no pointer
    // that could outlive the manager; without a manager the click does nothing.
    back->AddComponent<engine::Button>()->OnClick().Add([] {
        if (EndingSceneManager* show = EndingSceneManager::Ins()) show->OnBackButtonClick();
    });
    manager.backButton = back;
}

void BuildEndingScene() {
    EndingSceneManager* manager = GameObject::Create("EndingSceneManager")->AddComponent<EndingSceneManager>();

    GameObject* music = GameObject::Create(EndingSceneBuilder::musicObjectName);
    auto* player = music->AddComponent<engine::AudioSource>();
    try {
        // If loading throws, SetClip is never reached and the player stays without a clip; the
        // error is printed and the rest of the scene is still built. Other kinds of exception pass
        // through.
        player->SetClip(engine::Resources::LoadAudioClip(EndingSceneBuilder::songPath));
    } catch (const engine::ResourceError& error) {
        // The clock refuses a player without a clip; the show then stands still.
        std::fprintf(stderr, "orbeat: %s\n", error.what());
    }
    // Added after the audio player on the same node has its clip, because the clock depends on
    // both.
    music->AddComponent<MusicManager>();

    BuildHall();
    BuildDancers(*manager);
    BuildMonsters(*manager);
    BuildCamera(*manager);
    BuildCanvas(*manager);
}

} // namespace

// Only the function is handed over here; no node is created until the scene is built.
void EndingSceneBuilder::Register() { engine::SceneManager::Register(sceneName, BuildEndingScene); }

} // namespace orbeat
