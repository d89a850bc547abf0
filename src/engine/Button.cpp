/*
 * Turns mouse, touch and Return key input into clicks and tints an image to match. Each Update
 * hit-tests the pointer, follows a press by mouse or by one finger until its release, then invokes
 * onClick at most once and applies the tint.
 */
#include "engine/Button.h"

#include "engine/CanvasOrder.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"

namespace engine {

// A hit on a child, such as a label, counts when the lookup through its parents leads to this
// button.
bool Button::Owns(const GameObject* hit) const { return hit && hit->GetComponentInParent<Button>() == this; }

void Button::Click() {
    if (!interactable) return;
    // Selected before the handlers run, so they see this button as the selected element.
    Input::SetSelectedElement(GetGameObject());
    onClick.Invoke();
}

void Button::Update() {
    const Ref<Button> self(this);
    // The pointer is hit-tested only when it moved or its button went down or up.
    const Vector2 pointer = Input::MousePosition();
    if (!pointerKnown || !(pointer == lastPointer) || Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0)) {
        pointerOver = Owns(CanvasOrder::TopmostTargetAt(pointer));
        lastPointer = pointer;
        pointerKnown = true;
    }
    hovered = interactable && pointerOver;
    if (!interactable) {
        pressed = false;
    } else {
        if (Input::GetMouseButtonDown(0) && hovered) {
            pressed = true;
            // -1 marks a mouse press; a mouse release therefore does not end a press held by a
            // finger.
            pressFinger = -1;
        }
        bool clicked = false;
        // Checked after the press, so a press and release within one frame still clicks.
        if (pressed && pressFinger < 0 && Input::GetMouseButtonUp(0)) {
            pressed = false;
            clicked = hovered;
        }
        for (int i = 0; i < Input::TouchCount(); ++i) {
            const Touch touch = Input::GetTouch(i);
            const bool over = Owns(CanvasOrder::TopmostTargetAt(touch.position));
            if (touch.phase == TouchPhase::Began && over && !pressed) {
                pressed = true;
                pressFinger = touch.fingerId;
            } else if (pressed && touch.fingerId == pressFinger &&
                       (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled)) {
                pressed = false;
                pressFinger = -1;
                // Canceled releases the button without a click, as does a finger lifted elsewhere.
                clicked = clicked || (touch.phase == TouchPhase::Ended && over);
            }
        }
        if (Input::SelectedElement() == GetGameObject() && Input::GetKeyDown(KeyCode::Return)) clicked = true;
        if (clicked) Click();
    }
    // A click may destroy the button's object; tint only what is still there.
    if (self) ApplyTint();
}

void Button::OnDisable() {
    // Forces a new hit test after enabling, even if the pointer has not moved.
    pointerKnown = false;
    hovered = false;
    pressed = false;
    ApplyTint();
}

void Button::ApplyTint() {
    Image* image = target ? target.Get() : GetComponent<Image>();
    if (!image) return;
    Color tint = normalColor;
    // The first match wins: a selected button under the pointer shows highlightedColor, not
    // selectedColor.
    if (!interactable) tint = disabledColor;
    else if (pressed) tint = pressedColor;
    else if (hovered) tint = highlightedColor;
    else if (Input::SelectedElement() == GetGameObject()) tint = selectedColor;
    image->SetTint(tint);
}

} // namespace engine
