#pragma once

#include "engine/Component.h"
#include "engine/Mesh.h"

#include <memory>

namespace engine {

// Holds the mesh that the object's MeshRenderer draws. The shared mesh can be swapped at any time.
class MeshFilter : public Component {
public:
    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> value) { mesh = std::move(value); }

private:
    std::shared_ptr<Mesh> mesh;
};

} // namespace engine
