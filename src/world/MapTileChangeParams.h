#pragma once

#include "world/MapTileParams.h"

#include "engine/GameObject.h"

namespace orbeat {

class TextChanger;

// The speed tile in front of a stage, tutorial or special gate: left and right presses (there is no tile to
// either side) choose the song speed of the next play, between 1.0 and 3.0 times. A stage not cleared yet
// is always played at normal speed: its tile shows neither arrows nor label and ignores the presses.
class MapTileChangeParams : public MapTileParams {
public:
    // Set in the scene.
    engine::Ref<engine::GameObject> leftArrow;    // arrow signs beside the label, each with a clip player
    engine::Ref<engine::GameObject> rightArrow;
    engine::Ref<engine::GameObject> speedTextObj; // the label, showing the speed through a text changer

    static constexpr int minSongSpeed = 10;
    static constexpr int maxSongSpeed = 30;

    // Chosen song speed in tenths of normal speed; 10 whenever the map is loaded, never saved.
    int SongSpeed() const { return songSpeed; }
    // A press toward direction found no tile: Left slows down, Right speeds up (within 10 to 30), playing
    // the arrow's clip; any press refreshes the label (songSpeed / 10 with one decimal). Nothing on a stage
    // without stars.
    void ChangeTileAction(engine::Vector3Int direction);

protected:
    void Start() override;

private:
    bool HasStars() const;
    static void PlayArrow(engine::Ref<engine::ClipPlayer>& anim, const engine::Ref<engine::GameObject>& arrow);

    int songSpeed = minSongSpeed;
    engine::Ref<TextChanger> speedText;
    engine::Ref<engine::ClipPlayer> leftArrowAnim;
    engine::Ref<engine::ClipPlayer> rightArrowAnim;
};

} // namespace orbeat
