#pragma once

#include "engine/Mesh.h"

#include <functional>
#include <memory>
#include <string>

namespace orbeat {

// The procedural models' meshes, made once per look and shared by every object that wears it. A key names
// one look across all the game's content ("HoldColumn", "Gate3/0/1", "MeadowTree", ...).
class MeshCache {
public:
    // The mesh of key, made by make the first time it is asked for.
    static std::shared_ptr<engine::Mesh> Get(const std::string& key, const std::function<std::shared_ptr<engine::Mesh>()>& make);
};

} // namespace orbeat
