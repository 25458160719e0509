/*
 * Moves the helicopter, its rotors and its doors with three named coroutines, each restarted by
 * its own entry method. The flight routine dispatches on currentState: StepFly climbs to
 * upPosition, StepTarget covers the rest of the way, and FlyToward does the moving for both. Each
 * step method advances the state when its point is reached, and the last one also calls the diver
 * and stops the rotors. targetPostion must be set before the flight starts. The speed field scales
 * both the flight and the door swing.
 */
#include "game/skydive/SkyDiverHelicopter.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/reflect/Visitor.h"
#include "game/hud/ScreenFader.h"
#include "game/skydive/SkyDiver.h"

namespace SkyDiver {

using engine::Vector3;

void Wings::Reflect(engine::Visitor& v) {
    v.Field("name", name);
    v.Field("wingTransform", wingTransform);
    v.Field("rotation", rotation);
}

void Door::Reflect(engine::Visitor& v) {
    v.Field("name", name);
    v.Field("doorTransform", doorTransform);
    v.Field("openAngle", openAngle);
    v.Field("closeAngle", closeAngle);
}

void SkyDiverHelicopter::Awake() {
    if (auto diver = SkyDiver::Instance()) diver->heliController = this;
}

// ---- Flight ----------------------------------------------------------------------------------

void SkyDiverHelicopter::Fly() {
    // Stopping the old routine first keeps a single flight running, since two would each move the
    // helicopter every frame. currentState is not reset, so a restart goes on from the state
    // already reached.
    StopCoroutine("Controller");
    StartCoroutine("Controller", Controller());
}

engine::Routine SkyDiverHelicopter::Controller() {
    for (;;) {
        switch (currentState) {
        case States::Idle: {
            const Vector3 p = transform().position();
            // Straight overhead, midway in height between here and the drop point: from height 10
            // with a drop point at 110, the climb ends at 60.
            upPosition = Vector3{p.x, p.y + (targetPostion->position().y - p.y) * 0.5f, p.z};
            co_await engine::WaitForSeconds{2.5f};
            currentState = States::Fly;
            break;
        }
        case States::Fly:
            StepFly();
            break;
        case States::Target:
            StepTarget();
            break;
        case States::Jump:
            co_return;
        }
        co_await engine::NextFrame{};
        if (currentState == States::Jump) co_return;
    }
}

bool SkyDiverHelicopter::FlyToward(const Vector3& point) {
    // Fixed step per frame, whatever the frame time: the flight follows the frame rate.
    const float distance = engine::Distance(transform().position(), point);
    // The share of the way that makes one step fixedDeltaTime x speed long. With 0.02 s and speed
    // 6 a step is 0.12 units, so t is 0.01 at distance 12 and reaches 1 at 0.12, where the
    // position snaps. Distance 0 takes t = 1 and avoids the division.
    const float t = distance > 0.f ? engine::Time::fixedDeltaTime() / distance * speed : 1.f;
    if (t >= 1.f) {
        transform().SetPosition(point);
        return true;
    }
    transform().SetPosition(engine::Lerp(transform().position(), point, t));
    return engine::ApproxEqual(transform().position(), point);
}

void SkyDiverHelicopter::StepFly() {
    if (auto diver = SkyDiver::Instance()) diver->ObjectLookAt(transform());
    if (!FlyToward(upPosition)) return;
    currentState = States::Target;
    const Vector3 toDrop = engine::Normalize(targetPostion->position() - transform().position());
    // Taken once at the top of the climb, because the rest of the flight is a straight line to the
    // drop point and its direction stays the same.
    lookRotation = engine::LookRotation(toDrop);
}

void SkyDiverHelicopter::StepTarget() {
    if (auto diver = SkyDiver::Instance()) diver->ObjectLookAt(transform());
    const bool arrived = FlyToward(targetPostion->position());
    // A frame closes only a fixedDeltaTime share of the remaining turn, 2% at 0.02 s, so the turn
    // eases out without quite finishing; the exact rotation is set on arrival below.
    transform().SetLocalRotation(
        engine::Lerp(transform().localRotation(), lookRotation, engine::Time::fixedDeltaTime()));
    if (!arrived) return;
    if (auto fader = Generic::ScreenFader::Instance()) fader->Fade();
    transform().SetLocalRotation(targetPostion->localRotation());
    if (auto diver = SkyDiver::Instance()) diver->ReadyForJump();
    currentState = States::Jump;
    WingsRotation(false);
}

// ---- Rotors ----------------------------------------------------------------------------------

void SkyDiverHelicopter::WingsRotation(bool isTrue) {
    isWingsRotate = isTrue;
    // The helicopter's audio source, if it has one, is the rotors' sound: it starts with them
    // and falls silent after their last step.
    if (auto* sound = GetComponent<engine::AudioSource>(); isTrue && sound && !sound->isPlaying())
        sound->Play();
    // Restarted for a stop as well: the new routine takes one last step, finds isWingsRotate false
    // and silences the sound, which the cancelled routine can no longer do.
    StopCoroutine("Rotation");
    StartCoroutine("Rotation", Rotation());
}

void SkyDiverHelicopter::WingsRotation() {
    const float dt = engine::Time::deltaTime();
    for (const Wings& w : wings)
        if (w.wingTransform) w.wingTransform->Rotate(w.rotation * dt, true);
}

engine::Routine SkyDiverHelicopter::Rotation() {
    do {
        co_await engine::NextFrame{};
        WingsRotation();
    } while (isWingsRotate);
    if (auto* sound = GetComponent<engine::AudioSource>()) sound->Stop();
}

// ---- Doors -----------------------------------------------------------------------------------

void SkyDiverHelicopter::OpenDoor(bool open) {
    isDone = false;
    isOpen = open;
    if (isDoorAnimator) {
        doorAnimator->SetBool("IsOpen", open);
        return;
    }
    tempDoorSpeed = 0.f;
    StopCoroutine("AutomaticDoorSystem");
    StartCoroutine("AutomaticDoorSystem", AutomaticDoorSystem());
}

engine::Routine SkyDiverHelicopter::AutomaticDoorSystem() {
    do {
        // Records that at least one door has a transform. Without one nothing would set isDone,
        // and the loop would not end.
        bool moved = false;
        for (const Door& d : doors) {
            if (!d.doorTransform) continue;
            moved = true;
            // The progress advances once per door, with the flight speed.
            tempDoorSpeed += engine::Time::deltaTime() * speed;
            const Vector3& from = isOpen ? d.closeAngle : d.openAngle;
            const Vector3& to = isOpen ? d.openAngle : d.closeAngle;
            // With speed 6 and one door, t reaches 1 after 20 / 6, about 3.3 s; two doors both
            // feed the counter and need about half that.
            const float t = tempDoorSpeed / 20.f;
            d.doorTransform->SetLocalEulerAngles(t >= 1.f ? to : engine::Lerp(from, to, t));
            // As rotations: an angle of -90 reads back as 270.
            if (engine::ApproxEqual(engine::Euler(d.doorTransform->localEulerAngles()),
                                    engine::Euler(to)))
                isDone = true;
        }
        if (!moved) co_return; // no door to swing
        co_await engine::NextFrame{};
    } while (!isDone);
}

void SkyDiverHelicopter::Reflect(engine::Visitor& v) {
    v.Field("currentState", currentState);
    v.Field("cameraPosition", cameraPosition);
    v.Field("targetPostion", targetPostion);
    v.Field("playerHoldingPoint", playerHoldingPoint);
    v.Field("ladder", ladder);
    v.Field("speed", speed);
    v.Field("wings", wings);
    v.Field("upPosition", upPosition);
    v.Field("lookRotation", lookRotation);
    v.Field("isWingsRotate", isWingsRotate);
    v.Field("isDoorAnimator", isDoorAnimator);
    v.Field("doors", doors);
    v.Field("doorAnimator", doorAnimator);
    v.Field("isDone", isDone);
    v.Field("isOpen", isOpen);
    v.Field("tempDoorSpeed", tempDoorSpeed);
}

} // namespace SkyDiver
