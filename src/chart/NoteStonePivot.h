#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace orbeat {

class NoteParams;

// The pivot of a note's stone, whose activation shows and hides the stone: the note actor takes its frame
// steps only while the stone shows, so that a long path costs a frame what its stones in sight cost.
class NoteStonePivot : public engine::Component {
public:
    engine::Ref<NoteParams> note; // the actor that moves this stone

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace orbeat
