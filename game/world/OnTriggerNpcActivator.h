#pragma once
// OnTriggerNpcActivator: a trigger volume that wakes the NPCs parked under "npcSpawn" volumes as
// those volumes touch it, and parks them again as they leave. The NPC is the parking volume's
// first child, looked up by position every time; a volume without children is ignored.
#include "engine/core/Behaviour.h"

class OnTriggerNpcActivator : public engine::Behaviour {
public:
    void Reflect(engine::Visitor& v) override;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
