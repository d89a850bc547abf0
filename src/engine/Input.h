#pragma once

#include "engine/InputFrame.h"
#include "engine/Ref.h"

#include <string>

namespace engine {

class GameObject;

// The player's input of the current frame, read by components in any step of the frame.
class Input {
public:
    // True when key went down in this frame.
    static bool GetKeyDown(KeyCode key);
    // True when any key or the primary pointer button went down in this frame.
    static bool AnyKeyDown();
    // Characters typed in this frame.
    static const std::string& InputString() { return current.typedText; }
    // The moment this frame stands for, on the clock of the events' timestamps (InputFrame).
    static double FrameTimestamp() { return current.timestamp; }
    // Primary pointer button (button 0) went down, is held, went up this frame; other buttons are never set.
    static bool GetMouseButtonDown(int button) { return button == 0 && current.pointerWentDown; }
    static bool GetMouseButton(int button) { return button == 0 && current.pointerHeld; }
    static bool GetMouseButtonUp(int button) { return button == 0 && current.pointerWentUp; }
    // Pointer position in screen pixels, origin at the bottom left.
    static Vector2 MousePosition() { return current.pointerPosition; }
    static int TouchCount() { return static_cast<int>(current.touches.size()); }
    // The index-th touch of this frame; an empty touch for a bad index.
    static Touch GetTouch(int index);
    static const InputFrame& Frame() { return current; }

    // The user interface's currently selected element (a focused button), or absent.
    static GameObject* SelectedElement() { return selected.Get(); }
    static void SetSelectedElement(GameObject* element);

private:
    friend class Engine;
    static void SetFrame(InputFrame frame) { current = std::move(frame); }
    static void Reset();

    static inline InputFrame current;
    static inline Ref<GameObject> selected;
};

} // namespace engine
