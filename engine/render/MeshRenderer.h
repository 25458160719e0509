#pragma once
// MeshRenderer: draws the mesh of the MeshFilter on the same object with its material.
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    // The mesh drawn: the MeshFilter's shared mesh, or nullptr.
    Mesh* mesh() const;
};

} // namespace engine
