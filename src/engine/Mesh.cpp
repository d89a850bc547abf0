/*
 * Stores checked triangle data under a process-wide unique id and raises the version with each
 * change, so that users of a mesh can notice new data. Set filters the indices before computing
 * normals, because that step looks up positions through them.
 */
#include "engine/Mesh.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> nextMeshId{1};
}

Mesh::Mesh(std::string name) : name(std::move(name)), id(nextMeshId++) {}

void Mesh::Set(std::vector<Vector3> newPositions, std::vector<Vector3> newNormals, std::vector<Color> newColors,
               std::vector<uint32_t> newIndices) {
    positions = std::move(newPositions);
    const size_t count = positions.size();
    indices.clear();
    // An incomplete triple at the end is ignored: 8 indices give at most 2 triangles.
    for (size_t i = 0; i + 2 < newIndices.size(); i += 3) {
        if (newIndices[i] >= count || newIndices[i + 1] >= count || newIndices[i + 2] >= count) continue;
        indices.insert(indices.end(), {newIndices[i], newIndices[i + 1], newIndices[i + 2]});
    }
    colors = std::move(newColors);
    colors.resize(count, Color::White());
    if (newNormals.size() == count) {
        normals = std::move(newNormals);
    } else {
        normals.assign(count, Vector3::Zero());
        for (size_t i = 0; i < indices.size(); i += 3) {
            const Vector3 a = positions[indices[i]], b = positions[indices[i + 1]], c = positions[indices[i + 2]];
            // The cross product's length is twice the triangle's area, so larger triangles weigh
            // more in a shared vertex's normal.
            const Vector3 n = Vector3::Cross(b - a, c - a);
            for (size_t k = 0; k < 3; ++k) normals[indices[i + k]] += n;
        }
        for (Vector3& n : normals) n = n.Normalized();
    }
    boundsMin = boundsMax = Vector3::Zero();
    if (!positions.empty()) {
        // Starting from a real vertex keeps the origin out of the box of a mesh that lies
        // elsewhere.
        boundsMin = boundsMax = positions.front();
        for (const Vector3& p : positions)
            for (int k = 0; k < 3; ++k) {
                boundsMin[k] = std::min(boundsMin[k], p[k]);
                boundsMax[k] = std::max(boundsMax[k], p[k]);
            }
    }
    ++version;
}

void Mesh::SetColor(Color color) {
    std::fill(colors.begin(), colors.end(), color);
    ++version;
}

} // namespace engine
