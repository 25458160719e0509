#pragma once
// GamePlayObjects: the gameplay of a mission scene as one switch. The scene keeps its gameplay
// objects (player, mission manager, HUD, controls) switched off while the intro plays and makes
// this component's object the intro's `GamePlay`: switching that object on switches every listed
// object on, so they wake together and in list order; switching it off switches them off again.
// The objects stay where they are in the scene, so their paths do not depend on the intro.
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class GamePlayObjects : public engine::Behaviour {
public:
    // ---- Scene settings ----
    std::vector<engine::Ref<engine::GameObject>> objects; // woken in this order

    void Reflect(engine::Visitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};
