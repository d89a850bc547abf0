/*
 * Reads the star totals from the map, closes the bridges not yet earned and fills in the board's
 * texts and bars. It depends on the map having counted the stars in its Awake.
 */
#include "world/StarCountTag.h"

#include "persistence/UserDataManager.h"
#include "world/WorldMapManager.h"

#include "engine/GameObject.h"

#include <string>

namespace orbeat {

void StarCountTag::Start() {
    const WorldMapManager* map = WorldMapManager::Ins();
    if (!map) return;
    int green = 0;
    int yellow = 0;
    map->GetAllStarsCount(green, yellow);
    SetBridge(green);
    SetStarTag(green, yellow, UserDataManager::Ins()->AllSlotCount());
}

void StarCountTag::SetBridge(int green) {
    const WorldMapManager& map = *WorldMapManager::Ins();
    if (map.AllBridgesOnForTest() || UserDataManager::Ins()->IsFOS()) return;
    const auto& bridges = map.Bridges();
    // Works down from the last bridge to the first one not earned. With 5 bridges and 2 green
    // stars it closes 4, 3 and 2 and leaves 0 and 1 as they are; no bridge is ever switched on
    // here.
    for (int i = static_cast<int>(bridges.size()) - 1; i >= green && i >= 0; --i)
        if (bridges[static_cast<size_t>(i)]) bridges[static_cast<size_t>(i)]->SetActive(false);
}

void StarCountTag::SetStarTag(int green, int yellow, int total) {
    const auto count = [](int stars, int of) { return std::to_string(stars) + "/" + std::to_string(of); };
    if (greenText) greenText->SetText(count(green, total));
    if (yellowText) yellowText->SetText(count(yellow, total * 4));
    // A slot counts for one green and four yellow stars. With 40 slots, 12 green stars give 0.3
    // and 40 yellow stars give 40 / 160 = 0.25; each empty bar takes the rest up to 1. A total of
    // 0 gives empty bars at full length instead of a division by zero.
    const float greenShare = total > 0 ? static_cast<float>(green) / static_cast<float>(total) : 0.0f;
    const float yellowShare = total > 0 ? static_cast<float>(yellow) / static_cast<float>(4 * total) : 0.0f;
    if (greenBar) greenBar->SetLocalScale({greenShare, 1.0f, 1.0f});
    if (greenEmptyBar) greenEmptyBar->SetLocalScale({1.0f - greenShare, 1.0f, 1.0f});
    if (yellowBar) yellowBar->SetLocalScale({yellowShare, 1.0f, 1.0f});
    if (yellowEmptyBar) yellowEmptyBar->SetLocalScale({1.0f - yellowShare, 1.0f, 1.0f});
}

} // namespace orbeat
