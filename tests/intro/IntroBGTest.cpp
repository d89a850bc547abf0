/*
 * Checks how the title background hands out its monsters and sets its animators going. The
 * parameterised tests build a small scene with chosen numbers of places and templates, then
 * compare the children found under the places with the animators the background reports. The
 * random seed has to be set before the scene is built, since the placement is expected to vary
 * with it. The last test loads the real map instead and waits for the title animation before
 * reading triggers, flags and movement.
 */
#include "IntroFixture.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Template.h"
#include "engine/Transform.h"

#include <set>
#include <vector>

namespace intro {
namespace {

// A background of its own: monster places and monster templates named "Monster0", "Monster1", ...
struct PlacementCase {
    const char* name;
    int places;
    int templates;
};

class MonsterPlacementTest : public IntroTest, public ::testing::WithParamInterface<PlacementCase> {
protected:
    // Null until the first Build(); replaced, like the places, whenever the scene is built again.
    orbeat::IntroBG* background = nullptr;
    std::vector<engine::Transform*> places;

    void Build(const PlacementCase& c) {
        // The case is captured by copy, so the builder does not depend on the caller's reference.
        // The list is cleared inside because one test builds the scene six times, and five places
        // would otherwise grow to ten.
        engine::SceneManager::Register("IntroBGScene", [this, c] {
            places.clear();
            engine::GameObject* root = engine::GameObject::Create("IntroBG");
            background = root->AddComponent<orbeat::IntroBG>();
            for (int i = 0; i < c.templates; ++i) {
                const std::string name = "Monster" + std::to_string(i);
                // The name goes onto the created object, which lets Placed() tell which template a
                // monster came from.
                background->monsterPrefabList.emplace_back(name, [name] {
                    engine::GameObject* monster = engine::GameObject::Create(name);
                    monster->AddComponent<engine::Animator>();
                    return monster;
                });
            }
            for (int i = 0; i < c.places; ++i) {
                places.push_back(engine::GameObject::Create("Place" + std::to_string(i), root)->GetTransform());
                // Both lists are filled in the same order, so index i means the same place in the
                // test and in the background.
                background->monsterPosTransforms.emplace_back(places.back());
            }
        });
        engine.LoadSceneImmediately("IntroBGScene");
        engine.RunFrame();
    }
    // The names of the monsters standing on the places, in place order ("" for an empty place).
    std::vector<std::string> Placed() const {
        std::vector<std::string> names;
        for (engine::Transform* place : places)
            names.push_back(place->ChildCount() == 1 ? place->GetChild(0)->GetGameObject()->Name() : "");
        return names;
    }
};

TEST_P(MonsterPlacementTest, EveryPlaceGetsAMonsterOfAnotherTemplateWhileTemplatesLast) {
    const PlacementCase& c = GetParam();
    std::set<std::vector<std::string>> orders;
    // Fixed seeds keep the run repeatable while giving six chances for the order to differ.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        engine::Random::InitState(seed);
        Build(c);
        const std::vector<std::string> placed = Placed();
        const std::set<std::string> distinct(placed.begin(), placed.end());
        // Five places with seven templates fill five; with three templates, only the first three
        // places are filled.
        const int filled = std::min(c.places, c.templates);
        for (int i = 0; i < c.places; ++i) {
            engine::Transform* place = places[static_cast<size_t>(i)];
            const auto& animators = background->MonsterAnimators();
            // The list keeps an entry for an empty place too, and its size must hold before it is
            // indexed below.
            ASSERT_EQ(animators.size(), static_cast<size_t>(c.places));
            if (i < filled) {
                ASSERT_EQ(place->ChildCount(), 1) << "place " << i;
                EXPECT_EQ(animators[static_cast<size_t>(i)].Get(), place->GetChild(0)->GetGameObject()->GetComponent<engine::Animator>());
            } else {
                EXPECT_EQ(place->ChildCount(), 0) << "place " << i;
                EXPECT_FALSE(animators[static_cast<size_t>(i)]);
            }
        }
        // Empty places share the one name "", which adds a single entry: 5 places and 3 templates
        // give 3 + 1 = 4. A repeated monster would make the set smaller.
        EXPECT_EQ(distinct.size(), static_cast<size_t>(filled + (filled < c.places ? 1 : 0))) << "a monster shown twice";
        orders.insert(placed);
    }
    // The monsters stand in other places from one run to the next.
    if (c.places > 1 && c.templates > 1) {
        EXPECT_GT(orders.size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Placements, MonsterPlacementTest,
                         ::testing::Values(PlacementCase{"FivePlacesFiveTemplates", 5, 5},
                                           PlacementCase{"FivePlacesSevenTemplates", 5, 7},
                                           PlacementCase{"FewerTemplatesThanPlaces", 5, 3},
                                           PlacementCase{"NoTemplates", 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The game's own title background: five monsters of five kinds, dancing to the map music once the title
// starts, planets that spin and bounce at factors of their own.
TEST_F(IntroTest, TheTitleSetsItsMonstersDancingAndItsPlanetsGoing) {
    LoadMap();
    const orbeat::IntroBG* background = Background();
    ASSERT_NE(background, nullptr);
    std::set<std::string> kinds;
    for (const auto& animator : background->MonsterAnimators()) {
        ASSERT_TRUE(animator);
        kinds.insert(animator->GetGameObject()->Name());
    }
    EXPECT_EQ(kinds.size(), background->monsterPosTransforms.size());
    // AnimationStarted looks only at the first spinning planet, so the other planets' flags are
    // checked below.
    ASSERT_TRUE(RunUntil(AnimationStarted));
    for (const auto& animator : background->MonsterAnimators()) {
        EXPECT_EQ(animator->TriggerCount(orbeat::StaticVariables::danceTrigger), 1);
        EXPECT_FLOAT_EQ(animator->GetFloat(orbeat::StaticVariables::bPMString), orbeat::StaticVariables::worldMapBPM);
    }
    const auto check = [](const std::vector<engine::Ref<engine::Animator>>& planets, const char* flag) {
        std::set<float> factors;
        for (const auto& planet : planets) {
            EXPECT_TRUE(planet->GetBool(flag));
            const float factor = planet->GetFloat("varFactor");
            EXPECT_GE(factor, 0.5f);
            EXPECT_LE(factor, 1.0f);
            factors.insert(factor);
        }
        // Needs at least two planets with different factors; a list of one would fail.
        EXPECT_GT(factors.size(), 1u) << flag;
    };
    // The front() calls below need both lists to hold something.
    ASSERT_FALSE(background->spinningPlanets.empty());
    ASSERT_FALSE(background->dungDungPlanets.empty());
    check(background->spinningPlanets, "isSpinning");
    check(background->dungDungPlanets, "isDungDung");
    // A spinning planet turns, a bouncing one leaves its rest height.
    engine::Transform* spinner = background->spinningPlanets.front()->GetTransform()->GetChild(0);
    engine::Transform* bouncer = background->dungDungPlanets.front()->GetTransform()->GetChild(0);
    // Rotation and height are copied before the ten frames run, to compare against afterwards.
    const engine::Quaternion turned = spinner->LocalRotation();
    const float rest = bouncer->LocalPosition().y;
    Frames(10);
    EXPECT_FALSE(spinner->LocalRotation() == turned);
    EXPECT_GT(bouncer->LocalPosition().y, rest);
}

} // namespace
} // namespace intro
