/*
 * Scales the speed by frame time and turns about a world axis, so an object's tilt does not tip
 * the axis.
 */
#include "content/demo/Spinner.h"

#include "engine/Time.h"
#include "engine/Transform.h"

namespace orbeat {

void Spinner::Update() { GetTransform()->Rotate(axis, degreesPerSecond * engine::Time::DeltaTime(), engine::Space::World); }

} // namespace orbeat
