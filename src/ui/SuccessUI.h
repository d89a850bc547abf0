#pragma once

#include "ui/HitErrorHistogram.h"
#include "ui/ResultPanel.h"

#include "engine/Image.h"
#include "engine/TextLabel.h"
#include "engine/Texture2D.h"

#include <memory>
#include <string>
#include <vector>

namespace orbeat {

// The panel that slides in after a clear: its boxes one after another, then the five judgement counts, the
// stars (the first green, the others yellow, the rest grey), the penalty note when a star was taken off, and
// the attempt's hit errors with the hint to continue.
class SuccessUI : public ResultPanel<SuccessUI> {
public:
    // Set on the template.
    engine::Ref<engine::GameObject> successUIPanel;
    // The count labels; each object also has a clip player with its pop.
    engine::Ref<engine::TextLabel> perfectCountText;
    engine::Ref<engine::TextLabel> lateCountText;
    engine::Ref<engine::TextLabel> earlyCountText;
    engine::Ref<engine::TextLabel> tooLateCountText;
    engine::Ref<engine::TextLabel> tooEarlyCountText;
    // Five star images, each object with a clip player.
    std::vector<engine::Ref<engine::Image>> starImages;
    std::shared_ptr<engine::Texture2D> greenStarSp;
    std::shared_ptr<engine::Texture2D> yellowStarSp;
    std::shared_ptr<engine::Texture2D> grayStarSp;
    engine::Ref<engine::GameObject> goHomeTextObj;  // hint to continue
    engine::Ref<engine::GameObject> penaltyTextObj; // the star that was taken off
    engine::Ref<HitErrorHistogram> hitErrorHistogram; // shown with the hint to continue

    // Shows the panel and starts the sequence. stars is 1 to 5 (more than the images are not shown);
    // isPenalty shows the penalty note with the first star.
    void Play(int perfect, int late, int early, int tooLate, int tooEarly, int stars, bool isPenalty);
    // Stops the sequence; counts to "0", stars grey, pops undone, panel hidden with its boxes outside.
    void ResetToReadyState();
    // Hides or shows the panel without touching its sequence (while the pause menu is open).
    void Pause();
    void UnPause();
    // The panel is shown.
    bool IsActive() const;
    // The text key of the hint to continue: where the press after the panel leads.
    void SetGoOnKey(const std::string& key);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetToReadyState();
    std::vector<engine::TextLabel*> CountLabels() const;
    engine::Routine Sequence(std::vector<int> counts, int stars, bool isPenalty);
};

} // namespace orbeat
