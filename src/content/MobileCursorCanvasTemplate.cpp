/*
 * Registers a builder that makes a canvas root and hangs one button under it for each row of the
 * key table. A button is a rounded background that takes the presses, an arrow icon as its child,
 * and a MobileCursor holding the row's key string. Position and arrow direction both come from the
 * row, so a button is moved or turned in the table and not in the building code.
 */
#include "content/MobileCursorCanvasTemplate.h"

#include "content/ArrowSprites.h"
#include "content/UISprites.h"
#include "world/MobileCursor.h"
#include "world/WorldMapUIManager.h"

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"

#include <string>

namespace orbeat {

namespace {

using engine::Color;
using engine::Vector2;

constexpr Vector2 referenceSize{1920.0f, 1080.0f};
constexpr Color buttonColor{0.05f, 0.07f, 0.14f, 0.5f};
constexpr float iconSize = 84.0f;

struct Key {
    const char* key;
    int quarterTurns; // of the arrow picture, counter-clockwise from right
    Vector2 offset;   // from the cross's centre, in buttons
};
// The turns must agree with the offset: one quarter turn from right points up, as the first row's
// offset (0, 1) does.
constexpr Key keys[] = {{"F", 1, {0.0f, 1.0f}}, {"B", 3, {0.0f, -1.0f}}, {"L", 2, {-1.0f, 0.0f}}, {"R", 0, {1.0f, 0.0f}}};

void BuildButton(engine::GameObject* canvas, const Key& key) {
    using Template = MobileCursorCanvasTemplate;
    engine::GameObject* object = engine::GameObject::Create(std::string("MobileCursor") + key.key, canvas);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchors({1.0f, 0.0f}, {1.0f, 0.0f});
    rect->SetPivot({0.5f, 0.5f});
    // The anchor is the canvas's bottom right corner, so x counts leftwards as a negative. The
    // cross's centre lies 28 + 66 + 142 = 236 units in and 40 + 66 + 142 = 248 up. The right
    // button's centre is then at -236 + 142 = -94, which leaves 28 units between its edge and the
    // canvas's.
    rect->SetAnchoredPosition({-Template::crossRight + key.offset.x * Template::buttonStep,
                               Template::crossBottom + key.offset.y * Template::buttonStep});
    rect->SetSizeDelta({Template::buttonSize, Template::buttonSize});
    auto* background = object->AddComponent<engine::Image>();
    background->SetSprite(UISprites::RoundedSquare());
    background->SetColor(buttonColor);
    background->SetRaycastTarget(true);
    auto* button = object->AddComponent<engine::Button>();
    button->SetHighlightedColor({1.0f, 1.0f, 1.0f, 1.0f});
    button->SetPressedColor({0.55f, 0.55f, 0.6f, 1.0f});
    engine::GameObject* icon = engine::GameObject::Create("Icon", object);
    auto* iconRect = icon->AddComponent<engine::RectTransform>();
    iconRect->SetSizeDelta({iconSize, iconSize});
    auto* image = icon->AddComponent<engine::Image>();
    image->SetSprite(ArrowSprites::ButtonArrow(key.quarterTurns));
    image->SetColor(Color::White().WithAlpha(0.92f));
    object->AddComponent<MobileCursor>()->key = key.key;
}

} // namespace

void MobileCursorCanvasTemplate::Register() {
    engine::Resources::RegisterTemplate(WorldMapUIManager::mobileCursorCanvasPath, [] {
        engine::GameObject* root = engine::GameObject::Create("MobileCursorCanvas");
        auto* canvas = root->AddComponent<engine::Canvas>();
        canvas->SetReferenceResolution(referenceSize);
        canvas->SetMatchMode(engine::Canvas::ScreenMatchMode::MatchWidthOrHeight);
        canvas->SetMatchWidthOrHeight(1.0f);
        // Beneath the overlay canvas (sorting order 100) with its fades and screens.
        canvas->SetSortingOrder(50);
        for (const Key& key : keys) BuildButton(root, key);
        return root;
    });
}

} // namespace orbeat
