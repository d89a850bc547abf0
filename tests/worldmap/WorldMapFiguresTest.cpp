#include "WorldMapFixture.h"

#include "content/CharacterTemplates.h"
#include "content/WorldMapLayout.h"
#include "persistence/SettingManager.h"
#include "persistence/UserDataManager.h"

#include "content/WorldMapSceneBuilder.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/KeyCode.h"
#include "engine/MeshFilter.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/TransformMatrix.h"

#include <algorithm>
#include <limits>
#include <string>

namespace worldmap {
namespace {

using engine::Quaternion;
using engine::Vector3Int;
using orbeat::Character;
using orbeat::CharacterTemplates;

// The name of the head mesh a character model wears ("DandyBoyHeadFar" for the far figure).
std::string HeadMeshOf(const engine::Transform* model) {
    const engine::GameObject* head = model ? model->GetGameObject()->FindChild("Hips/Torso/Head") : nullptr;
    const auto* filter = head ? head->GetComponent<engine::MeshFilter>() : nullptr;
    return filter && filter->SharedMesh() ? filter->SharedMesh()->Name() : "";
}

// The highest point of the models of the map (the title's background stands far off before it, out of
// the map's sight), world units.
float HighestPointOfTheMap(engine::Engine& engine) {
    float top = -std::numeric_limits<float>::infinity();
    for (engine::MeshFilter* filter : engine.FindObjectsOfType<engine::MeshFilter>()) {
        if (!filter->SharedMesh()) continue;
        const engine::Mesh& mesh = *filter->SharedMesh();
        const engine::Matrix4x4 model = engine::LocalToWorldMatrix(*filter->GetTransform());
        const engine::Vector3 low = mesh.BoundsMin(), high = mesh.BoundsMax();
        for (int corner = 0; corner < 8; ++corner) {
            const engine::Vector3 p = model.MultiplyPoint({corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z});
            if (p.z > -40.0f) top = std::max(top, p.y);
        }
    }
    return top;
}

} // namespace

// The map's still models go without the faces that look straight down, which holds only while its camera,
// from wherever it sees the map, is above everything on the map: through the title's swing down to the
// map, at every zoom, walking.
TEST_F(WorldMapTest, TheCameraLooksDownOnEverythingOnTheMap) {
    orbeat::UserDataManager::Ins()->SetForcedOpenChars();
    float lowestSight = std::numeric_limits<float>::infinity();
    const auto look = [&] {
        const engine::Vector3 eye = Map().cameraTrans->Position();
        // Farther off than the sight distance from the map's front, the camera sees none of it.
        if (eye.z > -10.0f - orbeat::WorldMapSceneBuilder::sightDistance) lowestSight = std::min(lowestSight, eye.y);
    };
    engine.LoadSceneImmediately(orbeat::WorldMapSceneBuilder::sceneName);
    for (int i = 0; i < 60 * 12 && !orbeat::UIManager::Ins()->additionalText->GetGameObject()->ActiveSelf(); ++i) {
        engine.RunFrame();
        look();
    }
    backend.Script().KeyAtFrame(backend.FramesDrawn() + 1, engine::KeyCode::Space);
    for (int i = 0; i < 60 * 10 && !Map().IsReadyToStart(); ++i) {
        engine.RunFrame();
        look();
    }
    ASSERT_TRUE(Map().IsReadyToStart());
    const float top = HighestPointOfTheMap(engine);
    for (int zoom = 0; zoom < 3; ++zoom) {
        if (zoom > 0) {
            orbeat::SettingManager::Ins()->SetOptionIndex(orbeat::OptionItem::Zoom, true);
            Map().SetCameraZoom();
        }
        for (const Vector3Int step : {Vector3Int::Left(), Vector3Int::Forward(), Vector3Int::Back(), Vector3Int::Right(), Vector3Int::Right()}) {
            Map().MoveIfPossible(step);
            for (int i = 0; i < 40; ++i) {
                engine.RunFrame();
                look();
            }
        }
    }
    EXPECT_GT(lowestSight, top + 0.5f) << "the lowest the camera sees the map from, against the top of the map's models";
}

// The map shows the characters' far figures: the player's, the board's other three, and the one a player
// chooses on the board and walks off with.
TEST_F(WorldMapTest, TheMapShowsTheFarFiguresAlsoAfterAChangeOnTheBoard) {
    orbeat::UserDataManager::Ins()->SetForcedOpenChars();
    LoadMap();
    EXPECT_EQ(HeadMeshOf(Map().PlayerModel()), "BrownGirlHeadFar");

    Map().MoveIfPossible(Vector3Int::Left());
    Map().MoveIfPossible(Vector3Int::Forward());
    ASSERT_EQ(Map().CurrentTile()->GetTransform()->Position(), orbeat::WorldMapLayout::Get().charBoardTile.ToVector3());
    Frames(30);
    int boardFigures = 0;
    for (int c = 1; c < 4; ++c) {
        const std::string name = CharacterTemplates::names[c];
        for (engine::GameObject* object : engine.Objects())
            if (object->Name() == name) {
                EXPECT_EQ(HeadMeshOf(object->GetTransform()), name + "HeadFar");
                ++boardFigures;
            }
    }
    EXPECT_EQ(boardFigures, 3);

    Map().MoveIfPossible(Vector3Int::Right());
    Frames(90);
    ASSERT_EQ(orbeat::SettingManager::Ins()->GetCharacter(), Character::DandyBoy);
    Map().MoveIfPossible(Vector3Int::Back());
    Frames(30);
    ASSERT_NE(Map().PlayerModel(), nullptr);
    EXPECT_EQ(Map().PlayerModel()->GetGameObject()->Name(), "DandyBoy");
    EXPECT_EQ(HeadMeshOf(Map().PlayerModel()), "DandyBoyHeadFar");
}

// Every gate, of a track or not, keeps its doorway toward the camera while its step, the tile's stone,
// takes the tile's random quarter turn as every other stone does.
TEST_F(WorldMapTest, GateArchesFaceTheCameraWhileTheirStepsTurn) {
    orbeat::UserDataManager::Ins()->SetForcedOpenChars();
    LoadMap();
    int gates = 0, turnedSteps = 0;
    for (const auto& [key, tile] : Map().mapTileDict) {
        ASSERT_TRUE(tile);
        const engine::GameObject* arch = tile->GetGameObject()->FindChild("Arch");
        if (!arch) continue;
        ++gates;
        EXPECT_LT(Quaternion::Angle(arch->GetTransform()->Rotation(), Quaternion::Identity()), 0.01f) << "gate at " << key.x << ", " << key.z;
        if (Quaternion::Angle(tile->GetTransform()->GetChild(0)->Rotation(), Quaternion::Identity()) > 1.0f) ++turnedSteps;
    }
    EXPECT_GE(gates, 9) << "the hub's latency, settings, quit and five tutorial gates, and the first world's";
    EXPECT_GT(turnedSteps, 0);
}

} // namespace worldmap
