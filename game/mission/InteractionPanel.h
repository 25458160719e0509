#pragma once
// InteractionPanel: the "objective completed" banner. Activating it springs its uniform scale up
// from wherever it stands to 1; once there, the manager's TypeText routine types `message` into
// `description` character by character (scaled time, started on this banner), waits a second and
// closes the banner at scale 0. A completion that arrives while the banner is up only replaces
// `message`: the text being typed finishes and the banner closes without showing the new one.
//
// The banner needs myGameManager::Instance when its scale arrives (the typing belongs to the
// manager).
#include <cstdint>
#include <string>
#include "engine/core/Behaviour.h"

namespace engine {
class Text;
}

class InteractionPanel : public engine::Behaviour {
public:
    // ---- Scene settings ----
    engine::Ref<engine::Text> description; // where the message is typed
    float typeCharacterOffset = 0.f;       // seconds between two typed characters

    // ---- Run-time state ----
    std::string message;         // text to type
    bool isScaling = false;      // the scale spring runs
    float targetScale = 0.f;     // 1 shown, 0 hidden
    float currentScale = 0.f;    // scale computed this frame
    float currentVelocity = 0.f; // spring state
    float timeToScale = 0.15f;   // spring smoothing time, seconds

    void Reflect(engine::Visitor& v) override;

    // ---- Showing ----
    // Sets the completion message for objective number `index` and activates the banner.
    void InitPanel(int32_t index);
    // Empties the label.
    void ResetPanel();

    // |a - b| strictly below `tolerance`.
    static bool IsApproximately(float a, float b, float tolerance);

protected:
    void OnEnable() override;  // spring towards 1, play the banner's sound
    void Update() override;    // spring step while scaling
    void OnDisable() override; // target 0, spring stopped, label emptied
};
