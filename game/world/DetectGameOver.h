#pragma once
// DetectGameOver: the volume the escaping vehicles must not reach. When the jeep (tag "Jeep") or
// the helicopter (tag "heli") enters it, the popup dialog says "Mission Failed" with what got
// away; its "OK" fails the mission (the HUD's GameFailed flag, then the game-over screen). Every
// entry of a tagged vehicle shows the dialog again; other objects are ignored.
#include <string_view>
#include "engine/core/Behaviour.h"

class DetectGameOver : public engine::Behaviour {
public:
    static constexpr std::string_view kJeepEscaped = "Military commander has escaped in his jeep.";
    static constexpr std::string_view kHeliEscaped =
        "Enemy officials have escaped in helicopter and took all important information about "
        "the nuclear attacks.";

    void Reflect(engine::Visitor& v) override;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};
