#include "support/WorldMapFixture.h"

#include <cmath>
#include <optional>

using namespace worldmap;

namespace {

class MovementTest : public WorldMapTest {};

// A press toward a straight run: the character runs on over path and bridge tiles in the frame of the press
// and stops on the first tile of another kind, or on the last path tile before a gap.
struct RunCase {
    const char* name;
    std::vector<std::string> rows;
    KeyCode key;
    Vector3Int stop;
    int buttonSounds;
    bool isGate = false;
};

TEST_F(MovementTest, APressRunsAlongPathAndBridgeTilesUntilThePathTurnsOrEnds) {
    const RunCase cases[] = {
        {"to a corner", {"OMM00MC"}, KeyCode::RightArrow, {6, 0, 0}, 1},
        {"to the last path tile before a gap", {"OMM0M.C"}, KeyCode::RightArrow, {4, 0, 0}, 1},
        {"to a speed tile", {"SMMO"}, KeyCode::LeftArrow, {-3, 0, 0}, 1},
        {"up to a corner", {"C", "0", "M", "O"}, KeyCode::UpArrow, {0, 0, 3}, 1},
        {"down to the path's end", {"O", "M", "M"}, KeyCode::DownArrow, {0, 0, -2}, 1},
        {"into a gate", {"OM0G"}, KeyCode::RightArrow, {3, 0, 0}, 0, true},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        progress.isFOS = true;
        Build(c.rows, [&] {
            if (c.isGate) SetTrack(Tile(3, 0), TrackType::Stage, 3);
        });
        const Vector3 start = playerParent->Position();
        const int sounds = ButtonSounds();
        Press(c.key);
        EXPECT_EQ(CurrentKey(), c.stop) << "the whole run is made in the frame of the press";
        EXPECT_EQ(ButtonSounds() - sounds, c.buttonSounds);
        if (c.isGate) {
            EXPECT_TRUE(map->InputOff());
            EXPECT_EQ(Info().trackNumber, 3);
            EXPECT_TRUE(RunUntil([this] { return SceneLoaded("PlayScene"); }, 120));
            continue;
        }
        EXPECT_NE(playerParent->Position(), c.stop.ToVector3()) << "the character glides after the tile";
        EXPECT_NE(playerParent->Position(), start);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(playerParent->Position(), c.stop.ToVector3());
    }
}

TEST_F(MovementTest, WithSlowMoveEveryPressMovesExactlyOneTile) {
    settings.isSlowMove = true;
    progress.isFOS = true;
    Build({"OMM00MC"});
    for (int x = 1; x <= 6; ++x) {
        Press(KeyCode::RightArrow);
        EXPECT_EQ(CurrentKey(), Vector3Int(x, 0, 0));
        Frames(5);
    }
    Press(KeyCode::RightArrow);
    EXPECT_EQ(CurrentKey(), Vector3Int(6, 0, 0));
}

// A direction key held down for two seconds moves one tile, however often the keyboard repeats it; let
// go and pressed again, it moves on.
TEST_F(MovementTest, AHeldKeyMovesOneTile) {
    settings.isSlowMove = true;
    progress.isFOS = true;
    Build({"OMM00MC"});
    backend.Script().KeyHoldAtSceneTime(backend.Script().SceneTime() + 0.01, 2.0, KeyCode::RightArrow);
    Frames(150);
    EXPECT_EQ(CurrentKey(), Vector3Int(1, 0, 0));
    Press(KeyCode::RightArrow);
    EXPECT_EQ(CurrentKey(), Vector3Int(2, 0, 0));
}

// Every key of a direction turns the character that way, also toward a gap, which leaves it where it is;
// every press plays the hop from its start and one of the two hit motions.
TEST_F(MovementTest, APressTowardAGapTurnsTheCharacterAndPlaysTheMoveAnimation) {
    const std::pair<KeyCode, float> presses[] = {
        {KeyCode::RightArrow, 90.0f}, {KeyCode::UpArrow, 0.0f}, {KeyCode::LeftArrow, -90.0f}, {KeyCode::DownArrow, 180.0f},
        {KeyCode::D, 90.0f},          {KeyCode::W, 0.0f},       {KeyCode::A, -90.0f},         {KeyCode::S, 180.0f},
    };
    Build({"O"});
    for (const auto& [key, look] : presses) {
        SCOPED_TRACE(engine::KeyCodeName(key));
        Frames(10);
        const int hits = HitTriggers();
        const int sounds = ButtonSounds();
        Press(key);
        EXPECT_EQ(CurrentKey(), Vector3Int(0, 0, 0));
        EXPECT_NEAR(AngleDiff(Look(), look), 0.0f, 0.01f);
        EXPECT_EQ(HitTriggers() - hits, 1);
        EXPECT_TRUE(playerAddAnim->IsPlaying());
        EXPECT_LT(playerAddAnim->PlayTime(), 1.5f / 60.0f) << "the hop starts over";
        EXPECT_EQ(ButtonSounds() - sounds, 1);
    }
}

// Escape from the origin goes to the quit gate's tile; from anywhere else back to the origin, looking away
// from where the character came from. The player's node jumps; the camera glides after it, each frame a
// critically damped step from rest.
struct EscapeCase {
    const char* name;
    std::vector<KeyCode> walk;
    Vector3Int target;
    float look;
};

TEST_F(MovementTest, EscapeJumpsToTheOriginOrTheQuitTileAndTheCameraGlidesAfter) {
    const EscapeCase cases[] = {
        {"at the origin", {}, {0, 0, -2}, 0.0f},
        {"at the origin, back from the right", {KeyCode::RightArrow, KeyCode::Escape}, {0, 0, -2}, 0.0f},
        {"from above", {KeyCode::UpArrow}, {0, 0, 0}, 180.0f},
        {"from below", {KeyCode::DownArrow}, {0, 0, 0}, 0.0f},
        {"from the right", {KeyCode::RightArrow}, {0, 0, 0}, -90.0f},
        {"from the left", {KeyCode::LeftArrow}, {0, 0, 0}, 90.0f},
        {"from the right, one row up", {KeyCode::RightArrow, KeyCode::UpArrow}, {0, 0, 0}, -90.0f},
        {"from the left, one row up", {KeyCode::LeftArrow, KeyCode::UpArrow}, {0, 0, 0}, 90.0f},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Build({"..C..",
               "..M..",
               "C.M.C",
               "CMOMC",
               "..M..",
               "..C.."},
              [this] { map->mapTileFrontQuitMobile = Tile(0, -2); });
        for (KeyCode key : c.walk) {
            Press(key);
            ASSERT_TRUE(Settle());
        }
        const Vector3 target = c.target.ToVector3();
        Vector3 expectedCamera = cameraParent->Position();
        Press(KeyCode::Escape);
        EXPECT_EQ(CurrentKey(), c.target);
        EXPECT_NEAR(AngleDiff(Look(), c.look), 0.0f, 0.01f);
        for (int frame = 0; frame < 6; ++frame) {
            SCOPED_TRACE(frame);
            EXPECT_EQ(playerParent->Position(), target) << "the player's node is on the tile at once";
            Vector3 velocity;
            expectedCamera = Vector3::SmoothDamp(expectedCamera, target, velocity, 0.03f, engine::Time::DeltaTime());
            EXPECT_NEAR(cameraParent->Position().x, expectedCamera.x, 1e-5f);
            EXPECT_NEAR(cameraParent->Position().z, expectedCamera.z, 1e-5f);
            expectedCamera = cameraParent->Position();
            Frames(1);
        }
        EXPECT_NE(cameraParent->Position(), target) << "the camera is still on its way after six frames";
        ASSERT_TRUE(Settle());
        EXPECT_EQ(cameraParent->Position(), target);
    }
}

// The screen point whose viewport offset from the character, as the map works it out from a pointer
// press, is (sx·d, sy·d') with |d| = |d'| exactly when diagonal, or (dx, dy) otherwise.
std::optional<engine::Vector2> PointerAt(const engine::Camera& camera, Vector3 character, float dx, float dy, bool diagonal) {
    const float width = static_cast<float>(camera.PixelWidth());
    const float height = static_cast<float>(camera.PixelHeight());
    const auto offset = [&](engine::Vector2 screen) {
        const Vector3 viewport = camera.ScreenToViewportPoint({screen.x, screen.y, 0.0f});
        return engine::Vector2{viewport.x - character.x, viewport.y - character.y};
    };
    if (!diagonal) return engine::Vector2{(character.x + dx) * width, (character.y + dy) * height};
    float y = (character.y + dy) * height;
    for (int i = 0; i < 200; ++i, y = std::nextafter(y, 2.0f * height)) {
        const float wantedY = offset({0.0f, y}).y;
        float x = (character.x + std::copysign(std::fabs(wantedY), dx)) * width;
        for (int k = 0; k < 16; ++k) x = std::nextafter(x, 0.0f);
        for (int k = 0; k < 32; ++k, x = std::nextafter(x, 2.0f * width)) {
            const engine::Vector2 d = offset({x, y});
            if (std::fabs(d.x) == std::fabs(d.y) && (d.x > 0.0f) == (dx > 0.0f)) return engine::Vector2{x, y};
        }
    }
    return std::nullopt;
}

struct PointerCase {
    const char* name;
    float dx, dy;
    bool diagonal;
    Vector3Int step;
    float look;
};

TEST_F(MovementTest, APointerPressGoesTheWayItLiesFromTheCharacterAndDiagonalsCountAsUpOrDown) {
    const PointerCase cases[] = {
        {"diagonal up right", 0.06f, 0.06f, true, {0, 0, 1}, 0.0f},
        {"diagonal down right", 0.06f, -0.06f, true, {0, 0, -1}, 180.0f},
        {"diagonal up left", -0.06f, 0.06f, true, {0, 0, 1}, 0.0f},
        {"diagonal down left", -0.06f, -0.06f, true, {0, 0, -1}, 180.0f},
        {"clearly right", 0.3f, 0.05f, false, {1, 0, 0}, 90.0f},
        {"clearly left", -0.3f, -0.05f, false, {-1, 0, 0}, -90.0f},
    };
    // The camera looks a little to the right of and above the character, so that the character and the
    // diagonal presses around it lie in one binade of viewport units, where an exact diagonal exists. The
    // title, which would leave the camera at its own tilt, is skipped.
    EarlierStageInfo();
    Build({".C.",
           "COC",
           ".C."},
          [this] {
              map->noIntroForTest = true;
              camera->GetTransform()->SetLocalRotation(engine::Quaternion::Euler(55.0f, 18.0f, 0.0f));
          });
    const Vector3 character = camera->WorldToViewportPoint(map->PlayerModel()->Position());
    ASSERT_GT(character.x, 0.31f) << character.x;
    ASSERT_LT(character.x, 0.44f) << character.x;
    ASSERT_GT(character.y, 0.31f) << character.y;
    ASSERT_LT(character.y, 0.44f) << character.y;
    for (const PointerCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<engine::Vector2> point = PointerAt(*camera, character, c.dx, c.dy, c.diagonal);
        ASSERT_TRUE(point.has_value());
        PointerPress(*point);
        EXPECT_EQ(CurrentKey(), c.step);
        EXPECT_NEAR(AngleDiff(Look(), c.look), 0.0f, 0.01f);
        Press(KeyCode::Escape);
        ASSERT_TRUE(Settle());
        ASSERT_EQ(CurrentKey(), Vector3Int(0, 0, 0));
    }
}

// Coming back from a play or the latency test, the character stands at once on the tile in front of the
// gate it left through, facing away from it; a track with no such tile leaves it on the origin.
struct ReturnCase {
    const char* name;
    orbeat::SceneType previous;
    TrackType type;
    int number;
    std::optional<Vector3Int> front;
};

TEST_F(MovementTest, BackFromAPlayTheCharacterStandsInFrontOfItsGateAtOnce) {
    const ReturnCase cases[] = {
        {"tutorial 1", orbeat::SceneType::Play, TrackType::Tutorial, 1, Vector3Int{1, 0, 1}},
        {"stage 0", orbeat::SceneType::Play, TrackType::Stage, 0, Vector3Int{2, 0, 1}},
        {"the special stage", orbeat::SceneType::Play, TrackType::Special, 0, Vector3Int{3, 0, 1}},
        {"the latency test", orbeat::SceneType::Latency, TrackType::Latency, 0, Vector3Int{4, 0, 1}},
        {"a tutorial without a tile", orbeat::SceneType::Play, TrackType::Tutorial, 2, std::nullopt},
        {"a negative track number", orbeat::SceneType::Play, TrackType::Tutorial, -1, std::nullopt},
        {"the ending", orbeat::SceneType::Ending, TrackType::Stage, 0, std::nullopt},
    };
    for (const ReturnCase& c : cases) {
        SCOPED_TRACE(c.name);
        orbeat::StageInfo& info = EarlierStageInfo();
        info.SetPreviousSceneType(c.previous);
        info.SetTrackType(c.type);
        info.trackNumber = c.number;
        Build({"CCCCC",
               "O...."},
              [this] {
                  map->mapTileFrontTutorials = {Tile(0, 1), Tile(1, 1)};
                  map->mapTileFrontStages = {Tile(2, 1)};
                  map->mapTileFrontSpecials = {Tile(3, 1)};
                  map->mapTileFrontLatency = Tile(4, 1);
              });
        const Vector3Int expected = c.front.value_or(Vector3Int{0, 0, 0});
        EXPECT_EQ(CurrentKey(), expected);
        EXPECT_EQ(playerParent->Position(), expected.ToVector3());
        EXPECT_EQ(cameraParent->Position(), expected.ToVector3());
        EXPECT_NEAR(AngleDiff(Look(), c.front ? 180.0f : 0.0f), 0.0f, 0.01f);
    }
}

} // namespace
