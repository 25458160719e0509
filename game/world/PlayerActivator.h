#pragma once
// PlayerActivator: a trigger volume that reports entries (ActiveEnemy(1)) and exits
// (ActiveEnemy(0)) to the ActivationController of whatever object touches it.
#include "engine/core/Behaviour.h"

class PlayerActivator : public engine::Behaviour {
public:
    void Reflect(engine::Visitor& v) override;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
