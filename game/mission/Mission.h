#pragma once
// Mission: where the player starts one of the scene's missions and the root of that mission's
// objects. The mission manager holds two: [0] the training run, [1] the main mission.
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
class Visitor;
} // namespace engine

struct Mission {
    engine::Ref<engine::Transform> startPt; // the player is moved to its position (not rotation)
    engine::Ref<engine::GameObject> assets; // switched on for this mission, off for the others

    void Reflect(engine::Visitor& v);
};
