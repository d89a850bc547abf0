#pragma once

#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/TextLabel.h"

namespace orbeat {

// The showcase's live readout: starts the song once its clip has loaded, shows its position and the
// button's click count.
class DemoStatus : public engine::Component {
public:
    engine::Ref<engine::AudioSource> music;
    engine::Ref<engine::TextLabel> songLabel;
    engine::Ref<engine::TextLabel> clickLabel;

    // Counts one click of the showcase's button.
    void CountClick();
    int Clicks() const { return clicks; }

protected:
    void Start() override;
    void Update() override;

private:
    void ShowClicks();

    int clicks = 0;
    bool started = false;
};

} // namespace orbeat
