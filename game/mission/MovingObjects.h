#pragma once
// MovingObjects: one door leaf of a security machine and where it slides to when the machine
// opens. `initialPostion` is set by the machine at creation to the leaf's own transform, so its
// local position always reads as the leaf's current local position.
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
class Visitor;
} // namespace engine

struct MovingObjects {
    engine::Ref<engine::GameObject> movingObject;  // the leaf
    engine::Ref<engine::Transform> targetPosition; // its local position is the open position
    engine::Ref<engine::Transform> initialPostion; // the leaf's own transform (set at creation)

    void Reflect(engine::Visitor& v);
};
