#include "support/WorldMapFixture.h"

#include "content/CharacterTemplates.h"

using namespace worldmap;
using orbeat::Character;

namespace {

// The board stands behind its tile, which lies up from the origin: left and right on it turn the board.
const std::vector<std::string> boardMap = {"H",
                                           "O"};

class CharacterBoardTest : public WorldMapTest {
protected:
    orbeat::MapTileChangeCharParams* BoardTile() const { return Board(0, 1); }
    engine::Transform* Slot(int index) { return boardSlots.at(BoardTile()).at(static_cast<size_t>(index)); }
    float BoardYaw() { return Yaw(boardAxes.at(BoardTile())->LocalRotation()); }
    // The lock sign of a slot, or nullptr.
    engine::GameObject* LockOf(int slot) {
        for (engine::Transform* child : Slot(slot)->Children())
            if (child->GetGameObject()->Name() == "Lock") return child->GetGameObject();
        return nullptr;
    }
    std::string LockLabel(int slot) {
        engine::GameObject* lock = LockOf(slot);
        if (!lock) return "";
        return lock->GetComponentInChildren<engine::TextLabel>(true)->Text();
    }
    static std::string NameOf(Character character) { return orbeat::CharacterTemplates::names[static_cast<int>(character)]; }
};

// The first map of a run puts back the first character when the chosen one needs more yellow stars than the
// player has (50 per character, the number the run plays with whatever the scene set), unless all characters
// are forced open; later maps of the run do not.
struct ResetCase {
    const char* name;
    Character chosen;
    int clearedStages;
    int stars;
    bool isFOC;
    bool isEarlierEntry;
    Character expected;
    int sceneLevel = 50;
};

TEST_F(CharacterBoardTest, TheFirstMapOfARunPutsBackACharacterTheStarsDoNotOpen) {
    const ResetCase cases[] = {
        {"150 needed, 120 won", Character::HiphopBoy, 30, 5, false, false, Character::BrownGirl},
        {"150 needed, 150 won", Character::HiphopBoy, 50, 4, false, false, Character::HiphopBoy},
        {"100 needed, 100 won", Character::BlondeGirl, 25, 5, false, false, Character::BlondeGirl},
        {"100 needed, 99 won", Character::BlondeGirl, 33, 4, false, false, Character::BrownGirl},
        {"all characters forced open", Character::HiphopBoy, 0, 0, true, false, Character::HiphopBoy},
        {"a later map of the run", Character::HiphopBoy, 0, 0, false, true, Character::HiphopBoy},
        {"150 needed, 20 won, the scene asking 5 per character", Character::HiphopBoy, 10, 3, false, false, Character::BrownGirl, 5},
    };
    for (const ResetCase& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        settings.character = c.chosen;
        ClearStages(c.clearedStages, c.stars);
        progress.isFOC = c.isFOC;
        if (c.isEarlierEntry) EarlierStageInfo();
        Build(boardMap, [this, &c] { map->charStarCutLevel = c.sceneLevel; });
        EXPECT_EQ(Settings().GetCharacter(), c.expected);
        EXPECT_EQ(SettingsOnDisk().character, c.expected);
        EXPECT_EQ(map->PlayerModel()->GetGameObject()->Name(), NameOf(c.expected));
    }
}

// The first map of a run plays with 50 stars per character and the bridges as the stars open them, whatever
// the scene set for a test; a later map keeps what the scene set.
struct StarLevelCase {
    const char* name;
    bool isEarlierEntry;
    int level;
    const char* locks[4];
    int openBridges;
};

TEST_F(CharacterBoardTest, TheFirstMapOfARunPlaysWithFiftyStarsPerCharacter) {
    const StarLevelCase cases[] = {
        {"first map", false, 50, {"", "50", "100", "150"}, 8},
        {"later map", true, 10, {"", "", "20", "30"}, 10},
    };
    for (const StarLevelCase& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        ClearStages(8, 3);
        if (c.isEarlierEntry) EarlierStageInfo();
        Build({"H",
               "O0123456789"},
              [this] {
                  map->charStarCutLevel = 10;
                  map->allBridgesOnForTest = true;
              });
        EXPECT_EQ(map->CharStarCutLevel(), c.level);
        for (int slot = 1; slot < 4; ++slot) EXPECT_EQ(LockLabel(slot), c.locks[slot]) << "slot " << slot;
        int open = 0;
        for (engine::GameObject* bridge : bridges) open += bridge->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(open, c.openBridges);
    }
}

// BlondeGirl chosen with 120 yellow stars: the first three characters are free, HiphopBoy needs 150. Turning
// toward her only nudges the board, on real time, and nothing is chosen; while the board moves, presses on it
// do nothing and the character cannot leave; on the board no move animation plays.
TEST_F(CharacterBoardTest, ALockedCharacterOnlyNudgesTheBoard) {
    settings.character = Character::BlondeGirl;
    ClearStages(30, 5);
    Build(boardMap);
    orbeat::MapTileChangeCharParams& board = *BoardTile();
    EXPECT_EQ(LockOf(0), nullptr);
    EXPECT_EQ(LockOf(1), nullptr);
    EXPECT_EQ(Slot(2)->ChildCount(), 0) << "the chosen character walks the map";
    EXPECT_EQ(LockLabel(3), "150");
    EXPECT_NEAR(AngleDiff(BoardYaw(), 180.0f), 0.0f, 0.01f);

    Press(KeyCode::UpArrow);
    ASSERT_EQ(CurrentKey(), Vector3Int(0, 0, 1));
    EXPECT_EQ(map->PlayerModel()->Parent(), Slot(2));
    EXPECT_FALSE(playerAddAnim->IsPlaying()) << "stepping onto the board plays no hop";
    const int hits = HitTriggers();
    EXPECT_EQ(hits, 0);

    engine::Time::SetTimeScale(0.25f);
    const int sounds = ButtonSounds();
    Press(KeyCode::RightArrow);
    EXPECT_TRUE(board.IsRotating());
    EXPECT_EQ(ButtonSounds(), sounds + 1);
    float widest = AngleDiff(BoardYaw(), 180.0f);
    int frames = 1;

    Press(KeyCode::RightArrow);
    ++frames;
    EXPECT_EQ(ButtonSounds(), sounds + 1) << "a press while the board moves plays nothing";
    EXPECT_FALSE(board.ChangeTileAction(Vector3Int::Left()));
    Press(KeyCode::DownArrow);
    ++frames;
    EXPECT_EQ(CurrentKey(), Vector3Int(0, 0, 1)) << "the character cannot leave a moving board";
    EXPECT_EQ(map->PlayerModel()->Parent(), Slot(2));
    while (board.IsRotating() && frames < 100) {
        const float now = AngleDiff(BoardYaw(), 180.0f);
        if (std::fabs(now) > std::fabs(widest)) widest = now;
        Frames(1);
        ++frames;
    }
    engine::Time::SetTimeScale(1.0f);
    EXPECT_NEAR(widest, -13.5f, 0.6f) << "toward HiphopBoy's slot and back";
    EXPECT_GE(frames, 8);
    EXPECT_LE(frames, 11) << "about 0.15 s of real time at a quarter of the time scale";
    EXPECT_NEAR(AngleDiff(BoardYaw(), 180.0f), 0.0f, 0.01f);
    EXPECT_EQ(Settings().GetCharacter(), Character::BlondeGirl);
    EXPECT_EQ(SettingsOnDisk().character, Character::BlondeGirl);
    EXPECT_EQ(HitTriggers(), hits) << "no move animation on the board";
    EXPECT_FALSE(playerAddAnim->IsPlaying());

    Press(KeyCode::DownArrow);
    EXPECT_EQ(CurrentKey(), Vector3Int(0, 0, 0));
    EXPECT_EQ(map->PlayerModel()->Parent(), playerAddAnim->GetTransform());
    EXPECT_EQ(map->PlayerModel()->GetGameObject()->Name(), NameOf(Character::BlondeGirl));
    EXPECT_EQ(HitTriggers(), hits + 1) << "off the board the move animation plays again";
}

// Turning toward an open character chooses it and saves it at once, while the board turns a quarter turn
// over half a second of real time: from HiphopBoy on to BrownGirl it turns from +90° down to 0°. Characters
// are open by the forced-open flag or by their stars.
struct TurnCase {
    const char* name;
    Character from;
    KeyCode key;
    Character to;
    bool isFOC;
    int clearedStages;
    int stars;
    float fromYaw;
    float turn; // degrees the board turns, signed
};

TEST_F(CharacterBoardTest, TurningTowardAnOpenCharacterChoosesItWhileTheBoardTurns) {
    const TurnCase cases[] = {
        {"HiphopBoy on to BrownGirl, forced open", Character::HiphopBoy, KeyCode::RightArrow, Character::BrownGirl, true, 0, 0, 90.0f, -90.0f},
        {"HiphopBoy on to BrownGirl, 150 stars", Character::HiphopBoy, KeyCode::RightArrow, Character::BrownGirl, false, 50, 4, 90.0f, -90.0f},
        {"BlondeGirl on to HiphopBoy, forced open", Character::BlondeGirl, KeyCode::RightArrow, Character::HiphopBoy, true, 0, 0, 180.0f, -90.0f},
        {"BrownGirl back to HiphopBoy, forced open", Character::BrownGirl, KeyCode::LeftArrow, Character::HiphopBoy, true, 0, 0, 0.0f, 90.0f},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        settings.character = c.from;
        progress.isFOC = c.isFOC;
        ClearStages(c.clearedStages, c.stars);
        Build(boardMap);
        orbeat::MapTileChangeCharParams& board = *BoardTile();
        const int toSlot = static_cast<int>(c.to);
        EXPECT_NEAR(AngleDiff(BoardYaw(), c.fromYaw), 0.0f, 0.01f);
        EXPECT_EQ(LockOf(toSlot), nullptr);
        engine::Transform* next = Slot(toSlot)->GetChild(0);
        ASSERT_EQ(next->GetGameObject()->Name(), NameOf(c.to));
        Press(KeyCode::UpArrow);
        engine::Transform* previousModel = map->PlayerModel();
        ASSERT_EQ(previousModel->Parent(), Slot(static_cast<int>(c.from)));

        engine::Time::SetTimeScale(0.25f);
        const int sounds = ButtonSounds();
        Press(c.key);
        EXPECT_EQ(ButtonSounds(), sounds + 1);
        EXPECT_EQ(Settings().GetCharacter(), c.to);
        EXPECT_EQ(SettingsOnDisk().character, c.to);
        EXPECT_EQ(previousModel->GetGameObject()->GetComponent<engine::Animator>()->LastTrigger(), orbeat::StaticVariables::standTrigger);
        EXPECT_EQ(next->GetGameObject()->GetComponent<engine::Animator>()->LastTrigger(), orbeat::StaticVariables::sDanceTrigger);
        float previous = BoardYaw();
        EXPECT_NEAR(AngleDiff(previous, c.fromYaw), c.turn / 30.0f, 0.5f) << "one frame of the turn";
        int frames = 1;
        while (board.IsRotating() && frames < 200) {
            if (frames == 5) {
                EXPECT_FALSE(board.ChangeTileAction(Vector3Int::Left()));
                Press(KeyCode::LeftArrow);
                EXPECT_EQ(ButtonSounds(), sounds + 1) << "a press while the board turns plays nothing";
                Press(KeyCode::DownArrow);
                EXPECT_EQ(CurrentKey(), Vector3Int(0, 0, 1)) << "the character cannot leave a turning board";
                frames += 2;
            } else {
                Frames(1);
                ++frames;
            }
            const float now = BoardYaw();
            EXPECT_GE(AngleDiff(now, previous) * c.turn, -1e-3f) << "the board turns one way only";
            previous = now;
        }
        engine::Time::SetTimeScale(1.0f);
        EXPECT_GE(frames, 29);
        EXPECT_LE(frames, 32) << "half a second of real time at a quarter of the time scale";
        EXPECT_NEAR(AngleDiff(BoardYaw(), c.fromYaw + c.turn), 0.0f, 0.01f);
        EXPECT_EQ(Settings().GetCharacter(), c.to);

        Press(KeyCode::DownArrow);
        EXPECT_EQ(CurrentKey(), Vector3Int(0, 0, 0));
        EXPECT_EQ(map->PlayerModel(), next) << "the character now chosen walks off the board";
        EXPECT_EQ(next->Parent(), playerAddAnim->GetTransform());
        EXPECT_EQ(previousModel->Parent(), Slot(static_cast<int>(c.from)));
    }
}

} // namespace
