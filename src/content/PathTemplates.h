#pragma once

#include <string>

namespace orbeat {

class MidiManager;

// The path's templates: the note actor, the five stone sets, the connection bar, the finish line and the heart
// item; the stones themselves come from StoneModels. The seven monsters live at
// MonsterPath and are registered by MonsterTemplates.
class PathTemplates {
public:
    static void Register();
    // Hands the play scene's path templates to the chart's manager, as the play scene does.
    static void AssignTo(MidiManager& midiManager);

    static constexpr const char* notePath = "Play/Note";
    static constexpr const char* connectLinePath = "Play/ConnectLine";
    static constexpr const char* finishLinePath = "Play/FinishLine";
    static constexpr const char* heartItemPath = "Play/Item_Heart";
    // The monster template for a name ("Sixteenth", "Eighth", "Triplet", "EighthDot", "Fourth", "Question",
    // "Freeze").
    static std::string MonsterPath(const std::string& kind);
};

} // namespace orbeat
