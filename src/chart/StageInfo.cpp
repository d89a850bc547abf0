/*
 * Turns the selected track's path shapes and unit angle into the numbers the path needs: radius,
 * reverse-circle steps, stone-on counts, and corner, hold and heart-item rates. Initialize saves
 * the template's rates once, and SetStageStatus then recomputes everything for a track,
 * overwriting the working rates in tuning. The track number and type must be set before
 * SetStageStatus, because the corner rates depend on them. Song queries pass straight through to
 * SongCatalogue.
 */
#include "chart/StageInfo.h"

#include "chart/SongCatalogue.h"

#include <algorithm>
#include <cmath>

namespace orbeat {

void StageInfo::InstantiateIfNecessary() {
    if (!ins) CreateInstance();
}

void StageInfo::Initialize() {
    // SetCornerAndElevRate overwrites these three rates for each track, so the template's values
    // are kept here; without the copies, a normal stage after a tutorial would inherit the
    // tutorial's rates.
    defaultCornerRatioToTotal = tuning.cornerRatioToTotal;
    defaultSixteenRatioDecrease = tuning.sixteenRatioDecrease;
    defaultElevRatioToPosible = tuning.elevRatioToPosible;
    // Leaves room for the corners' share: a corner ratio of 0.12 caps the heart-item rate at 0.88.
    maxItemRate = 1.0f - tuning.cornerRatioToTotal;
    isAutoPlay = false;
}

SongInfo StageInfo::GetSongInfo(int32_t stageNumber, TrackType type) const {
    return SongCatalogue::GetSongInfo(stageNumber, type);
}

SongInfo StageInfo::GetSongInfo(int32_t stageNumber) const { return SongCatalogue::GetSongInfo(stageNumber); }

SongInfo StageInfo::GetTutorialSongInfo(int32_t tutorialNumber) const {
    return SongCatalogue::GetTutorialSongInfo(tutorialNumber);
}

SongInfo StageInfo::GetSpecialSongInfo(int32_t stageNumber) const {
    return SongCatalogue::GetSpecialSongInfo(stageNumber);
}

void StageInfo::SetStageStatus(Coordinate goTypeFFL, Coordinate goTypeLeft, Coordinate comeTypeFFL,
                               Coordinate comeTypeLeft, StandOrHang stand, float unitAngle) {
    goTypeFFLNote = goTypeFFL;
    goTypeLeftNote = goTypeLeft;
    comeTypeFFLNote = comeTypeFFL;
    comeTypeLeftNote = comeTypeLeft;
    standOrHang = stand;
    unitAngleDeg = unitAngle;
    // The order matters from here on: the right-hand types must be mirrored before StoneOnCountCal
    // reads them, and the rates chosen for the track before they are clamped.
    RadiusAndUnitAngleCal(false);
    RightNoteSymmetric();
    StoneOnCountCal();
    SetCornerAndElevRate();
    RateValidation(tuning.cornerRatioToTotal);
    RateValidation(tuning.sixteenRatioDecrease);
    RateValidation(tuning.baseItemRatioToTotal);
    RateValidation(tuning.elevRatioToPosible);
}

void StageInfo::RadiusAndUnitAngleCal(bool isRadiusFix) {
    if (isRadiusFix) {
        // The inverse of the formula below; 57.29578 converts radians to degrees.
        unitAngleDeg = 2.0f * std::atan(1.0f / (2.0f * radius)) * 57.29578f;
    } else {
        // Each stone is a side of length 1 on a regular polygon, and radius is the distance from
        // the centre to the side's middle. A unit angle of 12 degrees gives 1 / (2 × tan 6°),
        // about 4.76; an angle of 0 would divide by zero.
        radius = 1.0f / (2.0f * std::tan(unitAngleDeg * 0.5f * 0.017453292f));
    }
    const float theta = unitAngleDeg * 0.017453292f;
    if (tuning.isRevHalfAngle) {
        circleReverseMainMove = std::cos(theta / 2.0f) + 0.5f;
        circleReverseUpMove = std::sin(theta / 2.0f) - (radius / std::cos(theta / 2.0f) - radius);
    } else {
        // At 12 degrees the full-angle step is about 1.98 along the main direction and 0.21 up.
        circleReverseMainMove = std::cos(theta) + 1.0f;
        circleReverseUpMove = std::sin(theta);
    }
}

void StageInfo::RightNoteSymmetric() {
    goTypeFFRNote = goTypeFFLNote;
    goTypeRightNote = goTypeLeftNote;
    comeTypeFFRNote = comeTypeFFLNote;
    comeTypeRightNote = comeTypeLeftNote;
}

void StageInfo::StoneOnCountCal() {
    const float cap = tuning.stoneOnIfStraight;
    // Converts an angle on the curve into a number of stones: 40 degrees at 12 degrees a stone is
    // about 3.3.
    float shortCount = tuning.angleThresShort / unitAngleDeg;
    float longCount = tuning.angleThresLong / unitAngleDeg;
    if (shortCount > cap) {
        shortCount = cap;
        if (longCount > cap) longCount = cap;
    }
    const bool revFFL = goTypeFFLNote == Coordinate::RevCircle;
    stoneOnFFLIfCircle = (goTypeFFLNote == Coordinate::Straight || revFFL) ? longCount : shortCount;
    stoneOnLeftIfCircle = (goTypeLeftNote == Coordinate::Straight || revFFL) ? longCount : shortCount;
    stoneOnFFRIfCircle = (goTypeFFRNote == Coordinate::Straight || revFFL) ? longCount : shortCount;
    stoneOnRightIfCircle = (goTypeRightNote == Coordinate::Straight || revFFL) ? longCount : shortCount;
}

void StageInfo::SetCornerAndElevRate() {
    // Tutorials 0, 1 and 3, the special stage and stages 0 to 2 get paths without corners, hence
    // without holds.
    const bool noCorners =
        (trackType == TrackType::Tutorial && (trackNumber == 0 || trackNumber == 1 || trackNumber == 3)) ||
        trackType == TrackType::Special || (trackType == TrackType::Stage && trackNumber <= 2);
    if (noCorners) {
        tuning.elevRatioToPosible = 0.0f;
        tuning.cornerRatioToTotal = 0.0f;
        tuning.sixteenRatioDecrease = 1.0f;
    } else if (trackType == TrackType::Tutorial) {
        tuning.elevRatioToPosible = 0.5f;
        tuning.cornerRatioToTotal = 0.15f;
        tuning.sixteenRatioDecrease = 1.0f;
    } else {
        tuning.elevRatioToPosible = defaultElevRatioToPosible;
        tuning.cornerRatioToTotal = defaultCornerRatioToTotal;
        tuning.sixteenRatioDecrease = defaultSixteenRatioDecrease;
    }
}

// Clamps in place through the reference, so the getters afterwards return the limited rate.
void StageInfo::RateValidation(float& rate) { rate = std::clamp(rate, 0.0f, 1.0f); }

bool StageInfo::IsPlane() const {
    return goTypeFFLNote == Coordinate::Straight && goTypeLeftNote == Coordinate::Straight &&
           goTypeFFRNote == Coordinate::Straight && goTypeRightNote == Coordinate::Straight;
}

float StageInfo::HeartRate(float minutes) const {
    // With the default tuning, 10 minutes give 0.02 + 0.02 × 10 = 0.22, and the cap of 0.88 is
    // reached at 43 minutes.
    return std::min(maxItemRate, tuning.baseItemRatioToTotal + tuning.itemRatioUpPerMinute * minutes);
}

} // namespace orbeat
