/*
 * Counts hits separately for each target type and, on the hit that reaches a type's limit,
 * schedules a delayed call that moves the checkpoint chain on. Target::OnHit feeds
 * IncreaseHitCount, which picks nextPistol or nextAssault.
 */
#include "game/world/TargetController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Visitor.h"
#include "game/mission/CheckPointController.h"

void TargetController::Reflect(engine::Visitor& v) {
    v.Field("hitCount", hitCount);
    v.Field("hitCountMoving", hitCountMoving);
}

void TargetController::IncreaseHitCount(tType type) {
    switch (type) {
    case tType::moving:
        // Testing for equality after the increment schedules the follow-up once: hit 1 returns,
        // hit 2 schedules nextAssault, and hit 3 returns again because 3 is not 2.
        if (++hitCountMoving != kAssaultHits) return;
        engine::Debug::Log("assalt done");
        Invoke(&TargetController::nextAssault, kNextDelay);
        return;
    case tType::statics:
        if (++hitCount != kPistolHits) return;
        engine::Debug::Log("pistol done");
        Invoke(&TargetController::nextPistol, kNextDelay);
        return;
    }
}

void TargetController::nextPistol() {
    CheckPointController& chain = *CheckPointController::instance;
    chain.joystick->SetActive(true);
    chain.showNext(1, false);
}

void TargetController::nextAssault() {
    CheckPointController& chain = *CheckPointController::instance;
    chain.joystick->SetActive(true);
    chain.showNext(2, false);
}
