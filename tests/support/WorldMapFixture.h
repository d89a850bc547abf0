#pragma once

#include "chart/StageInfo.h"
#include "support/HeadlessGame.h"
#include "core/GameTypes.h"
#include "core/StaticVariables.h"
#include "persistence/RecordJson.h"
#include "persistence/SettingManager.h"
#include "persistence/TextChanger.h"
#include "persistence/UserDataManager.h"
#include "ui/UIManager.h"
#include "world/HeadStone.h"
#include "world/MapTileChangeCharParams.h"
#include "world/MapTileChangeParams.h"
#include "world/MapTileGateEndingParams.h"
#include "world/MapTileParams.h"
#include "world/StarCountTag.h"
#include "world/WorldMapManager.h"
#include "world/WorldMapUIManager.h"
#include "support/TitlePlayThrough.h"

#include "engine/Animator.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/ClipPlayer.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "engine/Quaternion.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Vector3Int.h"
#include "engine/KeyCode.h"
#include "engine/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace worldmap {

using engine::KeyCode;
using engine::Vector3;
using engine::Vector3Int;
using orbeat::MapTileType;
using orbeat::TrackType;

// Heading of a rotation about y in degrees, in (-180, 180]: 0 looks along +z, 90 along +x.
inline float Yaw(engine::Quaternion rotation) {
    const Vector3 forward = rotation * Vector3::Forward();
    return std::atan2(forward.x, forward.z) * 57.29578f;
}
// a − b in degrees, brought into (-180, 180].
inline float AngleDiff(float a, float b) {
    float d = std::fmod(a - b, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

// The parts of a headstone that the player reads.
struct HeadStoneParts {
    orbeat::HeadStone* stone = nullptr;
    engine::TextLabel* songName = nullptr;
    orbeat::TextChanger* stageNumber = nullptr;
    orbeat::TextChanger* addInfo = nullptr;
    orbeat::TextChanger* itemChance = nullptr;
    orbeat::TextChanger* speedRecord = nullptr;
    engine::MeshFilter* firstStar = nullptr;
    std::vector<engine::MeshFilter*> otherStars;
};

// A small world map played headless: the map manager with its camera rig and player nodes, the star board,
// the map's music and preview players, and tiles laid out from rows of letters. Progress and settings are
// written as the game's files into a data folder of the test's own before the services read them. The
// scenes a gate leads to are stand-ins that note that they were loaded.
class WorldMapTest : public support::HeadlessGame {
protected:
    orbeat::GameData progress = FreshProgress();
    orbeat::SettingData settings;
    std::vector<std::string> loadedScenes;

    orbeat::WorldMapManager* map = nullptr;
    orbeat::WorldMapUIManager* mapUI = nullptr;
    orbeat::StarCountTag* starTag = nullptr;
    engine::Transform* cameraParent = nullptr;
    engine::Camera* camera = nullptr;
    engine::Transform* playerParent = nullptr;
    engine::ClipPlayer* playerAddAnim = nullptr;
    engine::AudioSource* musicPlayer = nullptr;
    engine::AudioSource* previewPlayer = nullptr;
    std::map<Vector3Int, orbeat::MapTileParams*> tiles;
    std::vector<engine::GameObject*> bridges;
    std::map<orbeat::MapTileParams*, std::vector<engine::Transform*>> boardSlots;
    std::map<orbeat::MapTileParams*, engine::Transform*> boardAxes;
    engine::TextLabel* greenText = nullptr;
    engine::TextLabel* yellowText = nullptr;
    engine::Transform* greenBar = nullptr;
    engine::Transform* greenEmptyBar = nullptr;
    engine::Transform* yellowBar = nullptr;
    engine::Transform* yellowEmptyBar = nullptr;

    const std::shared_ptr<engine::Mesh> greenStarMesh = std::make_shared<engine::Mesh>("GreenStar");
    const std::shared_ptr<engine::Mesh> yellowStarMesh = std::make_shared<engine::Mesh>("YellowStar");
    const std::shared_ptr<engine::Mesh> greyStarMesh = std::make_shared<engine::Mesh>("GreyStar");
    const std::shared_ptr<engine::Mesh> stoneMesh = std::make_shared<engine::Mesh>("Stone");
    const std::shared_ptr<engine::AudioClip> mapMusic = Silence("MapMusic", 60.0f);

    WorldMapTest() : HeadlessGame("world", true) {
        for (const char* effect : {"SFX/Button", "SFX/Enter", "SFX/Wrong", "SFX/Secret", "SFX/Kick"})
            engine::Resources::AddAudioClip(effect, Silence(effect, 0.01f));
        for (const char* scene : {"PlayScene", "LatencyScene", "EndingScene"})
            engine::SceneManager::Register(scene, [this, scene] { loadedScenes.push_back(scene); });
        engine::Random::InitState(8086);
    }

    static orbeat::GameData FreshProgress() {
        orbeat::GameData data;
        data.stageDatas.resize(orbeat::UserDataManager::songSlotCount);
        data.tutorialDatas.resize(orbeat::UserDataManager::tutorialSlotCount);
        data.specialDatas.resize(orbeat::UserDataManager::specialSlotCount);
        return data;
    }
    static std::shared_ptr<engine::AudioClip> Silence(const std::string& name, float seconds) {
        constexpr int rate = 8000;
        return engine::AudioClip::FromSamples(name, std::vector<float>(static_cast<size_t>(seconds * rate), 0.0f), 1, rate);
    }
    // Clears the first count stages with stars each (green = count, yellow = count × (stars − 1)).
    void ClearStages(int count, int stars) {
        for (int i = 0; i < count; ++i) progress.stageDatas[static_cast<size_t>(i)].stars = stars;
    }

    // Writes progress and settings as GameData.json and SettingData.json (once, before the services read them).
    void WriteRecords() {
        if (recordsWritten) return;
        recordsWritten = true;
        std::ofstream(dataDir / "GameData.json") << orbeat::RecordJson::Write(progress);
        std::ofstream(dataDir / "SettingData.json") << orbeat::RecordJson::Write(settings);
    }
    // Ends this run of the game and starts a new one with fresh progress and settings files still to be
    // written: every service is gone, so the next map is the first entry of the run.
    void Restart() {
        Relaunch();
        std::filesystem::remove(dataDir / "GameData.json");
        std::filesystem::remove(dataDir / "SettingData.json");
        recordsWritten = false;
        progress = FreshProgress();
        settings = {};
        loadedScenes.clear();
        engine::Random::InitState(8086);
    }
    // What the settings file says now.
    orbeat::SettingData SettingsOnDisk() const {
        std::ifstream file(dataDir / "SettingData.json");
        return orbeat::RecordJson::ReadSettingData(std::string(std::istreambuf_iterator<char>(file), {}));
    }
    // A selection carried over from an earlier scene of this run, so that the map is not its first entry.
    orbeat::StageInfo& EarlierStageInfo() {
        WriteRecords();
        return *orbeat::StageInfo::Ins();
    }

    // Builds and loads the map scene and runs its first frame. Every letter of rows is a tile at an integer
    // position on y = 0; the first row lies farthest along +z and the letter 'O', the origin, is at (0, 0, 0):
    //   O origin (a corner)  C corner  M path  S speed tile  H character board  G gate  L latency gate
    //   T settings gate  Q quit gate  E ending gate  0-9 bridge tile inside bridge n  '.' or ' ' nothing
    // wire runs inside the scene build, after the tiles, to set what the test needs (stage numbers, the
    // manager's references); the creation steps follow it.
    void Build(const std::vector<std::string>& rows, const std::function<void()>& wire = {}) {
        WriteRecords();
        engine::SceneManager::Register("WorldMapScene", [this, rows, wire] {
            BuildBase();
            BuildTiles(rows);
            if (wire) wire();
        });
        engine.LoadSceneImmediately("WorldMapScene");
        engine.RunFrame();
        if (!map->IsReadyToStart()) worldmap::PlayThroughTitle(engine, backend);
    }

    orbeat::MapTileParams* Tile(int x, int z) const {
        const auto found = tiles.find({x, 0, z});
        if (found == tiles.end()) throw std::logic_error("no tile at " + Vector3Int(x, 0, z).ToString());
        return found->second;
    }
    orbeat::MapTileChangeParams* SpeedTile(int x, int z) const { return dynamic_cast<orbeat::MapTileChangeParams*>(Tile(x, z)); }
    orbeat::MapTileChangeCharParams* Board(int x, int z) const { return dynamic_cast<orbeat::MapTileChangeCharParams*>(Tile(x, z)); }
    // The gate's shape: its stage number and track family, and the same on the speed tile in front of it.
    static void SetTrack(orbeat::MapTileParams* tile, TrackType type, int number) {
        tile->trackType = type;
        tile->stageNumber = number;
    }

    // A headstone under a gate tile (after its stone), with every label and five grey stars.
    HeadStoneParts AddHeadStone(orbeat::MapTileParams* gate) {
        HeadStoneParts parts;
        engine::GameObject* object = engine::GameObject::Create("HeadStone", gate->GetGameObject());
        parts.stone = object->AddComponent<orbeat::HeadStone>();
        const auto changer = [object](const char* name) {
            engine::GameObject* label = engine::GameObject::Create(name, object);
            label->AddComponent<engine::TextLabel>();
            return label->AddComponent<orbeat::TextChanger>();
        };
        parts.songName = engine::GameObject::Create("SongName", object)->AddComponent<engine::TextLabel>();
        parts.stageNumber = changer("StageNumber");
        parts.addInfo = changer("AddInfo");
        parts.itemChance = changer("ItemChance");
        parts.speedRecord = changer("SpeedRecord");
        const auto star = [this, object](const std::string& name) {
            auto* filter = engine::GameObject::Create(name, object)->AddComponent<engine::MeshFilter>();
            filter->SetSharedMesh(greyStarMesh);
            return filter;
        };
        parts.firstStar = star("Star0");
        for (int i = 1; i < 5; ++i) parts.otherStars.push_back(star("Star" + std::to_string(i)));
        parts.stone->songNameTMP = parts.songName;
        parts.stone->stageNumberText = parts.stageNumber;
        parts.stone->addInfoText = parts.addInfo;
        parts.stone->itemChanceText = parts.itemChance;
        parts.stone->speedRecordText = parts.speedRecord;
        parts.stone->firstStar = parts.firstStar;
        for (auto* filter : parts.otherStars) parts.stone->otherStars.emplace_back(filter);
        return parts;
    }

    // Runs frames until done() holds (checked before each frame); false when maxFrames pass first.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine.RunFrame();
        }
        return done();
    }
    // The backend's number of the next frame (it counts on across a restart).
    int64_t NextFrame() const { return backend.FramesDrawn() + 1; }
    // A key press in the next frame, which is run.
    void Press(KeyCode key) {
        backend.Script().KeyAtFrame(NextFrame(), key);
        engine.RunFrame();
    }
    // The primary pointer going down at a screen point in the next frame and up in the one after; both run.
    void PointerPress(engine::Vector2 screen) {
        backend.Script().PointerAtFrame(NextFrame(), true, screen);
        backend.Script().PointerAtFrame(NextFrame() + 1, false, screen);
        Frames(2);
    }
    // Runs frames until the player's node and the camera have reached the current tile.
    bool Settle() {
        return RunUntil([this] {
            const Vector3 tile = map->CurrentTile()->GetTransform()->Position();
            return playerParent->Position() == tile && cameraParent->Position() == tile;
        });
    }

    Vector3Int CurrentKey() const { return map->CurrentTile()->TileKey(); }
    // The character's heading: the rotation of playerAddAnim's node about y.
    float Look() const { return Yaw(playerAddAnim->GetTransform()->LocalRotation()); }
    engine::Animator* PlayerAnimator() const {
        return map->PlayerModel()->GetGameObject()->GetComponentInChildren<engine::Animator>(true);
    }
    // Hit triggers the character's animator has had, of either kind.
    int HitTriggers() const {
        const engine::Animator* animator = PlayerAnimator();
        return animator->TriggerCount(orbeat::StaticVariables::hitTrigger) + animator->TriggerCount(orbeat::StaticVariables::hit2Trigger);
    }
    // How often the effect played so far ("SFX/Button", "SFX/Enter", ...).
    int Sounds(const std::string& effect) {
        const auto& played = backend.VirtualAudio().OneShots();
        return static_cast<int>(std::count_if(played.begin(), played.end(), [&](const auto& shot) { return shot.clipName == effect; }));
    }
    int ButtonSounds() { return Sounds("SFX/Button"); }
    orbeat::SettingManager& Settings() { return *orbeat::SettingManager::Ins(); }
    orbeat::StageInfo& Info() { return *orbeat::StageInfo::Ins(); }
    bool SceneLoaded(const std::string& name) const {
        return std::find(loadedScenes.begin(), loadedScenes.end(), name) != loadedScenes.end();
    }

private:
    bool recordsWritten = false;

    // The little hop of the character's node after every press: up and down again in 0.4 s.
    static engine::AnimationClip HopClip() {
        engine::AnimationClip clip;
        clip.name = "Hop";
        clip.length = 0.4f;
        clip.sample = [](engine::Transform& node, float time) {
            node.SetLocalPosition({0.0f, 0.2f * std::sin(3.14159265f * std::clamp(time / 0.4f, 0.0f, 1.0f)), 0.0f});
        };
        return clip;
    }
    // The hit clip of a tile's stone: a short press down.
    static engine::AnimationClip StoneHitClip() {
        engine::AnimationClip clip;
        clip.name = "StoneHit";
        clip.length = 0.2f;
        clip.sample = [](engine::Transform& node, float time) {
            node.SetLocalPosition({0.0f, -0.05f * std::sin(3.14159265f * std::clamp(time / 0.2f, 0.0f, 1.0f)), 0.0f});
        };
        return clip;
    }
    static engine::GameObject* Sign(const char* name, engine::GameObject* parent, Vector3 local) {
        engine::GameObject* sign = engine::GameObject::Create(name, parent);
        sign->GetTransform()->SetLocalPosition(local);
        sign->AddComponent<engine::ClipPlayer>()->AddClip(StoneHitClip());
        return sign;
    }

    void BuildBase() {
        tiles.clear();
        bridges.clear();
        boardSlots.clear();
        boardAxes.clear();
        engine::GameObject* manager = engine::GameObject::Create("WorldMap");
        map = manager->AddComponent<orbeat::WorldMapManager>();
        cameraParent = engine::GameObject::Create("CameraParent")->GetTransform();
        engine::GameObject* cameraObject = engine::GameObject::Create("MapCamera", cameraParent->GetGameObject());
        cameraObject->GetTransform()->SetLocalRotation(engine::Quaternion::Euler(60.0f, 0.0f, 0.0f));
        camera = cameraObject->AddComponent<engine::Camera>();
        playerParent = engine::GameObject::Create("PlayerParent")->GetTransform();
        engine::GameObject* hop = engine::GameObject::Create("PlayerAddAnim", playerParent->GetGameObject());
        playerAddAnim = hop->AddComponent<engine::ClipPlayer>();
        playerAddAnim->AddClip(HopClip());
        map->cameraTrans = cameraObject->GetTransform();
        map->cameraParentTrans = cameraParent;
        map->playerParentTrans = playerParent;
        map->playerAddAnim = playerAddAnim;
        map->greenStar = greenStarMesh;
        map->yellowStar = yellowStarMesh;

        engine::GameObject* board = engine::GameObject::Create("StarBoard");
        starTag = board->AddComponent<orbeat::StarCountTag>();
        const auto bar = [board](const char* name) { return engine::GameObject::Create(name, board)->GetTransform(); };
        greenBar = bar("GreenBar");
        greenEmptyBar = bar("GreenEmptyBar");
        yellowBar = bar("YellowBar");
        yellowEmptyBar = bar("YellowEmptyBar");
        greenText = engine::GameObject::Create("GreenText", board)->AddComponent<engine::TextLabel>();
        yellowText = engine::GameObject::Create("YellowText", board)->AddComponent<engine::TextLabel>();
        starTag->greenBar = greenBar;
        starTag->greenEmptyBar = greenEmptyBar;
        starTag->yellowBar = yellowBar;
        starTag->yellowEmptyBar = yellowEmptyBar;
        starTag->greenText = greenText;
        starTag->yellowText = yellowText;

        engine::GameObject* music = engine::GameObject::Create("WorldMapUI");
        musicPlayer = music->AddComponent<engine::AudioSource>();
        musicPlayer->SetClip(mapMusic);
        musicPlayer->SetLoop(true);
        mapUI = music->AddComponent<orbeat::WorldMapUIManager>();
        previewPlayer = engine::GameObject::Create("Preview", music)->AddComponent<engine::AudioSource>();
        mapUI->previewAudioSource = previewPlayer;
    }

    void BuildTiles(const std::vector<std::string>& rows) {
        int originRow = -1;
        int originColumn = -1;
        for (size_t r = 0; r < rows.size(); ++r)
            if (const size_t c = rows[r].find('O'); c != std::string::npos) {
                originRow = static_cast<int>(r);
                originColumn = static_cast<int>(c);
            }
        if (originRow < 0) throw std::logic_error("a map needs its origin 'O'");
        for (size_t r = 0; r < rows.size(); ++r) {
            for (size_t c = 0; c < rows[r].size(); ++c) {
                const char letter = rows[r][c];
                if (letter == '.' || letter == ' ') continue;
                const Vector3Int key{static_cast<int>(c) - originColumn, 0, originRow - static_cast<int>(r)};
                orbeat::MapTileParams* tile = MakeTile(letter, key);
                tiles[key] = tile;
                if (letter == 'O') map->mapTileOrigin = tile;
            }
        }
    }

    orbeat::MapTileParams* MakeTile(char letter, Vector3Int key) {
        engine::GameObject* parent = nullptr;
        MapTileType type = MapTileType::Move;
        switch (letter) {
        case 'O':
        case 'C': type = MapTileType::Corner; break;
        case 'M': type = MapTileType::Move; break;
        case 'S': type = MapTileType::Change; break;
        case 'H': type = MapTileType::ChangeChar; break;
        case 'G': type = MapTileType::Gate; break;
        case 'L': type = MapTileType::GateLatency; break;
        case 'T': type = MapTileType::GateSetting; break;
        case 'Q': type = MapTileType::GateQuit; break;
        case 'E': type = MapTileType::GeteEnding; break;
        default:
            if (letter < '0' || letter > '9') throw std::logic_error(std::string("no tile is drawn as ") + letter);
            type = MapTileType::Bridge;
            parent = BridgeObject(letter - '0');
            break;
        }
        engine::GameObject* object = engine::GameObject::Create("Tile" + key.ToString(), parent);
        object->GetTransform()->SetPosition(key.ToVector3());
        engine::GameObject* stone = engine::GameObject::Create("Stone", object);
        stone->AddComponent<engine::MeshFilter>()->SetSharedMesh(stoneMesh);
        stone->AddComponent<engine::ClipPlayer>()->AddClip(StoneHitClip());
        orbeat::MapTileParams* tile = nullptr;
        switch (type) {
        case MapTileType::Change: tile = MakeSpeedTile(object); break;
        case MapTileType::ChangeChar: tile = MakeBoard(object); break;
        case MapTileType::GeteEnding: tile = object->AddComponent<orbeat::MapTileGateEndingParams>(); break;
        default: tile = object->AddComponent<orbeat::MapTileParams>(); break;
        }
        tile->mapTileType = type;
        return tile;
    }

    engine::GameObject* BridgeObject(int index) {
        while (static_cast<int>(bridges.size()) <= index) {
            engine::GameObject* bridge = engine::GameObject::Create("Bridge" + std::to_string(bridges.size()));
            bridges.push_back(bridge);
            map->bridges.emplace_back(bridge);
        }
        return bridges[static_cast<size_t>(index)];
    }

    orbeat::MapTileParams* MakeSpeedTile(engine::GameObject* object) {
        auto* tile = object->AddComponent<orbeat::MapTileChangeParams>();
        tile->leftArrow = Sign("LeftArrow", object, {-0.6f, 0.3f, 0.0f});
        tile->rightArrow = Sign("RightArrow", object, {0.6f, 0.3f, 0.0f});
        engine::GameObject* label = engine::GameObject::Create("SpeedText", object);
        label->AddComponent<engine::TextLabel>();
        label->AddComponent<orbeat::TextChanger>();
        tile->speedTextObj = label;
        return tile;
    }

    // The board stands two cells behind its tile; slot n sits on the axis where a turn by n × −90° brings it
    // to the front.
    orbeat::MapTileParams* MakeBoard(engine::GameObject* object) {
        auto* tile = object->AddComponent<orbeat::MapTileChangeCharParams>();
        engine::GameObject* axis = engine::GameObject::Create("BoardAxis", object);
        axis->GetTransform()->SetLocalPosition({0.0f, 0.0f, 2.0f});
        std::vector<engine::Transform*> slots;
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* slot = engine::GameObject::Create("Slot" + std::to_string(i), axis);
            const float a = static_cast<float>(i) * 90.0f * 0.017453292f;
            slot->GetTransform()->SetLocalPosition({-std::sin(a), 0.0f, -std::cos(a)});
            slots.push_back(slot->GetTransform());
            tile->charBoardTransforms.emplace_back(slot->GetTransform());
        }
        tile->charBoardAxisTrans = axis->GetTransform();
        tile->leftArrow = Sign("BoardLeftArrow", object, {-1.0f, 0.5f, 1.0f});
        tile->rightArrow = Sign("BoardRightArrow", object, {1.0f, 0.5f, 1.0f});
        tile->lockPrefab = engine::Template("Lock", [] {
            engine::GameObject* lock = engine::GameObject::Create("Lock");
            engine::GameObject::Create("LockText", lock)->AddComponent<engine::TextLabel>();
            return lock;
        });
        boardSlots[tile] = slots;
        boardAxes[tile] = axis->GetTransform();
        return tile;
    }
};

} // namespace worldmap
