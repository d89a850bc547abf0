#pragma once

#include "support/PlayHarness.h"

namespace playflow {

using orbeat::TrackType;

// The play flow's tests run on the shared play harness.
class PlayFlowTest : public support::PlayHarness {};

} // namespace playflow
