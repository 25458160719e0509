/*
 * Exposes the filter's mesh reference to reflection visitors as `sharedMesh`.
 */
#include "engine/render/MeshFilter.h"

#include "engine/reflect/Visitor.h"

namespace engine {

void MeshFilter::Reflect(Visitor& v) {
    v.Field("sharedMesh", sharedMesh);
}

} // namespace engine
