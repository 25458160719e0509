#pragma once
// ObjectiveTrigger: a trigger volume where the player is handed an objective.
//
// While the player (an object tagged "Player") stands in the volume, the manager's objective
// button is shown and bound to this trigger's Action. Pressing it opens the in-game objective
// panel, shows `objective` and switches the volume off; five seconds later Over hides the
// objective, closes the panel and tells the HUD about one completed task (once per trigger, however
// often Over runs), then removes the trigger's minimap marker a second later. A `lastObjective`
// trigger runs Over as soon as the player walks in; its button stays shown until the player
// leaves or presses it.
//
// The trigger's object carries a BoxCollider with isTrigger set (switched off by Action) and a
// minimap::MinimapMarker (removed by Over). The game runs at normal speed while the objective is
// shown, although opening the panel slows it.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class ObjectiveTrigger : public engine::Behaviour {
public:
    // Seconds the objective stays shown after the button is pressed.
    static constexpr float kPresentSeconds = 5.f;
    // Seconds after Over until the minimap marker goes.
    static constexpr float kMarkerRemovalSeconds = 1.f;

    // ---- Scene settings and run-time state, in declaration order ----
    engine::Ref<engine::GameObject> objective; // shown while presenting; may be absent
    bool lastObjective = false;                // entering completes the presentation at once
    bool once = false;                         // the HUD has been told about this task

    void Reflect(engine::Visitor& v) override;

    // ---- The presentation ----
    // The objective button's click while it is bound to this trigger: opens the objective panel,
    // hides and unbinds the button, shows `objective`, switches the volume off, restores normal
    // speed and schedules Over in kPresentSeconds.
    void Action();
    // Ends the presentation: hides `objective`, closes the objective panel, reports the task to
    // the HUD the first time only, restores normal speed and removes the minimap marker
    // kMarkerRemovalSeconds later.
    void Over();

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};
