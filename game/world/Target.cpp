/*
 * Slides a moving target between two points and handles the shot that ends its motion. Update and
 * OnHit share the move flag: OnHit clears it, and Update then returns early. The target's type
 * decides both whether Update moves it and which tally OnHit asks the TargetController to raise.
 */
#include "game/world/Target.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Visitor.h"
#include "game/world/TargetController.h"

void Target::Reflect(engine::Visitor& v) {
    v.Field("speed", speed);
    v.Field("isHit", isHit);
    v.Field("TargetType", TargetType);
    v.Field("startPt", startPt);
    v.Field("endPt", endPt);
    v.Field("moveRight", moveRight);
    v.Field("move", move);
}

void Target::Update() {
    if (TargetType != tType::moving || !move) return;
    const engine::Vector3 goal = (moveRight ? endPt : startPt)->position();
    engine::Transform& t = transform();
    // With speed 1 and a 0.02 s frame the factor is 0.02, so a gap of 10 units shrinks to 9.8.
    const engine::Vector3 next =
        engine::Lerp(t.position(), goal, speed * engine::Time::deltaTime());
    t.SetPosition(next);
    // The steps shrink with the gap and may never land on the goal, so the turn is tested by
    // distance, not equality.
    if (engine::Distance(next, goal) < kTurnDistance) moveRight = !moveRight;
}

void Target::OnHit() {
    if (isHit) return;
    move = false;
    isHit = true;
    engine::Debug::Log("gotHIt");
    if (auto* fall = GetComponentInParent<engine::Animator>()) fall->enabled = true;
    engine::Ref<TargetController> controller(engine::FindObjectOfType<TargetController>());
    controller->IncreaseHitCount(TargetType);
}
