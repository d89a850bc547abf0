#pragma once

#include <functional>
#include <vector>

namespace orbeat {

// Counts the player's presses of this frame for the judge, the play flow's waits, the latency test and
// the world map's intro.
class InputManager {
public:
    // How many presses the player made in this frame; 0 means none. Counts typed characters, the four
    // arrow keys that went down and touches that began; mouse buttons do not count. 0 while a blocking
    // panel is open or a user-interface element is selected.
    static int InputLength();
    // This frame's presses (InputLength of them) in the order they were made: for each, the real seconds
    // between the press and the moment the frame stands for (engine::Input::FrameTimestamp), never below 0.
    // A press at the frame's moment is 0.
    static std::vector<double> PressAges();
    // A panel that swallows presses while it is open (the pause menu, the settings screen) registers
    // how to tell whether it is open; returns a token for RemoveBlockingPanel.
    static int AddBlockingPanel(std::function<bool()> isOpen);
    static void RemoveBlockingPanel(int token);
};

} // namespace orbeat
