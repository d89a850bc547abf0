#pragma once

#include "core/GameTypes.h"

namespace orbeat {

class StageInfo;

// The path shapes and unit angle of every track, as a gate hands them to StageInfo.SetStageStatus: stages by
// their world (number div 10) and place in it (number mod 10), tutorials all straight, the special stage
// its own.
class TrackShapes {
public:
    // Calls stageInfo.SetStageStatus with the shapes of track number of family trackType (after the caller
    // has set trackNumber and the track type).
    static void Apply(StageInfo& stageInfo, TrackType trackType, int number);
    // The stage table: go and come types of FrontFromLeft and Left notes, and the unit angle in degrees.
    static void StageShapes(int stageNumber, Coordinate& goFFL, Coordinate& goLeft, Coordinate& comeFFL,
                            Coordinate& comeLeft, float& unitAngle);
};

} // namespace orbeat
