#pragma once
// ActivationController: receives the entry and exit reports of a PlayerActivator. The game takes
// no action on them yet; ActiveEnemy is the place for one (it is virtual for that reason).
#include <cstdint>
#include "engine/core/Behaviour.h"

class ActivationController : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Enemy; // scene reference, not acted on

    void Reflect(engine::Visitor& v) override;

    // 1 on entry, 0 on exit. Does nothing.
    virtual void ActiveEnemy(int32_t val);
};
