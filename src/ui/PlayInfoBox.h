#pragma once

#include "core/GameTypes.h"
#include "core/OverlayPanel.h"
#include "ui/UIManager.h"

#include "engine/ClipPlayer.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/TextLabel.h"
#include "engine/Texture2D.h"
#include "engine/Vector2.h"

#include <memory>

namespace orbeat {

class TextChanger;

// The box shown over a play: the track's kind, number and song, the song speed, the play-mode sign and the
// monster line, and the notes played so far as a number and a progress bar.
class PlayInfoBox : public OverlayPanel<PlayInfoBox, UIManager> {
public:
    // Set on the template.
    engine::Ref<TextChanger> stageOrTutorialText;
    engine::Ref<engine::TextLabel> stageNumberText;
    engine::Ref<engine::TextLabel> songNameText;
    engine::Ref<engine::TextLabel> currentNoteText;
    engine::Ref<engine::TextLabel> totalNoteText;
    engine::Ref<engine::RectTransform> noteProgressBarRect;      // only its width grows
    engine::Ref<engine::RectTransform> noteProgressBarOuterRect; // the frame; only its width is read
    engine::Ref<engine::ClipPlayer> noteCountUpAnim;              // replayed on every counted note
    engine::Ref<TextChanger> speedText;
    engine::Ref<TextChanger> monsterFreqText;
    engine::Ref<TextChanger> modeText;
    engine::Ref<engine::Image> modeImage;
    std::shared_ptr<engine::Texture2D> normalModeSp;
    std::shared_ptr<engine::Texture2D> threeStarModeSp;
    std::shared_ptr<engine::Texture2D> fourStarModeSp;
    std::shared_ptr<engine::Texture2D> perfectModeSp;

    // Growth of the bar per counted note, canvas units (y is 0).
    engine::Vector2 UnitProgressBarLength() const { return unitProgressBarLength; }
    // The bar's size as placed, recorded at creation.
    engine::Vector2 InitProgressBarLength() const { return initProgressBarLength; }

    // Fills the box for the selected track (StageInfo) and the current settings; after totalNoteCount
    // counted notes the bar is 8 units narrower than its frame. A total below 1 leaves the bar still.
    void SetInfoBox(int totalNoteCount);
    // Counter to 0, bar to its placed size.
    void ResetNoteCount();
    // Shows noteCount notes played, grows the bar by one step and replays the count-up clip.
    void NoteCountUp(int noteCount);
    // The play-mode sign and its line; Normal depends on the song speed and the track type.
    void ChangeModeSign(PlayMode playMode);
    // The monster line; a track without corners has no monsters whatever the setting.
    void ChangeMonsterFreqSign(MonsterFreq monsterFreq);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Vector2 unitProgressBarLength;
    engine::Vector2 initProgressBarLength;
};

} // namespace orbeat
