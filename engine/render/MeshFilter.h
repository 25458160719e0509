#pragma once
// MeshFilter: names the mesh a MeshRenderer on the same object draws.
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
public:
    Ref<Mesh> sharedMesh;

    void Reflect(Visitor& v) override;
};

} // namespace engine
