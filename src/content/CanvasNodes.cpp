/*
 * Builds canvas objects in two steps: a placing method creates a child with its RectTransform,
 * then an adding method puts an image or label on that object. Nothing is kept between calls. Each
 * method returns what it made, so a caller can adjust it further.
 */
#include "content/CanvasNodes.h"

#include "persistence/TextChanger.h"

#include "engine/RectTransform.h"

namespace orbeat {

using namespace engine;

GameObject* CanvasNodes::Node(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 pivot, Vector2 position,
                              Vector2 size) {
    GameObject* object = GameObject::Create(name, parent);
    auto* rect = object->AddComponent<RectTransform>();
    // With both anchors on one point, the size delta is the rectangle's whole size, whatever the
    // parent measures.
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(pivot);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return object;
}

GameObject* CanvasNodes::Centered(const std::string& name, GameObject* parent, Vector2 position, Vector2 size) {
    return Node(name, parent, center, center, position, size);
}

GameObject* CanvasNodes::Stretched(const std::string& name, GameObject* parent, float margin) {
    GameObject* object = GameObject::Create(name, parent);
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // With anchors on opposite corners, the size delta adds to the parent's size, so margin counts
    // twice, once per side: margin 10 in a 200 by 100 parent gives 220 by 120. A negative margin
    // insets.
    rect->SetSizeDelta({margin * 2.0f, margin * 2.0f});
    return object;
}

Image* CanvasNodes::AddImage(GameObject* object, Color color, std::shared_ptr<Texture2D> sprite, bool catchesPointer) {
    auto* image = object->AddComponent<Image>();
    image->SetColor(color);
    image->SetSprite(std::move(sprite));
    image->SetRaycastTarget(catchesPointer);
    return image;
}

TextLabel* CanvasNodes::AddLabel(GameObject* object, const std::string& text, float fontSize, TextAlignment alignment,
                                 Color color) {
    auto* label = object->AddComponent<TextLabel>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetAlignment(alignment);
    label->SetAutoFit(true);
    label->SetColor(color.r, color.g, color.b, color.a);
    return label;
}

TextChanger* CanvasNodes::AddLocalized(GameObject* object, const std::string& key, float fontSize, TextAlignment alignment,
                                       Color color) {
    // The label starts empty; its text is left to the changer on the same object.
    AddLabel(object, "", fontSize, alignment, color);
    auto* changer = object->AddComponent<TextChanger>();
    changer->SetKey(key);
    return changer;
}

} // namespace orbeat
