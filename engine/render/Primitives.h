#pragma once
// CreatePrimitive: a new game object showing a built-in shape (MeshFilter with the shared mesh,
// MeshRenderer with the default material), named after the shape. It gets no collider: add one
// from the physics library where the object should be solid.
#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"

namespace engine {

GameObject* CreatePrimitive(PrimitiveType type);

} // namespace engine
