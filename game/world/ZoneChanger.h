#pragma once
// ZoneChanger: a zone of the scene that raises its scene-wired actions when the player walks in
// (OnEnter) and out (OnExit).
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

class ZoneChanger : public engine::Behaviour {
public:
    engine::Event<> OnEnter;
    engine::Event<> OnExit;

    void Reflect(engine::Visitor& v) override;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
