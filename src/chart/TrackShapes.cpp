/*
 * Chooses the path shapes and unit angle for a track and hands them to StageInfo, which derives
 * the geometry from them. Tutorials and the special stage use fixed values, while other track
 * types go through the stage table. StageShapes writes all its outputs on both of its paths, so
 * Apply can leave its shape variables unset.
 */
#include "chart/TrackShapes.h"

#include "chart/StageInfo.h"

namespace orbeat {

void TrackShapes::StageShapes(int stageNumber, Coordinate& goFFL, Coordinate& goLeft, Coordinate& comeFFL,
                              Coordinate& comeLeft, float& unitAngle) {
    using C = Coordinate;
    const int world = stageNumber / 10;
    // The extra + 10 keeps the index in 0 to 9 for negative numbers, whose C++ remainder is
    // negative: -3 gives 7.
    const int place = ((stageNumber % 10) + 10) % 10;
    unitAngle = place <= 4 ? 9.0f : 12.0f;
    // The world picks the go types and the place the come types. Stage 27 has world 2 and place 7:
    // go Circle and Straight, come MixWithoutRev and Circle, at 12 degrees.
    if (stageNumber < 40) {
        static constexpr C goTypes[4][2] = {
            {C::Straight, C::Straight}, {C::Straight, C::Circle}, {C::Circle, C::Straight}, {C::Circle, C::Circle}};
        static constexpr C comeTypes[10][2] = {
            {C::Straight, C::Straight},           {C::Circle, C::Straight},
            {C::Straight, C::Circle},             {C::Circle, C::Circle},
            {C::MixWithoutRev, C::MixWithoutRev}, {C::MixWithoutRev, C::Straight},
            {C::Straight, C::MixWithoutRev},      {C::MixWithoutRev, C::Circle},
            {C::Circle, C::MixWithoutRev},        {C::MixWithoutRev, C::MixWithoutRev}};
        // Numbers from -10 down give a negative world, which would index before the table; they
        // use row 0.
        const int row = world < 0 ? 0 : world;
        goFFL = goTypes[row][0];
        goLeft = goTypes[row][1];
        comeFFL = comeTypes[place][0];
        comeLeft = comeTypes[place][1];
        return;
    }
    // From stage 40 on, both note sides share one go type, and the row of five repeats: stages 43
    // and 48 are both MixAll but differ in unit angle, 9 and 12 degrees.
    static constexpr C bothGo[10] = {C::MixWithoutRev, C::MixWithoutCir, C::MixWithoutStr, C::MixAll, C::MixAll,
                                     C::MixWithoutRev, C::MixWithoutCir, C::MixWithoutStr, C::MixAll, C::MixAll};
    goFFL = goLeft = bothGo[place];
    comeFFL = comeLeft = C::MixWithoutRev;
}

void TrackShapes::Apply(StageInfo& stageInfo, TrackType trackType, int number) {
    using C = Coordinate;
    switch (trackType) {
    case TrackType::Tutorial:
        stageInfo.SetStageStatus(C::Straight, C::Straight, C::Straight, C::Straight, StandOrHang::Stand, 9.0f);
        return;
    case TrackType::Special:
        stageInfo.SetStageStatus(C::Straight, C::Circle, C::Circle, C::Straight, StandOrHang::Stand, 12.0f);
        return;
    default: {
        C goFFL, goLeft, comeFFL, comeLeft;
        float unitAngle = 9.0f;
        StageShapes(number, goFFL, goLeft, comeFFL, comeLeft, unitAngle);
        stageInfo.SetStageStatus(goFFL, goLeft, comeFFL, comeLeft, StandOrHang::Stand, unitAngle);
        return;
    }
    }
}

} // namespace orbeat
