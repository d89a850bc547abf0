#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class GameObject;
class MeshRenderer;

// Combines the static meshes under a node into a few meshes, one or more per shared material, so that
// the renderer draws them in few draws. Only opaque renderers take part (transparent ones are sorted and
// drawn one by one). The combined meshes are children of the node; the original renderers stay as they
// are but are no longer drawn on their own, so moving or hiding them afterwards has no visible effect.
class StaticBatching {
public:
    // Largest number of vertices in one combined mesh.
    static constexpr size_t MaxVertices = 65000;

    // Renderers that can be combined together, in the order they were given.
    struct Group {
        std::vector<MeshRenderer*> renderers;
        size_t vertexCount = 0;
    };
    // Sorts renderers into groups: same shared material, at most maxVertices vertices each. Renderers that
    // cannot take part (not static, transparent, no mesh or material, already batched or made by batching,
    // inactive or disabled) are left out.
    static std::vector<Group> GroupRenderers(const std::vector<MeshRenderer*>& renderers,
                                             size_t maxVertices = MaxVertices);
    // Combines every renderer under root (root included). Returns the number of combined meshes made.
    static int Combine(GameObject* root);
};

} // namespace engine
