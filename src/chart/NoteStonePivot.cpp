/*
 * Passes its own enabling and disabling on to the note actor as the switch for frame steps.
 */
#include "chart/NoteStonePivot.h"

#include "chart/NoteParams.h"

namespace orbeat {

void NoteStonePivot::OnEnable() {
    if (NoteParams* actor = note.Get()) actor->SetTakesFrameSteps(true);
}

void NoteStonePivot::OnDisable() {
    if (NoteParams* actor = note.Get()) actor->SetTakesFrameSteps(false);
}

} // namespace orbeat
