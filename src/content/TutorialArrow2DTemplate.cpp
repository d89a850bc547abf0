/*
 * Registers with Resources the callback that builds the tutorial's screen arrow. The callback
 * makes a root placed by its centre, a child that draws the picture, and a TurnedArrowImage on the
 * root that holds the child's image and four sprites, one for each turn count, so the picture can
 * be swapped without rebuilding the node.
 */
#include "content/TutorialArrow2DTemplate.h"

#include "content/ArrowSprites.h"
#include "content/TurnedArrowImage.h"
#include "world/WorldMapUIManager.h"

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"

namespace orbeat {

namespace {

constexpr engine::Vector2 arrowSize{150.0f, 150.0f};

} // namespace

void TutorialArrow2DTemplate::Register() {
    engine::Resources::RegisterTemplate(WorldMapUIManager::tutorialArrow2DPath, [] {
        engine::GameObject* root = engine::GameObject::Create("TutorialArrow2D");
        auto* rect = root->AddComponent<engine::RectTransform>();
        rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetSizeDelta(arrowSize);
        engine::GameObject* pictureNode = engine::GameObject::Create("Picture", root);
        auto* pictureRect = pictureNode->AddComponent<engine::RectTransform>();
        pictureRect->SetSizeDelta(arrowSize);
        auto* picture = pictureNode->AddComponent<engine::Image>();
        picture->SetSprite(ArrowSprites::GuideArrow(0));
        // The map's pointer presses pass through it.
        picture->SetRaycastTarget(false);
        auto* turned = root->AddComponent<TurnedArrowImage>();
        turned->picture = picture;
        // Slot n holds GuideArrow(n) for n from 0 to 3. Slot 0 matches the sprite the image starts
        // with.
        for (int turns = 0; turns < 4; ++turns) turned->sprites[static_cast<size_t>(turns)] = ArrowSprites::GuideArrow(turns);
        return root;
    });
}

} // namespace orbeat
