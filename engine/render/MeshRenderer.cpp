/*
 * Looks the MeshFilter up on each call and caches nothing.
 */
#include "engine/render/MeshRenderer.h"

namespace engine {

Mesh* MeshRenderer::mesh() const {
    auto* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh.get() : nullptr;
}

} // namespace engine
