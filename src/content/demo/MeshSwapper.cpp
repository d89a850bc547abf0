/*
 * A coroutine shows a mesh, waits the interval and wraps round after the last; an empty list ends
 * it for good, so fill meshes before Start.
 */
#include "content/demo/MeshSwapper.h"

#include "engine/GameObject.h"
#include "engine/MeshFilter.h"

namespace orbeat {

void MeshSwapper::Start() { StartRoutine(Swap()); }

engine::Routine MeshSwapper::Swap() {
    for (size_t next = 0; !meshes.empty(); next = (next + 1) % meshes.size()) {
        if (auto* filter = GetComponent<engine::MeshFilter>()) filter->SetSharedMesh(meshes[next]);
        co_await engine::WaitForSeconds{interval};
    }
}

} // namespace orbeat
