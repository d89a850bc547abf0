#pragma once

#include "engine/Backend.h"
#include "engine/headless/HeadlessAudioDevice.h"
#include "engine/headless/InputScript.h"

#include <cstdint>
#include <functional>

namespace engine {

// The virtual-time backend every test runs on: frames of a fixed virtual frame time (1/60 s unless set),
// audio players that advance with virtual time × pitch, scripted input, no drawing.
class HeadlessBackend : public Backend {
public:
    float BeginFrame() override;
    void GatherInput(InputFrame& frame) override;
    AudioDevice& Audio() override { return audio; }
    void Draw(Engine&) override { ++framesDrawn; }
    bool QuitRequested() const override { return false; }

    // Real seconds every frame lasts.
    void SetFrameTime(float seconds) { frameTime = [seconds](int64_t) { return seconds; }; }
    // Real seconds of frame number n (1 for the first frame), for jittery frame times.
    void SetFrameTimeFunction(std::function<float(int64_t frame)> function) { frameTime = std::move(function); }
    InputScript& Script() { return script; }
    HeadlessAudioDevice& VirtualAudio() { return audio; }
    // Virtual real seconds since the first frame began.
    double RealTime() const { return realTime; }
    int64_t FramesDrawn() const { return framesDrawn; }

private:
    HeadlessAudioDevice audio;
    InputScript script;
    std::function<float(int64_t)> frameTime = [](int64_t) { return 1.0f / 60.0f; };
    int64_t frame = 0;
    double realTime = 0.0;
    int64_t framesDrawn = 0;
};

} // namespace engine
