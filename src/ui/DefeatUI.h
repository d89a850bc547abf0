#pragma once

#include "ui/HitErrorHistogram.h"
#include "ui/ResultPanel.h"

#include "engine/TextLabel.h"

namespace orbeat {

class TextChanger;

// The panel that slides in after a defeat: its boxes one after another, the Too Late and Too Early rows,
// the heart-rate row when asked for, and the attempt's hit errors with the hint to retry.
class DefeatUI : public ResultPanel<DefeatUI> {
public:
    // Set on the template.
    engine::Ref<engine::GameObject> defeatUIPanel;
    engine::Ref<engine::TextLabel> tooLateDefeatText;  // caption of the first row
    engine::Ref<engine::TextLabel> tooEarlyDefeatText; // caption of the second row
    engine::Ref<engine::TextLabel> tooLateCountText;
    engine::Ref<engine::TextLabel> tooEarlyCountText;
    engine::Ref<engine::GameObject> heartRateLine;
    engine::Ref<TextChanger> heartRateObj; // its key is set on the template; takes the rate and the hearts
    engine::Ref<engine::GameObject> retryTextObj;
    engine::Ref<HitErrorHistogram> hitErrorHistogram; // shown with the hint to retry

    // Sets the rows and starts the sequence. In the perfect mode Early and Late count as misses, so the
    // rows read "(Too) Late" and "(Too) Early" and add them in. heartRate is a fraction (0.25 shows 25.0),
    // avgHearts a number of hearts; both are shown only when isHeartRate.
    void Play(int late, int early, int tooLate, int tooEarly, bool isPerfectMode, bool isHeartRate, float heartRate,
              float avgHearts);
    // Stops the sequence; counts to "0", heart-rate row, hint and panel hidden, boxes outside.
    void ResetToReadyState();
    // Hides or shows the panel without touching its sequence (while the pause menu is open).
    void Pause();
    void UnPause();
    // The panel is shown.
    bool IsActive() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetToReadyState();
    engine::Routine Sequence(bool isHeartRate, float heartRate, float avgHearts);
};

} // namespace orbeat
