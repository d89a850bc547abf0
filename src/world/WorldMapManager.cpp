/*
 * Drives the world map: it keeps the tiles by grid key, moves the player from tile to tile and
 * starts what each gate leads to. Awake prepares the managers and the scenery before the tiles
 * register, and Start places the player and plays the intro on the first visit. Presses come in
 * through Update or MobileCursorPress and go to MoveIfPossible, which changes currentMapTileParams
 * at once; LateUpdate then lets the player node and camera glide after it. inputOff holds presses
 * back during the intro, the settings screen and scene changes. Choices for the next scene travel
 * in StageInfo.
 */
#include "world/WorldMapManager.h"

#include "chart/StageInfo.h"
#include "chart/TrackShapes.h"
#include "core/Common.h"
#include "core/InputManager.h"
#include "core/ResourceManager.h"
#include "core/StaticVariables.h"
#include "persistence/LocalizationManager.h"
#include "persistence/SettingManager.h"
#include "persistence/UserDataManager.h"
#include "ui/UIManager.h"
#include "world/IntroBG.h"
#include "world/MapTileChangeCharParams.h"
#include "world/MapTileChangeParams.h"
#include "world/WorldMapUIManager.h"

#include "engine/CanvasOrder.h"
#include "engine/ResourceError.h"
#include "engine/Input.h"
#include "engine/QualitySettings.h"
#include "engine/Quaternion.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace orbeat {

using engine::Vector3;
using engine::Vector3Int;

namespace {

// Smoothing time of the player node's and the camera's glide to the current tile, seconds.
constexpr float followSmoothTime = 0.03f;

// The player node is at position (position equality).
bool IsAt(const engine::Transform& node, Vector3 position) { return node.Position() == position; }

// One critically damped step toward target over the scaled frame time, starting from rest.
Vector3 FollowStep(Vector3 current, Vector3 target) {
    Vector3 velocity;
    return Vector3::SmoothDamp(current, target, velocity, followSmoothTime, engine::Time::DeltaTime());
}

} // namespace

Vector3 WorldMapManager::GetPlayerPosition() const { return playerParentTrans->Position(); }

// The first tile on a key wins; a second one is reported and refused, so a lookup never changes
// its answer because of a duplicate.
bool WorldMapManager::RegisterTile(Vector3Int key, MapTileParams* tile) {
    if (mapTileDict.contains(key)) {
        std::fprintf(stderr, "orbeat: two world map tiles on %s (%s and %s); the second is left out\n",
                     key.ToString().c_str(), TileAt(key)->GetGameObject()->Name().c_str(),
                     tile->GetGameObject()->Name().c_str());
        return false;
    }
    mapTileDict.emplace(key, tile);
    return true;
}

// Null means there is nothing to step on in that place, which MoveIfPossible treats as a press
// against the edge.
MapTileParams* WorldMapManager::TileAt(Vector3Int key) const {
    const auto found = mapTileDict.find(key);
    return found == mapTileDict.end() ? nullptr : found->second.Get();
}

void WorldMapManager::Awake() {
    Register();
    // Tiles add themselves in their first-frame step, so the table has to be emptied here, before
    // they do.
    mapTileDict.clear();
    UserDataManager::Ins()->GetAllStarsCount(allGreenStars, allYellowStars);
    // If StageInfo already exists, an earlier scene has set up the managers and just the canvas
    // changes. Otherwise this scene is the first of the run: it creates them and puts the test
    // switches and the stars per character back to fixed values.
    if (StageInfo::IsInitialized()) {
        UIManager::Ins()->SetUICanvas(SceneType::WorldMap);
    } else {
        StageInfo::InstantiateIfNecessary();
        ResourceManager::InstantiateIfNecessary();
        UIManager::InstantiateIfNecessary();
        StageInfo::Ins()->SetIsDemo(isDemo);
        noIntroForTest = false;
        allBridgesOnForTest = false;
        charStarCutLevel = 50;
        // Judged by the stars per character the run plays with, as the board's locks are.
        SettingManager& settings = *SettingManager::Ins();
        // With 50 stars per character, a saved character 2 needs 100 yellow stars; with 80 the run
        // falls back to the default character.
        if (allYellowStars < static_cast<int>(settings.GetCharacter()) * charStarCutLevel && !UserDataManager::Ins()->IsFOC())
            settings.SetToDefaultCharacter();
    }
    const auto showMenus = [this] {
        if (menuStandAlone) menuStandAlone->SetActive(false);
        if (menuMobile) menuMobile->SetActive(true);
    };
    showMenus();
    if (isDemo) {
        // Being inactive at the first frame keeps an object's tiles from registering, so the
        // player can't walk there.
        const auto takeAway = [](engine::GameObject* object) {
            if (!object) return;
            engine::Transform* node = object->GetTransform();
            node->SetPosition(node->Position() - Vector3(0.0f, 100.0f, 0.0f));
            object->SetActive(false);
        };
        // The demo keeps bridges 0 to 2 and takes away the rest.
        for (size_t i = 3; i < bridges.size(); ++i) takeAway(bridges[i].Get());
        for (const auto& tile : demoOffTiles) takeAway(tile.Get());
        for (const auto& object : demoOnObjs)
            if (object) object->SetActive(true);
        // Applied a second time because the demo lists above may have switched one of the menus.
        showMenus();
        if (endingTileParent) endingTileParent->SetActive(false);
        SettingManager::Ins()->SetToDefaultCharacter();
        return;
    }
    if (!HasFlag(UserDataManager::Ins()->GameProgress(), GameProgress::GreenStarEnding) && endingTileParent)
        endingTileParent->SetActive(false);
}

// The map's own list takes precedence, and the shared one serves when it is empty. The character
// board uses this method too, so the player and the board show the same models.
const std::vector<engine::Template>& WorldMapManager::CharacterPrefabs() const {
    return characterPrefabs.empty() ? ResourceManager::Ins()->CharacterPrefabs() : characterPrefabs;
}

void WorldMapManager::Start() {
    const std::vector<engine::Template>& characters = CharacterPrefabs();
    const int character = static_cast<int>(SettingManager::Ins()->GetCharacter());
    if (!Common::ArrayIndexValidCheck(character, characters))
        throw engine::ResourceError("Managers/ResourceManager", "no template for character " + std::to_string(character));
    AdoptPlayerModel(characters[static_cast<size_t>(character)].Instantiate(playerAddAnim->GetGameObject())->GetTransform());
    // Must be set before StartSetting, which uses the camera to find the player's place on the
    // screen.
    mainCamera = cameraTrans->GetComponent<engine::Camera>();
    SetStartingTile();
    if (playerAnimator) {
        playerAnimator->SetFloat(StaticVariables::bPMString, StaticVariables::worldMapBPM);
        playerAnimator->SetTrigger(StaticVariables::worldStartTrigger);
    }
    // No previous scene means the program has just started. Input stays off until IntroPlay ends,
    // and that routine calls StartSetting itself.
    if (StageInfo::Ins()->PreviousSceneType() == SceneType::None && !noIntroForTest) {
        inputOff = true;
        StartRoutine(IntroPlay(), "IntroPlay");
    } else {
        StartSetting();
    }
}

engine::Routine WorldMapManager::IntroPlay() {
    cameraTrans->SetLocalPosition(introCameraPos);
    cameraTrans->SetLocalRotation(engine::Quaternion::Euler(introRotX, 0.0f, 0.0f));
    // The intro changes a global quality setting, so the old value is kept here and put back once
    // the camera is down.
    const float savedShadowDistance = engine::QualitySettings::ShadowDistance();
    engine::QualitySettings::SetShadowDistance(introShadowDistance);
    const engine::Ref<engine::GameObject> introObject = engine::Resources::Instantiate(introBGPath);
    const engine::Ref<IntroBG> introBG = introObject->GetComponent<IntroBG>();
    // The animation is timed to the music, so it waits until the audio is loaded and then for the
    // player's latency setting. Without an overlay there is nothing to wait for.
    co_await engine::WaitUntil{[] {
        const WorldMapUIManager* overlay = WorldMapUIManager::Ins();
        return !overlay || overlay->IsAudioLoaded();
    }};
    co_await engine::WaitForSeconds{SettingManager::Ins()->UserSetting().latency};
    if (introBG) introBG->StartAnimation();
    // The time limit lets the intro go on when the background is absent or its lettering never
    // reports an end.
    co_await engine::WaitUntil{[&introBG] {
        return (introBG && introBG->IsFinished()) || engine::Time::TimeSinceStart() > introEndSafeTime;
    }};
    UIManager::Ins()->SetAdditionalText(LocalizationManager::ControlsKey(StaticVariables::mP_Intro), true, false);
    co_await engine::WaitWhile{[] { return InputManager::InputLength() == 0; }};
    ButtonSound();
    UIManager::Ins()->AdditionalTextOff();
    // The swing down to the map: two seconds of scaled time.
    float t = 0.0f;
    while (t < 1.0f) {
        t += 0.5f * engine::Time::DeltaTime();
        // The last frame can take t past 1; clamping makes the swing end exactly on the map
        // position and angle.
        const float k = std::clamp(t, 0.0f, 1.0f);
        cameraTrans->SetLocalPosition(Vector3::Slerp(introCameraPos, SettingManager::Ins()->GetCameraPosBySightOption(), k));
        cameraTrans->SetLocalRotation(engine::Quaternion::Euler(introRotX + (cameraInitRotX - introRotX) * k, 0.0f, 0.0f));
        co_await engine::NextFrame{};
    }
    engine::QualitySettings::SetShadowDistance(savedShadowDistance);
    if (introObject) introObject->SetActive(false);
    inputOff = false;
    // The final angle must be in place before StartSetting, which measures the player's screen
    // position through this camera.
    cameraTrans->SetLocalRotation(engine::Quaternion::Euler(cameraInitRotX, 0.0f, 0.0f));
    StartSetting();
}

// Keeps the model and its animator in step. A null model clears both, and the code that uses them
// checks for that.
void WorldMapManager::AdoptPlayerModel(engine::Transform* model) {
    playerTrans = model;
    playerAnimator = model ? model->GetGameObject()->GetComponentInChildren<engine::Animator>(true) : nullptr;
}

// Returns the player to the tile in front of the gate last used. After any scene other than Play
// or Latency, or with a track number outside the list, the origin stays current and neither player
// nor camera is moved.
void WorldMapManager::SetStartingTile() {
    currentMapTileParams = mapTileOrigin;
    const StageInfo& info = *StageInfo::Ins();
    switch (info.PreviousSceneType()) {
    case SceneType::Play: {
        const std::vector<engine::Ref<MapTileParams>>* fronts = nullptr;
        switch (info.GetTrackType()) {
        case TrackType::Tutorial: fronts = &mapTileFrontTutorials; break;
        case TrackType::Special: fronts = &mapTileFrontSpecials; break;
        case TrackType::Stage: fronts = &mapTileFrontStages; break;
        default: break;
        }
        if (fronts) {
            if (!Common::ArrayIndexValidCheck(info.trackNumber, *fronts)) return;
            currentMapTileParams = (*fronts)[static_cast<size_t>(info.trackNumber)];
        }
        break;
    }
    case SceneType::Latency: currentMapTileParams = mapTileFrontLatency; break;
    default: return;
    }
    if (!currentMapTileParams) {
        currentMapTileParams = mapTileOrigin;
        return;
    }
    const Vector3 place = currentMapTileParams->GetTransform()->Position();
    playerParentTrans->SetPosition(place);
    cameraParentTrans->SetPosition(place);
    SetPlayerLookBack();
    previousMapTileParams = currentMapTileParams;
}

void WorldMapManager::StartSetting() {
    isReadyToStart = true;
    SetCameraZoom();
    // Measured after the zoom is applied, because moving the camera shifts the player on the
    // screen. MouseMove compares pointer presses with this point, which stays valid while the
    // camera follows the player.
    if (mainCamera && playerTrans) playerViewportPos = mainCamera->WorldToViewportPoint(playerTrans->Position());
}

void WorldMapManager::SetCameraZoom() { cameraTrans->SetLocalPosition(SettingManager::Ins()->GetCameraPosBySightOption()); }

void WorldMapManager::SetPlayerLook(float degrees) {
    if (playerAddAnim) playerAddAnim->GetTransform()->SetLocalRotation(engine::Quaternion::Euler(0.0f, degrees, 0.0f));
}

// The branches form one chain, so a frame handles one press at most and Escape goes first. Each
// direction turns the player before the move is tried, so a blocked press still turns them. Keys
// without a meaning return before the hit animation.
void WorldMapManager::Update() {
    if (inputOff || !engine::Input::AnyKeyDown()) return;
    using engine::Input;
    using engine::KeyCode;
    if (Input::GetKeyDown(KeyCode::Escape)) {
        OnEscapeKeyDown();
    } else if (Input::GetKeyDown(KeyCode::UpArrow) || Input::GetKeyDown(KeyCode::W)) {
        SetPlayerLookForward();
        MoveIfPossible(Vector3Int::Forward());
    } else if (Input::GetKeyDown(KeyCode::DownArrow) || Input::GetKeyDown(KeyCode::S)) {
        SetPlayerLookBack();
        MoveIfPossible(Vector3Int::Back());
    } else if (Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::A)) {
        SetPlayerLookLeft();
        MoveIfPossible(Vector3Int::Left());
    } else if (Input::GetKeyDown(KeyCode::RightArrow) || Input::GetKeyDown(KeyCode::D)) {
        SetPlayerLookRight();
        // A pointer press counts as a move only when no interface element is selected and none
        // lies under the pointer; otherwise a button press would also walk the player.
        MoveIfPossible(Vector3Int::Right());
    } else if (Input::GetMouseButtonDown(0) && !Input::SelectedElement() &&
               !engine::CanvasOrder::TopmostTargetAt(Input::MousePosition())) {
        MoveIfPossible(MouseMove());
    } else {
        return;
    }
    AdditionalMoveAction(false);
}

Vector3Int WorldMapManager::MouseMove() {
    const Vector3 screen{engine::Input::MousePosition().x, engine::Input::MousePosition().y, 0.0f};
    const Vector3 viewport = mainCamera ? mainCamera->ScreenToViewportPoint(screen) : Vector3();
    const float dx = viewport.x - playerViewportPos.x;
    const float dy = viewport.y - playerViewportPos.y;
    // The larger offset from the player decides. With the player at (0.5, 0.4), a press at (0.8,
    // 0.6) gives 0.3 against 0.2 and means right. A tie goes to the vertical axis, and a press
    // exactly on the player means back.
    if (std::fabs(dx) > std::fabs(dy)) {
        if (dx > 0.0f) {
            SetPlayerLookRight();
            return Vector3Int::Right();
        }
        SetPlayerLookLeft();
        return Vector3Int::Left();
    }
    if (dy > 0.0f) {
        SetPlayerLookForward();
        return Vector3Int::Forward();
    }
    SetPlayerLookBack();
    return Vector3Int::Back();
}

// Repeats the turn, move and hit sequence of the arrow keys in Update, so a change to one belongs
// in the other as well.
void WorldMapManager::MobileCursorPress(const std::string& key) {
    if (inputOff) return;
    if (key == "F") {
        SetPlayerLookForward();
        MoveIfPossible(Vector3Int::Forward());
    } else if (key == "B") {
        SetPlayerLookBack();
        MoveIfPossible(Vector3Int::Back());
    } else if (key == "L") {
        SetPlayerLookLeft();
        MoveIfPossible(Vector3Int::Left());
    } else if (key == "R") {
        SetPlayerLookRight();
        MoveIfPossible(Vector3Int::Right());
    } else {
        return;
    }
    AdditionalMoveAction(false);
}

void WorldMapManager::ButtonSound() { ResourceManager::Ins()->SFXPlay(SFXIndex::Button); }

// Looks up the neighbour by adding the direction to the current key. Without a neighbour the press
// goes to the tile itself, which may turn the character board or change the speed. With one, the
// player moves there and the kind of tile reached decides what follows.
void WorldMapManager::MoveIfPossible(Vector3Int direction) {
    MapTileParams* current = currentMapTileParams.Get();
    if (!current) return;
    MapTileParams* next = TileAt(current->TileKey() + direction);
    const SettingData settings = SettingManager::Ins()->UserSetting();
    if (!next) {
        if (current->GetMapTileType() == MapTileType::ChangeChar) {
            auto* board = static_cast<MapTileChangeCharParams*>(current);
            if (board->ChangeTileAction(direction)) ButtonSound();
            // Undoes the sideways look that the press has just set.
            SetPlayerLookBack();
        } else if (current->GetMapTileType() == MapTileType::Change) {
            static_cast<MapTileChangeParams*>(current)->ChangeTileAction(direction);
            ButtonSound();
        } else {
            ButtonSound();
        }
        return;
    }
    if (current->GetMapTileType() == MapTileType::ChangeChar) {
        auto* board = static_cast<MapTileChangeCharParams*>(current);
        // Leaving in the middle of a turn would take a model off a board that is still moving, so
        // the player stays until it stops.
        if (board->IsRotating()) return;
        // The model keeps its world pose when it changes parent, so its local rotation depends on
        // how the node stands at that moment. Turning the node back first lines the two up for
        // later looks.
        SetPlayerLookBack();
        AdoptPlayerModel(board->CharOffChangeTileAction(playerAddAnim->GetTransform()));
    }
    // Both references are updated before the switch, because the gate actions read the gate from
    // the current tile and the song speed from the previous one.
    previousMapTileParams = current;
    currentMapTileParams = next;
    next->DoTileAction();
    switch (next->GetMapTileType()) {
    case MapTileType::Move:
    case MapTileType::Bridge:
        // One press slides along the path: with path tiles at z 1 to 3 and a gate at 4, the call
        // repeats itself until the gate is reached. Each tile passed plays its hit clip. With slow
        // move on, the player stops after one tile.
        if (!settings.isSlowMove) MoveIfPossible(direction);
        return;
    case MapTileType::Gate: GateAction(); return;
    case MapTileType::GateLatency: GateLatencyAction(); return;
    case MapTileType::GateSetting:
        GateSettingAction();
        ButtonSound();
        return;
    case MapTileType::ChangeChar:
        static_cast<MapTileChangeCharParams*>(next)->CharOnChangeTileAction(playerTrans.Get());
        // Has to follow the change of parent, as zero now means the centre of the board's slot.
        if (playerTrans) playerTrans->SetLocalPosition(Vector3::Zero());
        if (playerAnimator) playerAnimator->SetTrigger(StaticVariables::sDanceTrigger);
        ButtonSound();
        return;
    case MapTileType::GateQuit: GateQuitAction(); return;
    case MapTileType::GeteEnding: GateEndingAction(); return;
    case MapTileType::Corner:
    case MapTileType::Change: {
        // The step that leads out of the settings gate makes no button sound here.
        if (current->GetMapTileType() != MapTileType::GateSetting) ButtonSound();
        if (!settings.isMusicPreview) return;
        WorldMapUIManager* overlay = WorldMapUIManager::Ins();
        if (!overlay) return;
        // Leaving a speed tile ends the preview, even when the next tile is a speed tile too.
        // Arriving on one from another kind of tile starts the music of its stage.
        if (current->GetMapTileType() == MapTileType::Change) overlay->MusicPreviewOff();
        else if (next->GetMapTileType() == MapTileType::Change) overlay->MusicPreviewOn(next->StageNumber(), next->GetTrackType());
        return;
    }
    }
}

// Plays the hit after a press whether or not the player moved. It is left out on the character
// board, where the model is dancing. Passing true repeats the last of the two hit animations
// instead of drawing a new one.
void WorldMapManager::AdditionalMoveAction(bool isSameHitAnimAsBefore) {
    if (currentMapTileParams && currentMapTileParams->GetMapTileType() == MapTileType::ChangeChar) return;
    if (playerAddAnim) {
        playerAddAnim->Stop();
        playerAddAnim->Play();
    }
    if (!playerAnimator) return;
    if (!isSameHitAnimAsBefore) isFirstHitType = engine::Random::Range(0, 2) == 0;
    playerAnimator->SetTrigger(isFirstHitType ? StaticVariables::hitTrigger : StaticVariables::hit2Trigger);
}

// Jumps straight to a tile without walking: from the origin to the tile before the quit gate, from
// elsewhere to the origin. On the character board it becomes an ordinary step back, so that the
// model is taken off the board properly.
void WorldMapManager::OnEscapeKeyDown() {
    MapTileParams* current = currentMapTileParams.Get();
    if (!current) return;
    if (current->GetMapTileType() == MapTileType::ChangeChar) {
        MoveIfPossible(Vector3Int::Back());
        return;
    }
    ButtonSound();
    previousMapTileParams = current;
    MapTileParams* target = nullptr;
    if (current == mapTileOrigin.Get()) {
        SetPlayerLookForward();
        target = mapTileFrontQuitMobile.Get();
    } else {
        target = mapTileOrigin.Get();
        const Vector3 p = current->GetTransform()->Position();
        const Vector3 o = target ? target->GetTransform()->Position() : Vector3();
        // Depth decides the look first, and tiles nearly level with the origin fall through to the
        // sideways test. With the origin at (0, 0, 0), a tile at z = 2 makes the player look back,
        // while one at (3, 0, 1) makes them look left.
        if (p.z > o.z + 1.1f) SetPlayerLookBack();
        else if (p.z < o.z - 0.1f) SetPlayerLookForward();
        else if (p.x > o.x) SetPlayerLookLeft();
        else if (p.x < o.x) SetPlayerLookRight();
    }
    if (!target) return;
    currentMapTileParams = target;
    // The player node arrives at once; LateUpdate then finds only the camera away from the tile
    // and lets it glide over.
    playerParentTrans->SetPosition(target->GetTransform()->Position());
    target->DoTileAction();
    if (SettingManager::Ins()->UserSetting().isMusicPreview)
        if (WorldMapUIManager* overlay = WorldMapUIManager::Ins()) overlay->MusicPreviewOff();
}

// While the player node is on its way, the camera node is set to the same place each frame, so the
// two move as one. The second branch runs when the player is already there and the camera isn't,
// as after Escape.
void WorldMapManager::LateUpdate() {
    if (!currentMapTileParams) return;
    const Vector3 tile = currentMapTileParams->GetTransform()->Position();
    if (!IsAt(*playerParentTrans, tile)) {
        playerParentTrans->SetPosition(FollowStep(playerParentTrans->Position(), tile));
        cameraParentTrans->SetPosition(playerParentTrans->Position());
    } else if (!IsAt(*cameraParentTrans, tile)) {
        cameraParentTrans->SetPosition(FollowStep(cameraParentTrans->Position(), tile));
    }
}

// Fills StageInfo with the track, speed and shape for the Play scene before the move begins. A
// gate with a negative stage number does nothing.
void WorldMapManager::GateAction() {
    MapTileParams& gate = *currentMapTileParams;
    if (gate.StageNumber() < 0) return;
    // The demo opens the tutorials and stages 0 and 1 only, never the special stage.
    if (isDemo && gate.GetTrackType() != TrackType::Tutorial &&
        (gate.GetTrackType() == TrackType::Special || gate.StageNumber() > 1))
        return;
    StageInfo& info = *StageInfo::Ins();
    info.trackNumber = gate.StageNumber();
    // The movement rules reach a gate only from the speed tile in front of it.
    auto* speedTile = dynamic_cast<MapTileChangeParams*>(previousMapTileParams.Get());
    // Any other previous tile, or none, gives the normal speed of 10.
    info.songSpeed = speedTile ? speedTile->SongSpeed() : MapTileChangeParams::minSongSpeed;
    switch (gate.GetTrackType()) {
    case TrackType::Tutorial:
        info.SetTrackType(TrackType::Tutorial);
        TrackShapes::Apply(info, TrackType::Tutorial, gate.StageNumber());
        break;
    case TrackType::Special:
        info.SetTrackType(TrackType::Special);
        TrackShapes::Apply(info, TrackType::Special, gate.StageNumber());
        break;
    default:
        info.SetTrackType(TrackType::Stage);
        SetGoComeType(gate.StageNumber());
        break;
    }
    // Input goes off before the scene change starts, so a further press can't choose another gate
    // while it runs.
    inputOff = true;
    UIManager::Ins()->SmoothMoveToScene(SceneType::Play);
}

void WorldMapManager::SetGoComeType(int stageNumber) { TrackShapes::Apply(*StageInfo::Ins(), TrackType::Stage, stageNumber); }

bool WorldMapManager::IsInGame(SceneType sceneType) {
    return engine::SceneManager::IsRegistered(Common::GetSceneName(sceneType));
}

// A scene that isn't registered leaves the gate without effect and the input on.
void WorldMapManager::GateLatencyAction() {
    if (!IsInGame(SceneType::Latency)) return;
    StageInfo::Ins()->SetTrackType(TrackType::Latency);
    inputOff = true;
    UIManager::Ins()->SmoothMoveToScene(SceneType::Latency);
}

void WorldMapManager::GateSettingAction() {
    inputOff = true;
    const UIManager::SettingScreenLink& screen = UIManager::settingScreen;
    // Both links can be empty and are tested before use. A screen that is already open isn't
    // opened again.
    if (!(screen.isShown && screen.isShown()) && screen.settingUIOn) screen.settingUIOn();
    StartRoutine(WaitForSettingUIClose(), "WaitForSettingUIClose");
}

// Holds the input off for as long as the settings screen is shown, then walks the player back off
// the gate. Without this step the player would remain on the gate. If no isShown link is set, the
// wait ends at once.
engine::Routine WorldMapManager::WaitForSettingUIClose() {
    const UIManager::SettingScreenLink& screen = UIManager::settingScreen;
    while (screen.isShown && screen.isShown()) co_await engine::NextFrame{};
    inputOff = false;
    SetPlayerLookBack();
    MoveIfPossible(Vector3Int::Back());
    const bool first = engine::Random::Range(0, 2) == 0;
    // This step doesn't come from a key press, so AdditionalMoveAction isn't called and the hit is
    // triggered here.
    if (playerAnimator) playerAnimator->SetTrigger(first ? StaticVariables::hitTrigger : StaticVariables::hit2Trigger);
}

void WorldMapManager::GateQuitAction() { UIManager::Ins()->SmoothMoveToQuit(); }

void WorldMapManager::GateEndingAction() {
    if (!IsInGame(SceneType::Ending)) return;
    inputOff = true;
    UIManager::Ins()->SmoothMoveToScene(SceneType::Ending);
}

void WorldMapManager::OnDestroy() { Unregister(); }

} // namespace orbeat
