/*
 * Merges static meshes that share a material into combined meshes under a root object. Combine
 * asks GroupRenderers for groups within a vertex limit, bakes each group's transformed vertices
 * into one mesh, and gives that mesh a holder with the shared material. The flags it sets on
 * source and combined renderers make a later call pass over both.
 */
#include "engine/StaticBatching.h"

#include "engine/GameObject.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Transform.h"
#include "engine/TransformMatrix.h"

#include <map>

namespace engine {

// Fills groups greedily in input order, with one open group per material. With a limit of 100 and
// meshes of 60, 50 and 40 vertices, 60 + 50 is too many, so 50 opens a second group and 40 joins
// it; the first group isn't looked at again.
std::vector<StaticBatching::Group> StaticBatching::GroupRenderers(const std::vector<MeshRenderer*>& renderers,
                                                                  size_t maxVertices) {
    std::vector<Group> groups;
    std::map<const Material*, size_t> open; // material → index of its group still taking renderers
    for (MeshRenderer* renderer : renderers) {
        if (!renderer || !renderer->IsStatic() || renderer->IsStaticBatched() || renderer->IsCombinedBatch() ||
            !renderer->IsActiveAndEnabled())
            continue;
        const Material* material = renderer->SharedMaterial().get();
        const MeshFilter* filter = renderer->GetComponent<MeshFilter>();
        if (!material || material->IsTransparent() || !filter || !filter->SharedMesh()) continue;
        const size_t count = filter->SharedMesh()->VertexCount();
        // A mesh over the limit on its own is left out rather than split.
        if (count == 0 || count > maxVertices) continue;
        auto it = open.find(material);
        if (it == open.end() || groups[it->second].vertexCount + count > maxVertices) {
            groups.push_back({});
            it = open.insert_or_assign(material, groups.size() - 1).first;
        }
        Group& group = groups[it->second];
        group.renderers.push_back(renderer);
        group.vertexCount += count;
    }
    return groups;
}

int StaticBatching::Combine(GameObject* root) {
    if (!root || !root->IsAlive()) return 0;
    const std::vector<Group> groups = GroupRenderers(root->GetComponentsInChildren<MeshRenderer>());
    const Matrix4x4 toRoot = LocalToWorldMatrix(*root->GetTransform()).Inverse();
    int made = 0;
    for (const Group& group : groups) {
        std::vector<Vector3> positions, normals;
        std::vector<Color> colors;
        std::vector<uint32_t> indices;
        positions.reserve(group.vertexCount);
        for (MeshRenderer* renderer : group.renderers) {
            const Mesh& mesh = *renderer->GetComponent<MeshFilter>()->SharedMesh();
            const Matrix4x4 toCombined = toRoot * LocalToWorldMatrix(*renderer->GetTransform());
            // The inverse transpose keeps normals perpendicular to their surface under uneven
            // scale: a scale of (2, 1, 1) multiplies normals by (0.5, 1, 1), hence the normalizing
            // below.
            const Matrix4x4 normalMatrix = toCombined.Inverse().Transposed();
            // Indices count from the start of the combined mesh: after a first mesh of 4 vertices,
            // index 2 of the second becomes 6.
            const auto base = static_cast<uint32_t>(positions.size());
            // Normals and colors are read by position index, so the mesh must have one of each per
            // vertex.
            for (size_t i = 0; i < mesh.VertexCount(); ++i) {
                positions.push_back(toCombined.MultiplyPoint(mesh.Positions()[i]));
                normals.push_back(normalMatrix.MultiplyVector(mesh.Normals()[i]).Normalized());
                colors.push_back(mesh.Colors()[i]);
            }
            for (uint32_t index : mesh.Indices()) indices.push_back(base + index);
            renderer->SetStaticBatched(true);
        }
        auto combined = std::make_shared<Mesh>("Combined Mesh");
        combined->Set(std::move(positions), std::move(normals), std::move(colors), std::move(indices));
        // GroupRenderers adds a renderer to a group as soon as it makes it, so front() exists, and
        // its material is that of the whole group.
        GameObject* holder = GameObject::Create("Combined Mesh (" + group.renderers.front()->SharedMaterial()->Name() + ")", root);
        holder->AddComponent<MeshFilter>()->SetSharedMesh(std::move(combined));
        auto* combinedRenderer = holder->AddComponent<MeshRenderer>();
        combinedRenderer->SetSharedMaterial(group.renderers.front()->SharedMaterial());
        combinedRenderer->SetCombinedBatch(true);
        ++made;
    }
    return made;
}

} // namespace engine
