/*
 * Copies a renderer's shared material on first use, or makes a default one.
 */
#include "engine/MeshRenderer.h"

namespace engine {

Material& MeshRenderer::InstanceMaterial() {
    if (!ownsInstance) {
        material = material ? std::make_shared<Material>(*material) : std::make_shared<Material>();
        ownsInstance = true;
    }
    return *material;
}

} // namespace engine
