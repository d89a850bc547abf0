/*
 * Creates joint nodes, with or without something to draw, and the matrices and white materials
 * that the procedural models are put together from.
 */
#include "content/ModelParts.h"

#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"

namespace orbeat {

engine::GameObject* ModelParts::Node(const std::string& name, engine::GameObject* parent, engine::Vector3 localPosition,
                                     std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material) {
    engine::GameObject* node = engine::GameObject::Create(name, parent);
    node->GetTransform()->SetLocalPosition(localPosition);
    // Without a mesh the node gets no filter or renderer and serves as a bare joint; a material
    // passed alone is ignored.
    if (mesh) {
        node->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
        node->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    }
    return node;
}

engine::Matrix4x4 ModelParts::At(engine::Vector3 position, engine::Vector3 euler, engine::Vector3 scale) {
    // The scale acts first, then the turn, then the move, so a flattened ball is flattened along
    // its own axes before it is tilted.
    return engine::Matrix4x4::TRS(position, engine::Quaternion::Euler(euler), scale);
}

std::shared_ptr<engine::Material> ModelParts::VertexColorMaterial(const std::string& name) {
    return engine::Material::Create(name, engine::Color::White());
}

std::shared_ptr<engine::Material> ModelParts::UnlitVertexColorMaterial(const std::string& name) {
    auto material = VertexColorMaterial(name);
    material->SetLit(false);
    return material;
}

} // namespace orbeat
