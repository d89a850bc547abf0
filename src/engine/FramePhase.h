#pragma once

#include <array>

namespace engine {

// The phases of one frame, in the order the engine runs them. This list is the one place that declares
// the frame's order.
enum class FramePhase {
    Input,            // backend paces the frame; the player's input of the frame is gathered
    Time,             // unscaled frame time; scaled = unscaled (at most 1/3 s) × time scale
    FixedSteps,       // as many 0.02 s fixed steps of scaled time as have come due: FixedUpdate, rigid bodies
    FirstFrameSteps,  // Start of every active, enabled component that has not started
    FrameSteps,       // Update of every active, enabled component
    Routines,         // timed routines whose wait is over resume
    LateSteps,        // LateUpdate of every active, enabled component
    Draw,             // the backend draws
    EndOfFrame,       // destroyed objects go (destruction steps run), then a requested scene load happens
};

constexpr std::array<FramePhase, 9> FrameOrder{
    FramePhase::Input,     FramePhase::Time,      FramePhase::FixedSteps,
    FramePhase::FirstFrameSteps, FramePhase::FrameSteps, FramePhase::Routines,
    FramePhase::LateSteps, FramePhase::Draw,      FramePhase::EndOfFrame,
};

} // namespace engine
