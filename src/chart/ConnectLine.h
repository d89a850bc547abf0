#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

#include <functional>

namespace orbeat {

class NoteParams;

// The bar between two notes that follow each other within a few ticks. It spans the two stones while they
// approach; once the end note is taken it stays fixed under the start note's stone pivot.
class ConnectLine : public engine::Component {
public:
    // True once the play flow has finished the attempt (success or defeat); set by the play flow, which
    // builds on the chart. Empty: no play flow, never finished.
    static inline std::function<bool()> isPlayFinished;

    engine::Ref<engine::Transform> scaleTrans; // the bar, stretched along its local z
    engine::Ref<NoteParams> startNote;
    engine::Ref<NoteParams> endNote;
    bool isFirstStop = false; // the line no longer follows the notes

protected:
    void Start() override;
    void Update() override;

private:
    // Places the line at the start stone, looking at the end stone, as long as the distance between them.
    void SetTransform();
};

} // namespace orbeat
