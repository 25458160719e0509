/*
 * Attaches the MeshFilter first and then the MeshRenderer, which finds its mesh through that
 * filter when asked.
 */
#include "engine/render/Primitives.h"

#include "engine/render/MeshRenderer.h"

namespace engine {

GameObject* CreatePrimitive(PrimitiveType type) {
    GameObject* go = GameObject::Create(PrimitiveName(type));
    go->AddComponent<MeshFilter>()->sharedMesh = Mesh::GetBuiltin(type);
    go->AddComponent<MeshRenderer>()->sharedMaterial = Material::Default();
    return go;
}

} // namespace engine
