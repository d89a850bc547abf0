#pragma once

#include "engine/Component.h"
#include "engine/Mesh.h"

#include <memory>
#include <vector>

namespace orbeat {

// Swaps its object's shared mesh through a list, one every interval scaled seconds, as the judgement
// marks swap theirs.
class MeshSwapper : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::Mesh>> meshes;
    float interval = 0.5f;

protected:
    void Start() override;

private:
    engine::Routine Swap();
};

} // namespace orbeat
