/*
 * Keeps each made mesh in a map that outlives the call; a make that returned null is tried again.
 */
#include "content/MeshCache.h"

#include <map>

namespace orbeat {

std::shared_ptr<engine::Mesh> MeshCache::Get(const std::string& key, const std::function<std::shared_ptr<engine::Mesh>()>& make) {
    static std::map<std::string, std::shared_ptr<engine::Mesh>> meshes;
    std::shared_ptr<engine::Mesh>& mesh = meshes[key];
    if (!mesh) mesh = make();
    return mesh;
}

} // namespace orbeat
