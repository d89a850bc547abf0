#include "WorldMapFixture.h"

#include "content/CharacterTemplates.h"
#include "content/WorldMapLayout.h"
#include "persistence/SettingManager.h"
#include "persistence/UserDataManager.h"

#include "engine/GameObject.h"
#include "engine/MeshFilter.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"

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

} // namespace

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
