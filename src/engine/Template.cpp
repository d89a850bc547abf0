/*
 * Runs the stored builder with a build batch open for the whole call, so the new root is already
 * under its parent when the batch object is destroyed.
 */
#include "engine/Template.h"

#include "engine/Engine.h"
#include "engine/ResourceError.h"
#include "engine/Transform.h"

namespace engine {

GameObject* Template::Instantiate(GameObject* parent) const {
    if (!builder) throw ResourceError(name.empty() ? "(unnamed template)" : name, "template has no builder");
    Engine::BuildBatch batch;
    GameObject* root = builder();
    if (!root) throw ResourceError(name, "template builder made nothing");
    if (parent) root->GetTransform()->SetParent(parent->GetTransform(), false);
    return root;
}

} // namespace engine
