#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"

namespace engine {

// A clickable rectangle of the user interface. A click is a press (primary pointer button or a touch)
// that begins and ends over the button while it is the topmost target there, or Return while it is the
// currently selected element (engine::Input). Clicking selects it. The target image (the one on the same
// object unless set) is tinted by the button's state.
class Button : public Component {
public:
    // Called on every click, in the frame step of the frame in which the click ends.
    Event<>& OnClick() { return onClick; }
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    void SetTargetGraphic(Image* image) { target = Ref<Image>(image); }

    Color NormalColor() const { return normalColor; }
    void SetNormalColor(Color value) { normalColor = value; }
    Color HighlightedColor() const { return highlightedColor; }
    void SetHighlightedColor(Color value) { highlightedColor = value; }
    Color PressedColor() const { return pressedColor; }
    void SetPressedColor(Color value) { pressedColor = value; }
    Color SelectedColor() const { return selectedColor; }
    void SetSelectedColor(Color value) { selectedColor = value; }
    Color DisabledColor() const { return disabledColor; }
    void SetDisabledColor(Color value) { disabledColor = value; }

    // The pointer is over the button (topmost) in this frame, as of the last frame in which the pointer
    // moved or its button went down or up (or the first frame of the button's activation).
    bool IsHovered() const { return hovered; }
    bool IsPressed() const { return pressed; }
    // Clicks the button as a press would (when interactable).
    void Click();

protected:
    void Update() override;
    void OnDisable() override;

private:
    bool Owns(const GameObject* hit) const;
    void ApplyTint();

    Event<> onClick;
    Ref<Image> target;
    bool interactable = true;
    bool hovered = false;
    bool pointerOver = false;  // the last hit-test of the pointer found the button
    bool pointerKnown = false; // pointerOver and lastPointer hold a hit-test since the activation
    Vector2 lastPointer;
    bool pressed = false;
    int pressFinger = -1; // finger of the press, -1 for the pointer
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f};
    Color pressedColor{0.78f, 0.78f, 0.78f};
    Color selectedColor{0.96f, 0.96f, 0.96f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

} // namespace engine
