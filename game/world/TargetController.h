#pragma once
// TargetController: the scene's tally of the training ranges. The third hit on the pistol range
// and the second on the assault range each end their drill: one second later (scaled time) the
// movement joystick comes back and the training chain shows the next checkpoint (1 after the
// pistol range, 2 after the assault range). Hits beyond those counts change nothing.
#include <cstdint>
#include "engine/core/Behaviour.h"
#include "game/world/Target.h"

class TargetController : public engine::Behaviour {
public:
    static constexpr int32_t kPistolHits = 3;
    static constexpr int32_t kAssaultHits = 2;
    static constexpr float kNextDelay = 1.f;

    // ---- Run-time state ----
    int32_t hitCount = 0;       // pistol range hits
    int32_t hitCountMoving = 0; // assault range hits

    void Reflect(engine::Visitor& v) override;

    void IncreaseHitCount(tType type);
    void nextPistol();  // pistol range cleared: joystick back, checkpoint 1
    void nextAssault(); // assault range cleared: joystick back, checkpoint 2
};
