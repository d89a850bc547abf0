#pragma once

#include "core/GameTypes.h"

#include "engine/Component.h"
#include "engine/MeshFilter.h"
#include "engine/Ref.h"
#include "engine/TextLabel.h"

#include <vector>

namespace orbeat {

class MapTileParams;
class TextChanger;

// The headstone beside a gate: the stage number, the song's name, its genre and tempo, the time played
// with the heart-item chance it has earned, the best cleared speed and the stars won. It stands under a tile
// of its gate, whose stage number and track type it shows.
class HeadStone : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<engine::TextLabel> songNameTMP; // the song's name, as it is in every language
    engine::Ref<TextChanger> stageNumberText;
    engine::Ref<TextChanger> addInfoText;       // genre and tempo
    engine::Ref<TextChanger> itemChanceText;    // time and heart-item chance
    engine::Ref<TextChanger> speedRecordText;
    engine::Ref<engine::MeshFilter> firstStar;  // green once the stage is cleared
    std::vector<engine::Ref<engine::MeshFilter>> otherStars; // stars 2 to 5, yellow when won

    // Rebuilds the time line after the play mode or the extra-heart setting changed.
    void ResetPlayOrClearTimeInfo();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // The tile this headstone stands on, the stage-number key and the track type it shows.
    const MapTileParams* GetStoneInfo(const char*& key, TrackType& type, SongInfo& song) const;
    void SetPlayOrClearTimeInfo(const MapTileParams& tile, TrackType type, bool isntClearYet);
    void SetSpeedRecordAndStarMesh(const MapTileParams& tile, TrackType type, int stars);
};

} // namespace orbeat
