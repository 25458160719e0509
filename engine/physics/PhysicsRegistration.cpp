/*
 * Enters the physics component types, two Rigidbody methods and two enums into the reflection
 * registry under the names given here. The constraint values are bit flags that add up:
 * FreezePosition is 2 + 4 + 8 = 14, FreezeRotation is 16 + 32 + 64 = 112, and FreezeAll is 14 +
 * 112 = 126. PhysicsWorld tests the same bits, so the numbers must stay in step with it.
 */
#include "engine/physics/PhysicsRegistration.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsComponents(Registry& registry) {
    registry.Add<Collider>("Collider");
    registry.Add<BoxCollider>("BoxCollider");
    registry.Add<SphereCollider>("SphereCollider");
    registry.Add<CapsuleCollider>("CapsuleCollider");
    registry.Add<CharacterController>("CharacterController");
    registry.Add<Rigidbody>("Rigidbody")
        .Method("WakeUp", &Rigidbody::WakeUp)
        .Method("Sleep", &Rigidbody::Sleep);

    // Combinations without a name of their own are written as numbers.
    registry.Enum<RigidbodyConstraints>({{"None", 0},
                                         {"FreezePositionX", 2},
                                         {"FreezePositionY", 4},
                                         {"FreezePositionZ", 8},
                                         {"FreezeRotationX", 16},
                                         {"FreezeRotationY", 32},
                                         {"FreezeRotationZ", 64},
                                         {"FreezePosition", 14},
                                         {"FreezeRotation", 112},
                                         {"FreezeAll", 126}});
    // The values leave a gap after 2, so they must not be used as positions in this list.
    registry.Enum<ForceMode>(
        {{"Force", 0}, {"Impulse", 1}, {"VelocityChange", 2}, {"Acceleration", 5}});
}

} // namespace engine
