#pragma once
// Registers the physics components (BoxCollider, SphereCollider, CapsuleCollider,
// CharacterController, Rigidbody, and the Collider base for references), their listener methods
// and their enums. Called once, before scene files are read, by RegisterEngineComponents
// (engine/all).
#include "engine/reflect/Registry.h"

namespace engine {

void RegisterPhysicsComponents(Registry& registry);

} // namespace engine
