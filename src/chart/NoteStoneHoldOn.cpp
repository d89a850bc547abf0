/*
 * Grows the column and lifts its cap together: distance 2 gives y scale 21 and cap height 2.3.
 */
#include "chart/NoteStoneHoldOn.h"

namespace orbeat {

void NoteStoneHoldOn::StoneScaleYUp(float distance) {
    if (engine::Transform* column = scaleYUpTrans.Get()) column->SetLocalScale({1.0f, distance * 10.0f + 1.0f, 1.0f});
    if (engine::Transform* cap = posYUpTrans.Get()) cap->SetLocalPosition({0.0f, distance + 0.3f, 0.0f});
}

} // namespace orbeat
