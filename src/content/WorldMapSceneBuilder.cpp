#include "content/WorldMapSceneBuilder.h"

#include "content/CharacterTemplates.h"
#include "content/PlayCameraLens.h"
#include "content/WorldMapLayout.h"
#include "content/WorldMapModels.h"
#include "content/WorldMapScenery.h"
#include "persistence/TextChanger.h"
#include "world/HeadStone.h"
#include "world/MapTileChangeCharParams.h"
#include "world/MapTileChangeParams.h"
#include "world/MapTileGateEndingParams.h"
#include "world/MapTileParams.h"
#include "world/StarCountTag.h"
#include "world/WorldMapManager.h"
#include "world/WorldMapUIManager.h"

#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/ClipPlayer.h"
#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Quaternion.h"
#include "engine/RenderSettings.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/TextLabel.h"
#include "engine/Transform.h"

#include <cmath>
#include <map>
#include <string>

namespace orbeat {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector3Int;
using Tile = WorldMapLayout::Tile;

// The camera's tilt over the map, degrees down from the horizon.
constexpr float cameraTilt = 45.0f;
// How far boards and signs lean back, so that their faces turn up toward the camera; labels floating over
// the map face it squarely.
constexpr float boardLean = 30.0f;
// Where a headstone's face stands from its gate: right, between this gate and the next one, and behind the
// gate's row, far enough that its lower edge shows above the gates' tops under the camera.
constexpr Vector3 headStoneCentre{1.5f, 1.105f, 1.615f};
// Where a gate's name plaque floats over it (the quit gate's hangs lower, clear of the hub row behind it).
constexpr Vector3 gateLabelPosition{0.0f, 1.55f, 0.1f};
// Beside a gate whose neighbour column is a bridge between the streets, the headstone is narrower and
// keeps this far from its gate, clear of that bridge.
constexpr float narrowHeadStoneSide = 1.3f;

// A node under parent showing mesh with material.
GameObject* Model(const std::string& name, GameObject* parent, Vector3 localPosition, std::shared_ptr<engine::Mesh> mesh,
                  std::shared_ptr<engine::Material> material) {
    GameObject* node = GameObject::Create(name, parent);
    node->GetTransform()->SetLocalPosition(localPosition);
    node->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    node->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    return node;
}

// A world label under parent; with a key, a text changer shows it in the chosen language.
engine::TextLabel* Label(const std::string& name, GameObject* parent, Vector3 localPosition, float fontSize, Color color,
                         const std::string& key = {}, std::vector<std::string> texts = {}) {
    GameObject* node = GameObject::Create(name, parent);
    node->GetTransform()->SetLocalPosition(localPosition);
    auto* label = node->AddComponent<engine::TextLabel>();
    label->SetFontSize(fontSize);
    label->SetColor(color.r, color.g, color.b, color.a);
    if (!key.empty()) node->AddComponent<TextChanger>()->TextChange(key, std::move(texts));
    return label;
}

// The dip of a stone the character lands on.
engine::AnimationClip StoneHitClip() {
    return {"Hit", 0.25f, engine::WrapMode::Once, [](engine::Transform& node, float time) {
                const float x = time / 0.25f;
                node.SetLocalPosition({0.0f, -0.08f * std::sin(x * 3.14159265f), 0.0f});
            }};
}

// The hop of the character on every move press.
engine::AnimationClip PlayerHopClip() {
    return {"Hop", 0.2f, engine::WrapMode::Once, [](engine::Transform& node, float time) {
                const float x = time / 0.2f;
                node.SetLocalPosition({0.0f, 0.18f * std::sin(x * 3.14159265f), 0.0f});
            }};
}

// The pop of an arrow sign when its press changes something.
engine::AnimationClip ArrowPopClip(float baseScale) {
    return {"Pop", 0.2f, engine::WrapMode::Once, [baseScale](engine::Transform& node, float time) {
                const float s = baseScale * (1.0f + 0.35f * std::sin(time / 0.2f * 3.14159265f));
                node.SetLocalScale({s, s, s});
            }};
}

// An upright arrow facing the camera; a left arrow is the right one turned half round in its own plane.
GameObject* ArrowSign(const std::string& name, GameObject* parent, Vector3 localPosition, bool pointsLeft, float scale) {
    GameObject* arrow = Model(name, parent, localPosition, WorldMapModels::Arrow(), WorldMapModels::SignMaterial());
    arrow->GetTransform()->SetLocalRotation(Quaternion::Euler(cameraTilt, 0.0f, pointsLeft ? 180.0f : 0.0f));
    arrow->GetTransform()->SetLocalScale({scale, scale, scale});
    arrow->AddComponent<engine::ClipPlayer>()->AddClip(ArrowPopClip(scale));
    return arrow;
}

// The stone a tile shows as its child 0 (a gate's is the step its arch stands on); alongX tells which way a
// bridge tile runs.
std::shared_ptr<engine::Mesh> StoneMesh(const Tile& tile, bool alongX) {
    switch (tile.type) {
    case MapTileType::Move: return WorldMapModels::PathStones(tile.world).meshs[0];
    case MapTileType::Bridge: return WorldMapModels::BridgePlank(alongX);
    case MapTileType::Corner:
    case MapTileType::Change:
    case MapTileType::ChangeChar: return WorldMapModels::CornerStone(tile.world);
    default: return WorldMapModels::GateStep(tile.type, tile.trackType, tile.world);
    }
}

std::shared_ptr<engine::Material> StoneMaterial(const Tile& tile) {
    switch (tile.type) {
    case MapTileType::Move:
    case MapTileType::Corner:
    case MapTileType::Change:
    case MapTileType::ChangeChar: return WorldMapModels::StoneMaterial(tile.world);
    default: return WorldMapModels::PropMaterial();
    }
}

std::string TileName(const Tile& tile) {
    return "Tile" + std::to_string(tile.key.x) + "_" + std::to_string(tile.key.z);
}

class Builder {
public:
    void Build();

private:
    void BuildManagers();
    void BuildRigs();
    void BuildStarBoard();
    void BuildGroups();
    MapTileParams* BuildTile(const Tile& tile);
    MapTileParams* AddTileComponent(GameObject* object, const Tile& tile);
    void DressSpeedTile(MapTileChangeParams& speed);
    void DressBoard(MapTileChangeCharParams& board);
    void DressGate(GameObject* gate, const Tile& tile);
    void BuildHeadStone(GameObject* gate, const Tile& tile);
    void BuildEnvironment();
    void BuildGuideAnchors();
    bool HasTile(Vector3Int key) const { return tileTypes.count(key) != 0; }

    const WorldMapLayout& layout = WorldMapLayout::Get();
    WorldMapScenery scenery{layout};
    std::map<Vector3Int, MapTileType> tileTypes;
    WorldMapManager* map = nullptr;
    WorldMapUIManager* overlay = nullptr;
    GameObject* tilesRoot = nullptr;
    GameObject* endingGroup = nullptr;
    std::vector<GameObject*> bridgeGroups;
    std::map<Vector3Int, MapTileParams*> tiles;
};

void Builder::Build() {
    for (const Tile& tile : layout.tiles) tileTypes[tile.key] = tile.type;
    BuildManagers();
    BuildRigs();
    // The star board closes the bridges in its first-frame step, which must come before the tiles' own.
    BuildStarBoard();
    BuildGroups();
    for (const Tile& tile : layout.tiles) tiles[tile.key] = BuildTile(tile);
    map->mapTileOrigin = tiles.at(layout.origin);
    map->mapTileFrontLatency = tiles.at(layout.frontLatency);
    map->mapTileFrontQuitMobile = tiles.at(layout.frontQuit);
    for (const Vector3Int key : layout.frontStages) map->mapTileFrontStages.emplace_back(tiles.at(key));
    for (const Vector3Int key : layout.frontTutorials) map->mapTileFrontTutorials.emplace_back(tiles.at(key));
    for (const Vector3Int key : layout.frontSpecials) map->mapTileFrontSpecials.emplace_back(tiles.at(key));
    scenery.BuildGround();
    scenery.Batch();
    BuildEnvironment();
    BuildGuideAnchors();
}

void Builder::BuildGuideAnchors() {
    // Over a gate with a name plaque (the latency gate), the guide arrow's tip hangs just above the plaque as
    // the camera sees it: from the plaque up along the camera's up (up and back under its tilt), at the
    // plaque's own depth, so that it points down at this gate without covering the plaque's text.
    const float cameraUp = 0.3f;
    const Vector3 overPlaque = gateLabelPosition + Quaternion::Euler(cameraTilt, 0.0f, 0.0f) * Vector3(0.0f, cameraUp, 0.0f);
    // A tutorial or stage gate has its headstone behind it, whose lower edge shows just above the arch's top:
    // there the arrow hangs in front of the doorway, low enough that even at the top of its bob it stays
    // under the headstone's text.
    const Vector3 inDoorway{0.0f, 0.3f, -0.25f};
    const auto anchor = [](const std::string& name, Vector3Int gate, Vector3 offset) {
        GameObject* node = GameObject::Create(name);
        node->GetTransform()->SetPosition(gate.ToVector3() + offset);
        return node->GetTransform();
    };
    overlay->latencyGateTransform = anchor("LatencyGateGuide", layout.latencyGate, overPlaque);
    for (size_t k = 0; k < layout.tutorialGates.size(); ++k)
        overlay->tutorialGateTransforms.emplace_back(anchor("TutorialGateGuide" + std::to_string(k), layout.tutorialGates[k], inDoorway));
    for (size_t i = 0; i < layout.stageGates.size() && i < static_cast<size_t>(WorldMapLayout::stagesPerWorld); ++i)
        overlay->worldOneGateTransforms.emplace_back(anchor("WorldOneGateGuide" + std::to_string(i), layout.stageGates[i], inDoorway));
    overlay->mainCamera = map->cameraTrans->GetComponent<engine::Camera>();
}

void Builder::BuildManagers() {
    map = GameObject::Create("WorldMapManager")->AddComponent<WorldMapManager>();
    for (int world = 0; world < WorldMapLayout::worldCount; ++world) map->stoneMeshArrays.push_back(WorldMapModels::PathStones(world));
    // The characters stand small under the map's camera: the figures with fewer faces look the same.
    for (int character = 0; character < 4; ++character)
        map->characterPrefabs.push_back(engine::Resources::LoadTemplate(CharacterTemplates::FarTemplatePath(static_cast<Character>(character))));
    map->greenStar = WorldMapModels::GreenStar();
    map->yellowStar = WorldMapModels::YellowStar();
    map->menuStandAlone = GameObject::Create("MenuStandAlone");
    map->menuMobile = GameObject::Create("MenuMobile");

    GameObject* music = GameObject::Create(WorldMapSceneBuilder::musicObjectName);
    auto* player = music->AddComponent<engine::AudioSource>();
    player->SetClip(engine::Resources::LoadAudioClip("Music/WorldMap"));
    player->SetLoop(true);
    overlay = music->AddComponent<WorldMapUIManager>();
    overlay->previewAudioSource = GameObject::Create("Preview", music)->AddComponent<engine::AudioSource>();
}

void Builder::BuildRigs() {
    const Vector3 origin = layout.origin.ToVector3();
    GameObject* player = GameObject::Create("PlayerParent");
    player->GetTransform()->SetPosition(origin);
    GameObject* addAnim = GameObject::Create("PlayerAddAnim", player);
    auto* hop = addAnim->AddComponent<engine::ClipPlayer>();
    hop->AddClip(PlayerHopClip());
    GameObject* cameraParent = GameObject::Create("CameraParent");
    cameraParent->GetTransform()->SetPosition(origin);
    GameObject* cameraNode = GameObject::Create("MainCamera", cameraParent);
    cameraNode->GetTransform()->SetLocalRotation(Quaternion::Euler(cameraTilt, 0.0f, 0.0f));
    auto* camera = cameraNode->AddComponent<engine::Camera>();
    camera->SetFarClipPlane(WorldMapSceneBuilder::sightDistance);
    // Beyond the fog's end (the sight distance, see BuildEnvironment; farther while the title shows) the
    // islands are sky.
    camera->SetCullsFogged(true);
    cameraNode->AddComponent<PlayCameraLens>();
    map->playerParentTrans = player->GetTransform();
    map->playerAddAnim = hop;
    map->cameraParentTrans = cameraParent->GetTransform();
    map->cameraTrans = cameraNode->GetTransform();
}

void Builder::BuildStarBoard() {
    GameObject* board = GameObject::Create("StarBoard");
    board->GetTransform()->SetPosition(layout.origin.ToVector3() + Vector3(0.0f, 0.95f, 2.3f));
    board->GetTransform()->SetLocalRotation(Quaternion::Euler(boardLean, 0.0f, 0.0f));
    scenery.Add("StarBoardPlate", WorldMapModels::StarBoardPlate(), WorldMapModels::PropMaterial(), board->GetTransform()->Position(),
                board->GetTransform()->Rotation());
    auto* tag = board->AddComponent<StarCountTag>();
    struct Row {
        float y;
        std::shared_ptr<engine::Mesh> star;
        Color fill, text;
    };
    const Row rows[2] = {{0.24f, WorldMapModels::GreenStar(), {0.3f, 0.9f, 0.42f}, {0.6f, 1.0f, 0.66f}},
                         {-0.24f, WorldMapModels::YellowStar(), {1.0f, 0.84f, 0.22f}, {1.0f, 0.92f, 0.55f}}};
    constexpr float barLength = 1.3f;
    for (int i = 0; i < 2; ++i) {
        const Row& row = rows[i];
        GameObject* icon = Model(i == 0 ? "GreenIcon" : "YellowIcon", board, {-1.12f, row.y, -0.06f}, row.star, WorldMapModels::SignMaterial());
        icon->GetTransform()->SetLocalScale({0.38f, 0.38f, 0.38f});
        GameObject* bars = GameObject::Create(i == 0 ? "GreenBars" : "YellowBars", board);
        bars->GetTransform()->SetLocalPosition({-0.86f, row.y, -0.04f});
        Model("Groove", bars, {0.5f, 0.0f, 0.015f}, WorldMapModels::Plaque(1.06f, 0.2f), WorldMapModels::SignMaterial())
            ->GetTransform()
            ->SetLocalScale({1.0f, 1.0f, 0.5f});
        GameObject* fill = Model("Fill", bars, Vector3::Zero(), WorldMapModels::Bar(row.fill), WorldMapModels::SignMaterial());
        GameObject* emptyNode = GameObject::Create("EmptyFrom", bars);
        GameObject* empty = Model("Empty", emptyNode, Vector3::Zero(), WorldMapModels::Bar({0.26f, 0.27f, 0.34f}), WorldMapModels::SignMaterial());
        // The empty part grows back from the bar's right end.
        emptyNode->GetTransform()->SetLocalPosition({1.0f, 0.0f, 0.0f});
        empty->GetTransform()->SetLocalRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f));
        engine::TextLabel* count = Label("Count", board, {0.88f, row.y, -0.06f}, 28.0f, row.text);
        if (i == 0) {
            tag->greenBar = fill->GetTransform();
            tag->greenEmptyBar = empty->GetTransform();
            tag->greenText = count;
        } else {
            tag->yellowBar = fill->GetTransform();
            tag->yellowEmptyBar = empty->GetTransform();
            tag->yellowText = count;
        }
        bars->GetTransform()->SetLocalScale({barLength, 1.0f, 1.0f});
    }
}

void Builder::BuildGroups() {
    tilesRoot = GameObject::Create("Tiles");
    GameObject* bridgesRoot = GameObject::Create("Bridges");
    for (int i = 0; i < layout.bridgeCount; ++i) {
        GameObject* bridge = GameObject::Create("Bridge" + std::to_string(i), bridgesRoot);
        bridgeGroups.push_back(bridge);
        map->bridges.emplace_back(bridge);
    }
    endingGroup = GameObject::Create("EndingGroup");
    map->endingTileParent = endingGroup;
}

MapTileParams* Builder::AddTileComponent(GameObject* object, const Tile& tile) {
    switch (tile.type) {
    case MapTileType::Change: return object->AddComponent<MapTileChangeParams>();
    case MapTileType::ChangeChar: return object->AddComponent<MapTileChangeCharParams>();
    case MapTileType::GeteEnding: return object->AddComponent<MapTileGateEndingParams>();
    default: return object->AddComponent<MapTileParams>();
    }
}

MapTileParams* Builder::BuildTile(const Tile& tile) {
    GameObject* parent = tile.ending ? endingGroup : (tile.bridge >= 0 ? bridgeGroups[static_cast<size_t>(tile.bridge)] : tilesRoot);
    GameObject* object = GameObject::Create(TileName(tile), parent);
    object->GetTransform()->SetPosition(tile.key.ToVector3());
    const bool alongX = (HasTile(tile.key + Vector3Int::Left()) && HasTile(tile.key + Vector3Int::Right())) ||
                        (!HasTile(tile.key + Vector3Int::Forward()) && !HasTile(tile.key + Vector3Int::Back()));
    GameObject* stone = Model("Stone", object, Vector3::Zero(), StoneMesh(tile, alongX), StoneMaterial(tile));
    stone->AddComponent<engine::ClipPlayer>()->AddClip(StoneHitClip());
    MapTileParams* params = AddTileComponent(object, tile);
    params->mapTileType = tile.type;
    params->trackType = tile.trackType;
    params->stageNumber = tile.stageNumber;
    switch (tile.type) {
    case MapTileType::Change: DressSpeedTile(*static_cast<MapTileChangeParams*>(params)); break;
    case MapTileType::ChangeChar: DressBoard(*static_cast<MapTileChangeCharParams*>(params)); break;
    case MapTileType::Gate:
    case MapTileType::GateLatency:
    case MapTileType::GateSetting:
    case MapTileType::GateQuit:
    case MapTileType::GeteEnding: DressGate(object, tile); break;
    default: break;
    }
    return params;
}

void Builder::DressSpeedTile(MapTileChangeParams& speed) {
    GameObject* tile = speed.GetGameObject();
    speed.leftArrow = ArrowSign("LeftArrow", tile, {-0.74f, 0.3f, 0.0f}, true, 1.25f);
    speed.rightArrow = ArrowSign("RightArrow", tile, {0.74f, 0.3f, 0.0f}, false, 1.25f);
    // The label on a plaque at the tile's front edge, below the feet of a character standing on it.
    engine::TextLabel* label = Label("SpeedText", tile, {0.0f, 0.16f, -0.5f}, 20.0f, {1.0f, 0.92f, 0.55f}, "CO_Speed", {"1.0"});
    label->GetTransform()->SetLocalRotation(Quaternion::Euler(cameraTilt, 0.0f, 0.0f));
    Model("Plaque", label->GetGameObject(), {0.0f, 0.0f, 0.04f}, WorldMapModels::Plaque(1.14f, 0.3f), WorldMapModels::SignMaterial());
    speed.speedTextObj = label->GetGameObject();
}

void Builder::DressBoard(MapTileChangeCharParams& board) {
    GameObject* tile = board.GetGameObject();
    constexpr float radius = 1.0f;
    GameObject* axis = GameObject::Create("BoardAxis", tile);
    axis->GetTransform()->SetLocalPosition({0.0f, 0.02f, radius});
    Model("Disc", axis, {0.0f, -0.02f, 0.0f}, WorldMapModels::BoardDisc(), WorldMapModels::PropMaterial());
    board.charBoardAxisTrans = axis->GetTransform();
    for (int c = 0; c < 4; ++c) {
        GameObject* slot = GameObject::Create("Slot" + std::to_string(c), axis);
        // Slot c comes to the front (toward the camera) when the axis is turned by c × −90°.
        slot->GetTransform()->SetLocalPosition(Quaternion::Euler(0.0f, 90.0f * static_cast<float>(c), 0.0f) * Vector3(0.0f, 0.0f, -radius));
        board.charBoardTransforms.emplace_back(slot->GetTransform());
    }
    board.leftArrow = ArrowSign("LeftArrow", tile, {-0.78f, 0.4f, -0.1f}, true, 1.35f);
    board.rightArrow = ArrowSign("RightArrow", tile, {0.78f, 0.4f, -0.1f}, false, 1.35f);
    // A padlock in front of a locked character, facing the camera, with the yellow stars it needs.
    board.lockPrefab = engine::Template("WorldMap/Lock", [] {
        GameObject* lock = GameObject::Create("Lock");
        lock->GetTransform()->SetLocalPosition({0.0f, 0.42f, -0.32f});
        lock->GetTransform()->SetLocalRotation(Quaternion::Euler(cameraTilt, 0.0f, 0.0f));
        Model("Padlock", lock, Vector3::Zero(), WorldMapModels::Lock(), WorldMapModels::PropMaterial());
        Label("Stars", lock, {0.09f, -0.02f, -0.09f}, 22.0f, {0.3f, 0.16f, 0.02f});
        Model("Star", lock, {-0.16f, -0.02f, -0.09f}, WorldMapModels::YellowStar(), WorldMapModels::SignMaterial())
            ->GetTransform()
            ->SetLocalScale({0.2f, 0.2f, 0.2f});
        return lock;
    });
    GameObject* sign = GameObject::Create("Sign", tile);
    sign->GetTransform()->SetLocalPosition({0.0f, 0.9f, radius + WorldMapModels::boardRadius + 0.25f});
    sign->GetTransform()->SetLocalRotation(Quaternion::Euler(boardLean, 0.0f, 0.0f));
    scenery.Add("BoardSign", WorldMapModels::Plaque(1.8f, 0.38f), WorldMapModels::PropMaterial(), sign->GetTransform()->Position(),
                sign->GetTransform()->Rotation());
    Label("Caption", sign, {0.0f, 0.0f, -0.05f}, 24.0f, Color::White(), "MP_GateChar");
}

void Builder::DressGate(GameObject* gate, const Tile& tile) {
    // The arch stands beside the step, not on it: the step takes the tile's random quarter turn, and the
    // arch keeps its doorway toward the camera. The glowing face inside rides with the arch.
    GameObject* arch = Model("Arch", gate, Vector3::Zero(), WorldMapModels::Gate(tile.type, tile.trackType, tile.world),
                             WorldMapModels::PropMaterial());
    Model("Portal", arch, Vector3::Zero(), WorldMapModels::GatePortal(tile.type, tile.trackType, tile.world), WorldMapModels::SignMaterial());
    const char* key = nullptr;
    switch (tile.type) {
    case MapTileType::GateLatency: key = "MP_GateLatency"; break;
    case MapTileType::GateSetting: key = "MP_GateSetting"; break;
    case MapTileType::GateQuit: key = "MP_GateQuit"; break;
    case MapTileType::GeteEnding: key = "MP_GateEnding"; break;
    default: BuildHeadStone(gate, tile); return;
    }
    // The name on a plaque over the gate, facing the camera.
    const Vector3 at = tile.type == MapTileType::GateQuit ? Vector3(gateLabelPosition.x, 1.3f, gateLabelPosition.z) : gateLabelPosition;
    engine::TextLabel* caption = Label("GateLabel", gate, at, 24.0f, {1.0f, 0.95f, 0.8f}, key);
    caption->GetTransform()->SetLocalRotation(Quaternion::Euler(cameraTilt, 0.0f, 0.0f));
    Model("Plaque", caption->GetGameObject(), {0.0f, 0.0f, 0.04f}, WorldMapModels::Plaque(1.8f, 0.36f), WorldMapModels::SignMaterial());
    if (tile.type == MapTileType::GeteEnding) static_cast<MapTileGateEndingParams*>(gate->GetComponent<MapTileParams>())->textObj = caption->GetGameObject();
}

void Builder::BuildHeadStone(GameObject* gate, const Tile& tile) {
    const auto right = tileTypes.find(tile.key + Vector3Int{WorldMapLayout::gateSpacing, 0, 0});
    const bool narrow = right != tileTypes.end() && right->second == MapTileType::Bridge;
    GameObject* stone = GameObject::Create("HeadStone", gate);
    stone->GetTransform()->SetLocalPosition(narrow ? Vector3(narrowHeadStoneSide, headStoneCentre.y, headStoneCentre.z) : headStoneCentre);
    stone->GetTransform()->SetLocalRotation(Quaternion::Euler(boardLean, 0.0f, 0.0f));
    const float width = narrow ? WorldMapModels::narrowHeadStoneWidth : WorldMapModels::headStoneWidth;
    scenery.Add("HeadStoneSlab", WorldMapModels::HeadStoneSlab(tile.trackType, tile.world, width), WorldMapModels::PropMaterial(),
                stone->GetTransform()->Position(), stone->GetTransform()->Rotation());
    auto* head = stone->AddComponent<HeadStone>();
    const Color gold{1.0f, 0.84f, 0.36f}, white = Color::White(), soft{0.78f, 0.86f, 1.0f};
    const auto changer = [](engine::TextLabel* label) { return label->GetGameObject()->AddComponent<TextChanger>(); };
    // From the top: the stage's number, its stars, the song, its genre and tempo, the time played with the
    // heart chance (two lines), the best speed.
    constexpr float z = -0.05f;
    head->stageNumberText = changer(Label("StageNumber", stone, {0.0f, 0.7f, z}, 28.0f, gold));
    for (int i = 0; i < 5; ++i) {
        GameObject* star = Model("Star" + std::to_string(i), stone, {-0.7f + 0.35f * static_cast<float>(i), 0.4f, z},
                                 WorldMapModels::EmptyStar(), WorldMapModels::SignMaterial());
        star->GetTransform()->SetLocalScale({0.3f, 0.3f, 0.3f});
        auto* filter = star->GetComponent<engine::MeshFilter>();
        if (i == 0) head->firstStar = filter;
        else head->otherStars.emplace_back(filter);
    }
    head->songNameTMP = Label("SongName", stone, {0.0f, 0.1f, z}, narrow ? 17.0f : 20.0f, white);
    head->addInfoText = changer(Label("GenreAndTempo", stone, {0.0f, -0.15f, z}, 18.0f, soft));
    head->itemChanceText = changer(Label("TimeAndChance", stone, {0.0f, -0.46f, z}, 17.0f, soft));
    head->speedRecordText = changer(Label("SpeedRecord", stone, {0.0f, -0.77f, z}, 17.0f, {0.6f, 1.0f, 0.7f}));
}

void Builder::BuildEnvironment() {
    using engine::RenderSettings;
    // A soft daylight sky: the camera looks down into its lower half, a light blue the islands stand out
    // from, with clouds drifting far below them.
    RenderSettings::SetSkyMode(engine::SkyMode::Gradient);
    RenderSettings::SetSkyTopColor({0.36f, 0.58f, 0.94f});
    RenderSettings::SetSkyHorizonColor({0.9f, 0.9f, 0.98f});
    RenderSettings::SetSkyBottomColor({0.5f, 0.7f, 0.95f});
    RenderSettings::SetAmbientMode(engine::AmbientMode::Trilight);
    RenderSettings::SetAmbientSkyColor({0.66f, 0.7f, 0.82f});
    RenderSettings::SetAmbientEquatorColor({0.56f, 0.56f, 0.6f});
    RenderSettings::SetAmbientGroundColor({0.36f, 0.34f, 0.36f});
    RenderSettings::SetAmbientIntensity(1.0f);
    // The islands farther up the map fade into the sky before the camera's sight ends, so that the
    // camera draws only the worlds around the player.
    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(engine::FogMode::Linear);
    RenderSettings::SetFogColor({0.72f, 0.81f, 0.96f});
    RenderSettings::SetFogStartDistance(WorldMapSceneBuilder::sightDistance - 6.0f);
    RenderSettings::SetFogEndDistance(WorldMapSceneBuilder::sightDistance);
    GameObject* sun = GameObject::Create("Sun");
    auto* light = sun->AddComponent<engine::Light>();
    light->SetColor({1.0f, 0.95f, 0.86f});
    light->SetIntensity(1.0f);
    sun->GetTransform()->SetRotation(Quaternion::Euler(55.0f, -35.0f, 0.0f));
}

void BuildWorldMapScene() { Builder().Build(); }

} // namespace

void WorldMapSceneBuilder::Register() { engine::SceneManager::Register(sceneName, BuildWorldMapScene); }

} // namespace orbeat
