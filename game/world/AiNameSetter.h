#pragma once
// AiNameSetter: hides the first child of its object (an NPC's name tag) two seconds after
// creation.
#include "engine/core/Behaviour.h"

class AiNameSetter : public engine::Behaviour {
public:
    void Reflect(engine::Visitor& v) override;

    // Deactivates child 0 of this object.
    void disAblec();

protected:
    void Awake() override;
};
