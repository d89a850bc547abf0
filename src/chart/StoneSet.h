#pragma once

#include "engine/Component.h"
#include "engine/Template.h"

#include <vector>

namespace orbeat {

// The stone templates of one look of the path. "Single" stones are for ordinary notes, "Double" stones for
// corners; hold-on, hold-off, freeze and item stones have their own shapes.
class StoneSet : public engine::Component {
public:
    engine::Template holdOnSinglePrefab;
    engine::Template holdOnDoublePrefab;
    engine::Template holdOffSinglePrefab;
    engine::Template holdOffDoublePrefab;
    engine::Template freezeSinglePrefab;
    engine::Template freezeDoublePrefab;
    engine::Template itemSinglePrefab;
    engine::Template normalDoublePrefab;
    std::vector<engine::Template> normalSinglePrefabs; // interchangeable ordinary stones, at least one

    const engine::Template& HoldOnSinglePrefab() const { return holdOnSinglePrefab; }
    const engine::Template& HoldOnDoublePrefab() const { return holdOnDoublePrefab; }
    const engine::Template& HoldOffSinglePrefab() const { return holdOffSinglePrefab; }
    const engine::Template& HoldOffDoublePrefab() const { return holdOffDoublePrefab; }
    const engine::Template& FreezeSinglePrefab() const { return freezeSinglePrefab; }
    const engine::Template& FreezeDoublePrefab() const { return freezeDoublePrefab; }
    const engine::Template& ItemSinglePrefab() const { return itemSinglePrefab; }
    const engine::Template& NormalDoublePrefab() const { return normalDoublePrefab; }
    const std::vector<engine::Template>& NormalSinglePrefabs() const { return normalSinglePrefabs; }
};

} // namespace orbeat
