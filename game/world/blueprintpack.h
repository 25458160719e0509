#pragma once
// blueprintpack: the hard disk with the secret plans. Walking into it completes objective 7,
// puts its minimap marker out, shows checkpoint 10 (completing that objective) and removes the
// disk, once.
//
// In a game loaded from a slot the disk is already gone when the objective it completes is
// stored as complete in that slot ("game_objective_" + the objective's index + "_" + slot).
#include <cstdint>
#include "engine/core/Behaviour.h"

class blueprintpack : public engine::Behaviour {
public:
    static constexpr int32_t kObjective = 7;       // completed on pick-up
    static constexpr int32_t kNextCheckpoint = 10; // shown on pick-up

    void Reflect(engine::Visitor& v) override;

protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
