#pragma once

#include "core/GameTypes.h"
#include "core/SceneSingleton.h"
#include "world/MapTileParams.h"

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/ClipPlayer.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/Vector3Int.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orbeat {

// The world map: a grid of tiles over which the player's character walks, one step per press (keys,
// pointer or the on-screen buttons), running on over plain path tiles unless slow move is set, to the gates
// of the stages, the tutorials, the special stage, the latency test, the settings, the ending and quitting.
// It owns the tile dictionary, the current tile, the character model, the camera's following and zoom, and
// the star totals that the tiles and headstones read. The scene singleton of "WorldMapScene".
class WorldMapManager : public SceneSingleton<WorldMapManager> {
public:
    // Set in the scene.
    bool noIntroForTest = false;
    bool allBridgesOnForTest = false;
    int charStarCutLevel = 50; // yellow stars needed per character index
    bool isDemo = false;
    engine::Ref<engine::Transform> cameraTrans;       // local position = zoom offset, local rotation = tilt
    engine::Ref<engine::Transform> playerParentTrans; // stands on the current tile
    engine::Ref<engine::Transform> cameraParentTrans; // carries the camera and follows the player node
    engine::Ref<engine::ClipPlayer> playerAddAnim;    // its node carries the model; its clip plays per press
    engine::Ref<MapTileParams> mapTileOrigin;
    engine::Ref<MapTileParams> mapTileFrontLatency;
    engine::Ref<MapTileParams> mapTileFrontQuitMobile;
    std::vector<engine::Ref<MapTileParams>> mapTileFrontStages;    // by stage number
    std::vector<engine::Ref<MapTileParams>> mapTileFrontTutorials; // by tutorial number
    std::vector<engine::Ref<MapTileParams>> mapTileFrontSpecials;  // by special number
    engine::Ref<engine::GameObject> endingTileParent; // the ending gate with its path
    std::vector<engine::Ref<engine::GameObject>> bridges; // bridge i is open when green stars > i
    std::vector<engine::Ref<engine::GameObject>> demoOffTiles;
    std::vector<engine::Ref<engine::GameObject>> demoOnObjs;
    std::vector<MeshArray> stoneMeshArrays; // per world, the meshes of its path stones
    // The characters as the map shows them, in Character order; when empty, the game's own figures.
    std::vector<engine::Template> characterPrefabs;
    std::shared_ptr<engine::Mesh> greenStar;
    std::shared_ptr<engine::Mesh> yellowStar;
    engine::Ref<engine::GameObject> menuStandAlone;
    engine::Ref<engine::GameObject> menuMobile;

    // Every registered tile by its tile key; a second tile on a key is refused.
    std::map<engine::Vector3Int, engine::Ref<MapTileParams>> mapTileDict;

    // Seconds since the application started after which the title's wait gives up.
    static constexpr float introEndSafeTime = 10.0f;
    // The template of the title's background.
    static constexpr const char* introBGPath = "StartPrefabs/IntroBG";
    // The camera's local position while the title shows, and its tilt then and over the map, degrees.
    static constexpr engine::Vector3 introCameraPos{0.0f, 3.0f, -81.5f};
    static constexpr float introRotX = -20.0f;
    static constexpr float cameraInitRotX = 45.0f;
    // Shadow distance while the title shows (the background stands far from the camera).
    static constexpr float introShadowDistance = 80.0f;

    bool AllBridgesOnForTest() const { return allBridgesOnForTest; }
    int CharStarCutLevel() const { return charStarCutLevel; }
    bool IsDemo() const { return isDemo; }
    bool InputOff() const { return inputOff; }
    const std::vector<engine::Ref<engine::GameObject>>& Bridges() const { return bridges; }
    const std::shared_ptr<engine::Mesh>& GreenStar() const { return greenStar; }
    const std::shared_ptr<engine::Mesh>& YellowStar() const { return yellowStar; }
    int AllGreenStars() const { return allGreenStars; }
    int AllYellowStars() const { return allYellowStars; }
    bool IsReadyToStart() const { return isReadyToStart; }
    const std::vector<MeshArray>& StoneMeshArrays() const { return stoneMeshArrays; }
    // The character templates of the map: its own, or the game's (ResourceManager) when it has none.
    const std::vector<engine::Template>& CharacterPrefabs() const;
    void GetAllStarsCount(int& green, int& yellow) const {
        green = allGreenStars;
        yellow = allYellowStars;
    }
    // World position of the player node.
    engine::Vector3 GetPlayerPosition() const;
    // The tile the player stands on, and the one stood on before the last move.
    MapTileParams* CurrentTile() const { return currentMapTileParams.Get(); }
    MapTileParams* PreviousTile() const { return previousMapTileParams.Get(); }
    // The character model now on the map (or on the board).
    engine::Transform* PlayerModel() const { return playerTrans.Get(); }

    // Adds tile under key; false (and nothing changed) when another tile holds the key.
    bool RegisterTile(engine::Vector3Int key, MapTileParams* tile);

    // One step toward direction, and unless slow move is set, on over path and bridge tiles until the path
    // turns or ends, all in this call; then what the tile reached does (a gate's action, the board, the speed
    // tile, the music preview).
    void MoveIfPossible(engine::Vector3Int direction);
    // The clip and hit trigger that follow every move press (nothing on the character-change tile).
    void AdditionalMoveAction(bool isSameHitAnimAsBefore);
    void SetPlayerLookForward() { SetPlayerLook(0.0f); }
    void SetPlayerLookBack() { SetPlayerLook(180.0f); }
    void SetPlayerLookLeft() { SetPlayerLook(-90.0f); }
    void SetPlayerLookRight() { SetPlayerLook(90.0f); }
    // Puts the camera at the zoom of the settings.
    void SetCameraZoom();
    // A press of the on-screen arrow button "F", "B", "L" or "R": look, move, move animation. Nothing while
    // input is off or for another key.
    void MobileCursorPress(const std::string& key);

    // The shapes of stage stageNumber into StageInfo.
    static void SetGoComeType(int stageNumber);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void SetStartingTile();
    void StartSetting();
    // The title on the first entry of a run: the background and its lettering once the map music is ready,
    // the prompt, then the camera's swing down to the map and the map's ready step.
    engine::Routine IntroPlay();
    void SetPlayerLook(float degrees);
    // The direction of a pointer press, judged against the character's place on the screen.
    engine::Vector3Int MouseMove();
    void OnEscapeKeyDown();
    // True when the game has the scene of sceneType; a gate to a scene the game does not have is inert.
    static bool IsInGame(SceneType sceneType);
    void GateAction();
    void GateLatencyAction();
    void GateSettingAction();
    void GateQuitAction();
    void GateEndingAction();
    engine::Routine WaitForSettingUIClose();
    void ButtonSound();
    void AdoptPlayerModel(engine::Transform* model);
    MapTileParams* TileAt(engine::Vector3Int key) const;

    bool inputOff = false;
    bool isReadyToStart = false;
    int allGreenStars = 0;
    int allYellowStars = 0;
    engine::Vector3 playerViewportPos;
    engine::Ref<engine::Transform> playerTrans;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Animator> playerAnimator;
    engine::Ref<MapTileParams> currentMapTileParams;
    engine::Ref<MapTileParams> previousMapTileParams;
    bool isFirstHitType = true;
};

} // namespace orbeat
