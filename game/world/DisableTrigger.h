#pragma once
// DisableTrigger: a computer terminal the player types at. Standing in its volume shows the
// typing button and makes this the terminal the button acts on (the last terminal entered stays
// registered after leaving; leaving only hides the button). Typing plays a third-person cut-in
// of `anim_time` seconds (scaled): the touch controls go, the cut-in figure and camera are put
// at charPos and camPos, the figure takes pose `animOffset` and the terminal's minimap marker
// goes out. At its end the first-person player is back and, for the known kinds of terminal, the
// chain shows checkpoint `rescueIndex` (completing its objective) and the terminal goes away; a
// terminal of any other kind only ends the cut-in and stays. The chain never goes back: typed at
// once the chain shows `rescueIndex` or a later checkpoint, the terminal only completes its
// objective (when not complete yet) and goes away.
#include <cstdint>
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace engine {
class Transform;
}

class myGameManager;

enum class ComputerType : int32_t { camera = 0, airSupport = 1 };

class DisableTrigger : public engine::Behaviour {
public:
    // ---- Scene settings and state, in declaration order ----
    float animOffset = 0.f; // the figure's float parameter "State"
    engine::Ref<engine::Transform> camPos;
    engine::Ref<engine::Transform> charPos;
    float anim_time = 0.f;         // length of the cut-in, seconds
    int32_t rescueIndex = 7;       // checkpoint handed to the chain
    engine::Ref<myGameManager> gc; // the mission manager, first frame
    ComputerType type = ComputerType::camera;

    void Reflect(engine::Visitor& v) override;

    // The typing button (through UIController::OnCLickTyping): starts the cut-in.
    void EnableSecondaryCamAndPlayer();
    // Ends the cut-in after anim_time seconds.
    engine::Routine StopTyping();

protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
