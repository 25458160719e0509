#pragma once
// GameHitProcessor: the kit's hit processing with the game's shootable things. Before the impact
// effects, a shot hitting a security camera's object counts as a hit on the camera
// (CameraController::DestroyCamera); otherwise one hitting a training target's object fells the
// target (Target::OnHit). The kit's processing (effects, damage) goes on either way. Shots meet
// solid colliders only, so a camera's detection cone or any other trigger never stops them.
#include "kits/shooter/WeaponHitProcessor.h"

class GameHitProcessor : public shooter::WeaponHitProcessor {
public:
    void Reflect(engine::Visitor& v) override;

protected:
    bool OnHitObject(engine::GameObject& hit, const engine::RaycastHit& rayHit) override;
};
