#pragma once

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Matrix4x4.h"
#include "engine/Mesh.h"
#include "engine/Vector3.h"

#include <memory>
#include <string>

namespace orbeat {

// Small helpers for the procedural models of characters and monsters: nodes that draw a mesh, and the
// placement of a primitive inside a mesh.
class ModelParts {
public:
    // A node under parent at localPosition (its own frame is the joint that motions turn about); draws mesh
    // with material when mesh is given.
    static engine::GameObject* Node(const std::string& name, engine::GameObject* parent, engine::Vector3 localPosition,
                                    std::shared_ptr<engine::Mesh> mesh = nullptr,
                                    std::shared_ptr<engine::Material> material = nullptr);
    // Placement of a primitive: at position, turned by Euler angles (degrees), scaled.
    static engine::Matrix4x4 At(engine::Vector3 position, engine::Vector3 euler = engine::Vector3::Zero(),
                                engine::Vector3 scale = engine::Vector3::One());
    // A lit white material: the meshes' vertex colours show as they are.
    static std::shared_ptr<engine::Material> VertexColorMaterial(const std::string& name);
    // The same unlit: the colours glow as they are whatever the light (signs, lamps, marks).
    static std::shared_ptr<engine::Material> UnlitVertexColorMaterial(const std::string& name);
};

} // namespace orbeat
