#pragma once

#include "engine/Component.h"
#include "engine/Material.h"

#include <memory>

namespace engine {

// Draws the mesh of the object's MeshFilter with a material, while active and enabled.
class MeshRenderer : public Component {
public:
    const std::shared_ptr<Material>& SharedMaterial() const { return material; }
    void SetSharedMaterial(std::shared_ptr<Material> value) { material = std::move(value); }
    // This renderer's own copy of its material, made on first use, so that changing it touches no other
    // renderer.
    Material& InstanceMaterial();

    // A static renderer (the default) may be combined by static batching; one that moves, scales or hides on
    // its own after its scene is set up is not static and is always drawn on its own.
    bool IsStatic() const { return isStatic; }
    void SetStatic(bool value) { isStatic = value; }
    // Set by static batching: the mesh is drawn as part of a combined mesh, not on its own.
    bool IsStaticBatched() const { return staticBatched; }
    void SetStaticBatched(bool value) { staticBatched = value; }
    // Set on the renderers that static batching makes: they draw a combined mesh and are never combined
    // again.
    bool IsCombinedBatch() const { return combinedBatch; }
    void SetCombinedBatch(bool value) { combinedBatch = value; }

private:
    std::shared_ptr<Material> material;
    bool ownsInstance = false;
    bool isStatic = true;
    bool staticBatched = false;
    bool combinedBatch = false;
};

} // namespace engine
