#pragma once
// ArrowDirection: the guide arrow. Every frame it turns its forward axis towards the checkpoint
// the chain shows (CheckPointController::currCheckpoint), keeping the world up direction, so it
// follows the chain the moment the shown checkpoint changes.
#include "engine/core/Behaviour.h"

class ArrowDirection : public engine::Behaviour {
public:
    void Reflect(engine::Visitor& v) override;

protected:
    void Update() override;
};
