#include "content/StageInfoTemplate.h"

#include "chart/StageInfo.h"
#include "core/Common.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"

namespace orbeat {

void StageInfoTemplate::Register() {
    // Scene routing lives below the catalogue; every move it makes is recorded here, the catalogue made on
    // first use.
    Common::sceneMoveRecord = [](SceneType previous, SceneType target) {
        StageInfo* stageInfo = StageInfo::Ins();
        stageInfo->SetPreviousSceneType(previous);
        stageInfo->SetTargetSceneType(target);
    };
    engine::Resources::RegisterTemplate("Managers/StageInfo", [] {
        engine::GameObject* object = engine::GameObject::Create("StageInfo");
        StageInfo::Tuning tuning;
        tuning.judgementTimeHalfLength = 0.1f;
        tuning.cornerRatioToTotal = 0.12f;
        tuning.sixteenRatioDecrease = 0.6f;
        tuning.baseItemRatioToTotal = 0.02f;
        tuning.itemRatioUpPerMinute = 0.02f;
        tuning.elevRatioToPosible = 0.3f;
        tuning.stoneOffCount = 3;
        // Stones are shown far enough ahead that the next one and a half seconds of song, and never fewer than
        // the next three stones, are in sight even at the fastest tempos and across long notes; swinging
        // stones within the same distance of turns.
        tuning.stoneOnIfStraight = 32.0f;
        tuning.angleThresLong = 400.0f;
        tuning.angleThresShort = 300.0f;
        tuning.isRevHalfAngle = false;
        object->AddComponent<StageInfo>()->SetTuning(tuning);
        return object;
    });
}

} // namespace orbeat
