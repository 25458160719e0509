#pragma once
// Registers the render components (Camera, Light, MeshFilter, MeshRenderer, SpriteRenderer, and
// the Renderer and ImageEffect bases for references), their listener methods and their enums.
// Called once, before scene files are read, by RegisterEngineComponents (engine/all).
#include "engine/reflect/Registry.h"

namespace engine {

void RegisterRenderComponents(Registry& registry);

} // namespace engine
