#pragma once
// EdgeClimbTriggerActivate: arms the climbing volume of a ledge. Anything entering this volume
// (the player, an NPC, a thrown object) switches `triggerToActivate` on, for good.
#include "engine/core/Behaviour.h"

namespace engine {
class BoxCollider;
}

class EdgeClimbTriggerActivate : public engine::Behaviour {
public:
    engine::Ref<engine::BoxCollider> triggerToActivate; // off until armed

    void Reflect(engine::Visitor& v) override;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};
