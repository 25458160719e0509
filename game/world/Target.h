#pragma once
// Target: one target of the training ranges. Standing targets (pistol range) wait to be shot;
// sliding targets (assault range) glide back and forth between startPt and endPt, easing into
// each end: every frame the target moves the fraction `speed` x (scaled frame time) of the way to
// the end it heads for, and turns round once it is within 1 unit of it.
//
// A hit (OnHit, from the player's weapon) counts once: the target stops, its fall animation
// (the Animator on its object or a parent) is switched on and the scene's TargetController
// counts the hit for the target's range.
#include <cstdint>
#include "engine/core/Behaviour.h"

namespace engine {
class Transform;
}

// The range a target belongs to.
enum class tType : int32_t { statics = 0, moving = 1 };

class Target : public engine::Behaviour {
public:
    static constexpr float kTurnDistance = 1.f; // turns round this close to an end

    // ---- Scene settings and state, in declaration order ----
    float speed = 1.f; // fraction of the remaining way covered per second
    bool isHit = false;
    tType TargetType = tType::statics;
    engine::Ref<engine::Transform> startPt;
    engine::Ref<engine::Transform> endPt;
    bool moveRight = true; // heading for endPt (true) or startPt (false)
    bool move = true;      // sliding (moving range only)

    void Reflect(engine::Visitor& v) override;

    // A shot hit the target; a second hit changes nothing.
    void OnHit();

protected:
    void Update() override;
};
