/*
 * Runs a sky-dive from the helicopter to the hand-over after landing. A coroutine loop calls one
 * step function per pass, chosen by currentState; steps and button handlers move the sequence on
 * by writing that state. Land ends the loop, both while the diver hangs waiting for his jump and
 * after touchdown, and JumpButton starts it afresh at Hang. Camera ramps, the shake, canopy
 * scaling and landing waits run beside it in their own named coroutines, sharing autoCam and the
 * member timers. Start has to fetch the components before a step uses them.
 */
#include "game/skydive/SkyDiver.h"

#include <cmath>
#include <string>
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Visitor.h"
#include "kits/camera/FollowCameraRig.h"
#include "kits/touch/VirtualInput.h"
#include "game/hud/ScreenFader.h"
#include "game/skydive/GroundTarget.h"
#include "game/skydive/SkyDiverHelicopter.h"
#include "game/skydive/SkyDiverUI.h"

namespace SkyDiver {

using engine::ForceMode;
using engine::RigidbodyConstraints;
using engine::Vector3;

engine::Ref<SkyDiver> SkyDiver::_instance;

// Looks the diver up on first use and again whenever the cached reference reads null. Nothing is
// created here, so the result is null while the search finds no diver.
engine::Ref<SkyDiver> SkyDiver::Instance() {
    if (!_instance) _instance = engine::FindObjectOfType<SkyDiver>();
    return _instance;
}

namespace {
// Interpolation factor that covers `rate` units per second of the remaining distance; at 1 or
// more (and for a zero distance) the mover arrives this frame.
float StepFactor(float dt, float distance, float rate) {
    if (distance <= 0.f) return 1.f;
    // With dt 0.02, distance 2 and rate 3 the factor is 0.03, which moves 0.06 units. That is 3
    // units per second at whatever distance, where a fixed factor would slow down near the goal.
    return dt / distance * rate;
}

void MoveToward(engine::Transform& t, const Vector3& goal, float factor) {
    t.SetPosition(factor >= 1.f ? goal : engine::Lerp(t.position(), goal, factor));
}
} // namespace

// ---- Lifecycle -------------------------------------------------------------------------------

void SkyDiver::Start() {
    anim = GetComponent<engine::Animator>();
    rb = GetComponent<engine::Rigidbody>();
    agent = GetComponent<engine::NavMeshAgent>();
    autoCam = engine::FindObjectOfType<camerarig::FollowCameraRig>();
    // A diver whose stored state is not Idle gets no loop here; one then begins with the next
    // RestartController, as from JumpButton.
    if (currentState == States::Idle) RestartController();
    // The hand-over objects stay inactive until the landing calls this with true.
    NextController(false);
}

// ---- Sequence --------------------------------------------------------------------------------

void SkyDiver::RestartController() {
    // Stopped by name first, so that two loops do not step the same state.
    StopCoroutine("Controller");
    StartCoroutine("Controller", Controller());
}

engine::Routine SkyDiver::Controller() {
    for (;;) {
        const float wait = Step();
        if (wait > 0.f) {
            // Step() may already have changed currentState, so the wait is identified by the state
            // the step began in. After Hang, for instance, currentState reads Jump during the 0.1
            // s wait, yet the work below must not run until Jump's own 0.2 s are over.
            const States waited = waitingStep_;
            co_await engine::WaitForSeconds{wait};
            if (waited == States::Jump) {
                // 0.2 s after the push: free fall, unless the parachute button was pressed
                // meanwhile (that press is kept: the canopy opens on the next step).
                RestartCameraSpeed(5.f);
                rb->constraints = rb->constraints | RigidbodyConstraints::FreezeRotation;
                if (currentState == States::Jump) {
                    currentState = States::FreeFall;
                    ChangeUI(States::FreeFall);
                }
            }
        }
        co_await engine::NextFrame{};
        // Tested after the frame wait, so a change away from Land within that frame keeps the loop
        // alive.
        if (currentState == States::Land) co_return;
    }
}

// Returns the seconds Controller waits before the next pass; 0 leaves only the usual pause of one
// frame.
float SkyDiver::Step() {
    waitingStep_ = currentState;
    switch (currentState) {
    case States::Idle:
        StepIdle();
        return 0.f;
    case States::GetHeli:
        StepGetHeli();
        return 0.f;
    case States::OnHeli:
        StepOnHeli();
        return 0.f;
    case States::Hang:
        StepHang();
        return 0.1f;
    case States::Jump:
        StepJump();
        return 0.2f;
    case States::FreeFall:
        StepFreeFall();
        return 0.f;
    case States::Parachute:
        StepParachute();
        return 0.f;
    case States::ParachuteControl:
        StepParachuteControl();
        return 0.f;
    case States::Land:
        return 0.f;
    }
    return 0.f;
}

// The scene must hold a helicopter by the time the first step runs, since the reference is
// dereferenced here.
SkyDiverHelicopter& SkyDiver::Heli() {
    if (!heliController) heliController = engine::FindObjectOfType<SkyDiverHelicopter>();
    return *heliController;
}

// Points 0 to 3 are used in this class, so the list needs at least four assigned entries. A
// negative index becomes a huge size_t, which at() rejects like any other index past the end.
engine::Transform& SkyDiver::FollowPoint(int index) const {
    return *cameraFollowTransform.at(size_t(index));
}

// The sequence also runs without a UI; ReadyForJump looks one up if none is set.
void SkyDiver::ChangeUI(States state) {
    if (uiController) uiController->ChangeUI(state);
}

// Prepares one of two openings. GetHelicopterAndDive sends the diver walking to the ladder and
// goes on in GetHeli; OnlyDive puts him straight at the holding point and parks the sequence.
void SkyDiver::StepIdle() {
    autoCam->transform().SetParent(nullptr);
    Heli().WingsRotation(true);
    if (gamePlayeType == GamePlayType::GetHelicopterAndDive) {
        engine::Transform& cam = autoCam->transform();
        cam.SetPosition(transform().position());
        cam.SetLocalRotation(transform().localRotation());
        // Recorded after the camera has moved to the diver's starting place; StepOnHeli later
        // draws the camera back to this point.
        Heli().cameraPosition = cam.position();
        isOnGround = true;
        GroundAnimation(true);
        agent->enabled = true;
        autoCam->target = &FollowPoint(2);
        autoCam->enabled = true;
        autoCam->moveSpeed = cameraMoveSpeed;
        currentState = States::GetHeli;
        // The agent moves him now, so the body is kinematic and forces do not pull against the
        // walk.
        rb->isKinematic = true;
        agent->SetDestination(Heli().ladder->position());
        VerticalAnimation(1.f);
        ChangeUI(States::GetHeli);
        return;
    }
    // OnlyDive: hanging in the open door of the helicopter at the drop point.
    rb->useGravity = false;
    rb->isKinematic = true;
    isOnGround = false;
    agent->enabled = false;
    autoCam->enabled = false;
    GroundAnimation(false);
    SkyDiverHelicopter& heli = Heli();
    heli.OpenDoor(true);
    autoCam->moveSpeed = 0.f;
    hangingTrans = heli.playerHoldingPoint;
    // The helicopter is placed before the diver, so that the holding point is read where it ends
    // up and not where it was.
    heli.transform().SetPosition(heli.targetPostion->position());
    heli.transform().SetLocalRotation(heli.targetPostion->localRotation());
    transform().SetParent(&heli.transform(), true);
    transform().SetPosition(hangingTrans->position());
    transform().SetLocalRotation(hangingTrans->localRotation());
    ReadyForJump();
    // Land means parked here: the loop ends and he hangs until JumpButton sets Hang and starts a
    // new one.
    currentState = States::Land;
}

// Repeats each pass until a ray along the diver's forward axis meets the stairs layer within
// forwardHitDistance. The agent does the walking meanwhile.
void SkyDiver::StepGetHeli() {
    if (!engine::Physics::Raycast(transform().position(), transform().forward(), forwardHitDistance,
                                  heliStairsLayer))
        return;
    // The stairs are reached: board.
    SkyDiverHelicopter& heli = Heli();
    heli.OpenDoor(true);
    currentState = States::OnHeli;
    anim->speed = 1.f;
    // From here the helicopter's transform carries him, so root motion, the agent and gravity are
    // all switched off before Fly() is called.
    anim->applyRootMotion = false;
    hangingTrans = heli.playerHoldingPoint;
    transform().SetParent(&heli.transform(), true);
    autoCam->target = nullptr;
    agent->enabled = false;
    rb->useGravity = false;
    rb->isKinematic = true;
    heli.Fly();
    ChangeUI(States::OnHeli);
}

void SkyDiver::StepOnHeli() {
    const float dt = engine::Time::deltaTime();
    SkyDiverHelicopter& heli = Heli();
    engine::Transform& cam = autoCam->transform();
    MoveToward(cam, heli.cameraPosition,
               StepFactor(dt, engine::Distance(transform().position(), heli.cameraPosition), 20.f));
    ObjectLookAt(heli.transform());
    const Vector3 hold = hangingTrans->position();
    MoveToward(transform(), hold,
               StepFactor(dt, engine::Distance(transform().position(), hold), 3.f));
    // MoveToward writes the goal itself once the factor reaches 1, so this comparison can come
    // true instead of the goal being approached for ever.
    if (engine::ApproxEqual(transform().position(), hold)) {
        isOnGround = false;
        GroundAnimation(false);
        transform().SetLocalRotation(hangingTrans->localRotation());
        ChangeUI(States::Land);
        // Ends the loop until the jump, as the OnlyDive opening does.
        currentState = States::Land;
    }
}

// Gives the body back to physics 0.1 s before the push and keeps the camera rig off until StepJump
// enables it.
void SkyDiver::StepHang() {
    rb->isKinematic = false;
    agent->enabled = false;
    autoCam->enabled = false;
    autoCam->moveSpeed = 0.f;
    // The index is used and then advanced. Counted from 0, Hang takes point 0, StepParachute takes
    // point 1, and the 2 left behind is what StepParachuteControl tests.
    autoCam->target = &FollowPoint(cameraFollowIndex);
    ++cameraFollowIndex;
    autoCam->turnSpeed = cameraTurnSpeed;
    currentState = States::Jump;
    ChangeUI(States::Jump);
    JumpAniamtion(true);
}

void SkyDiver::StepJump() {
    autoCam->enabled = true;
    const float m = rb->mass;
    // Multiplying by the mass cancels the division by mass that a plain force undergoes. With mass
    // 80 and jumpForce 2 the forward force is 16000, an acceleration of 200, and the downward push
    // is a tenth of that.
    rb->AddForce(transform().forward() * (m * 100.f * jumpForce), ForceMode::Force);
    rb->AddForce(Down() * (m * 10.f * jumpForce), ForceMode::Force);
}

bool SkyDiver::GroundTest() {
    return IsRaycastHitGround(groundHitDistance, hitLayer, transform().position(), Down());
}

// Ground is tested before the forces, so a touchdown gets no further push.
void SkyDiver::StepFreeFall() {
    isOnGround = GroundTest();
    if (isOnGround) {
        OnGround();
        return;
    }
    const float m = rb->mass;
    // This step does not read the stick, so horizontalValue keeps its earlier value. At 0.25 with
    // freeFallExtraForce 20, the forward acceleration is 1 against 20 downwards.
    rb->AddForce(transform().forward() * (m * horizontalValue * (freeFallExtraForce / 5.f)),
                 ForceMode::Force);
    rb->AddForce(Down() * (m * freeFallExtraForce), ForceMode::Force);
}

void SkyDiver::StepParachute() {
    // Lifts the freeze that Controller set after the push; ChangeController sets it again on
    // landing.
    rb->constraints = rb->constraints & ~RigidbodyConstraints::FreezeRotation;
    FlayerEffect(false);
    // The index is passed before it advances, and the switch keeps that copy through its
    // half-second wait.
    SwitchCamera(cameraFollowIndex, 0.5f);
    ++cameraFollowIndex;
    currentState = States::ParachuteControl;
    ChangeUI(States::ParachuteControl);
}

void SkyDiver::StepParachuteControl() {
    // No landing is detected before the ground has come into focus.
    if (isFocusOn) isOnGround = GroundTest();
    if (isOnGround) {
        // Only a landing under the canopy tests for the target; a touchdown in free fall leaves
        // the flag as it was.
        isTargetSuccess =
            IsRaycastHitGround(groundHitDistance, targetLayer, transform().position(), Down());
        OnGround();
        return;
    }
    UseInputs();
    // Computed after the ground test, so a landing is accepted at the earliest one pass after
    // focus is gained.
    isFocusOn = IsRaycastHitGround(focusHitDistance, hitLayer, transform().position(), Down());
    // The values 2 and 3 act as a latch, so the camera ramp restarts once per change of focus and
    // not on every pass. 2 goes with follow point 1, and 3 with follow point 2.
    if (isFocusOn && cameraFollowIndex == 2) {
        RestartCameraSpeed(5.f);
        autoCam->target = &FollowPoint(2);
        cameraFollowIndex = 3;
    } else if (!isFocusOn && cameraFollowIndex == 3) {
        RestartCameraSpeed(5.f);
        cameraFollowIndex = 2;
        autoCam->target = &FollowPoint(1);
        engine::Debug::Log("i am here");
    }
    // Left alone during a ramp, which writes moveSpeed itself. With cameraMoveSpeed 10 and
    // verticalSpeed 6 the result is 7.
    if (!isSpeedLerp) autoCam->moveSpeed = cameraMoveSpeed - 0.5f * std::fabs(verticalSpeed);

    const float m = rb->mass;
    // Focus halves the downward push: verticalSpeed 8 gives an acceleration of 8 in the open and 4
    // near the ground.
    rb->AddForce(Down() * (m * verticalSpeed * (isFocusOn ? 0.5f : 1.f)), ForceMode::Force);

    // Obstacle ahead (at body height or one unit above): drop instead of gliding into it.
    const Vector3 pos = transform().position();
    const Vector3 fwd = transform().forward();
    const bool blocked =
        IsRaycastHitGround(forwardHitDistance, hitLayer, pos, fwd) ||
        IsRaycastHitGround(forwardHitDistance, hitLayer, pos + transform().up(), fwd);
    if (blocked) {
        rb->useGravity = true;
    } else {
        if (rb->useGravity) rb->useGravity = false;
        // Full forward stick gives an acceleration of 5, and the neutral 0.25 gives 1.25.
        rb->AddForce(fwd * (m * horizontalValue * 5.f), ForceMode::Force);
    }
}

// Usable once Start has found the Rigidbody. The loop has ended while he hangs, so setting the
// state alone would have no effect and the loop is started again.
void SkyDiver::JumpButton() {
    if (!rb) {
        engine::Debug::Log("Rigidbody missing");
        return;
    }
    rb->isKinematic = false;
    currentState = States::Hang;
    RestartController();
}

// Only writes the state and relies on the running loop to pick it up on its next pass. A press
// during the wait after the push therefore takes effect when that wait is over.
void SkyDiver::ParachuteButton() {
    if (!rb) return;
    currentState = States::Parachute;
    ChangeUI(States::Parachute);
    JumpAniamtion(false);
}

void SkyDiver::ReadyForJump() {
    engine::Transform& cam = autoCam->transform();
    engine::Transform& jumpView = FollowPoint(3);
    // Parented for a moment so that the view's local angles apply relative to the diver, then
    // released so that the camera no longer moves with him.
    cam.SetParent(&transform());
    cam.SetPosition(jumpView.position());
    cam.SetLocalEulerAngles(jumpView.localEulerAngles());
    cam.SetParent(nullptr);
    // Looked up before ChangeUI, which does nothing without a controller.
    if (!uiController) uiController = engine::FindObjectOfType<SkyDiverUI>();
    Heli().ladder->gameObject().SetActive(false);
    ChangeUI(States::Hang);
}

// ---- Steering --------------------------------------------------------------------------------

void SkyDiver::UseInputs() {
    xInput = touchkit::VirtualInput::GetAxisRaw("Horizontal");
    yInput = touchkit::VirtualInput::GetAxisRaw("Vertical");
    if (currentState == States::GetHeli)
        MovePlayer(xInput, yInput);
    else
        Move(xInput, yInput);
}

void SkyDiver::Move(float x, float y) {
    // A neutral stick keeps a gentle forward drift; pulling back removes the thrust.
    horizontalValue = y > 0.f ? y : (y < 0.f ? 0.f : 0.25f);
    HorizontalAnimation(x);
    angleX = tiltAngle * y;
    angleZ = tiltAngle * x;
    // The yaw goal lies 20 degrees times x beyond the present heading, so a held stick keeps
    // turning him. With x 1, dt 0.02 and tiltSpeed 2 the slerp covers 0.04 of the way, roughly 0.8
    // degrees in that frame.
    angleY = transform().eulerAngles().y + 20.f * x;
    targetAngle = engine::Euler(angleX, angleY, angleZ);
    tempSpeed = engine::Time::deltaTime() * tiltSpeed;
    transform().SetRotation(engine::Slerp(transform().rotation(), targetAngle, tempSpeed));
}

void SkyDiver::MovePlayer(float x, float y) {
    const float t = engine::Time::fixedDeltaTime() * 4.f;
    // Eases the animator values toward the input. With a fixed step of 0.02 the factor is 0.08, so
    // an input held at 1 gives 0.08 and then 0.1536.
    xPlayerValue = engine::Lerp(xPlayerValue, x, t);
    yPlayerValue = engine::Lerp(yPlayerValue, y, t);
    HorizontalAnimation(xPlayerValue);
    VerticalAnimation(yPlayerValue);
}

void SkyDiver::LerpParachuteScale() {
    startScale = 0.f;
    parachuteTransform->gameObject().SetActive(true);
    // Read before the scale is set to zero, or the full size would be lost. Only x is kept, so the
    // canopy is scaled uniformly.
    endScale = parachuteTransform->localScale().x;
    parachuteTransform->SetLocalScale(Vector3{0.f});
    StopCoroutine("ScaleParachute");
    StartCoroutine("ScaleParachute", ScaleParachute());
}

engine::Routine SkyDiver::ScaleParachute() {
    for (;;) {
        tempTime += engine::Time::deltaTime();
        // The factor reaches 1 when tempTime reaches half a second; at 0.25 the canopy has half
        // its size.
        const float t = tempTime * 2.f;
        // Snapped at the end, so that the full size is reached exactly.
        const float s = t >= 1.f ? endScale : engine::Lerp(startScale, endScale, t);
        parachuteTransform->SetLocalScale(Vector3{s});
        co_await engine::NextFrame{};
        if (parachuteTransform->localScale().x == endScale) co_return;
    }
}

// ---- Camera work -----------------------------------------------------------------------------

engine::Routine SkyDiver::CameraSpeed(float speedMutiply) {
    float speed = 0.1f;
    autoCam->enabled = true;
    // Keeps StepParachuteControl from writing moveSpeed until the ramp is done.
    isSpeedLerp = true;
    // With cameraMoveSpeed 10 and a multiplier of 5 the ramp takes about 2 s. In free fall
    // flayerEffect comes on once speed passes 2, after about 0.4 s.
    while (speed < cameraMoveSpeed) {
        speed += engine::Time::deltaTime() * speedMutiply;
        autoCam->moveSpeed = speed;
        if (speed > 2.f && currentState == States::FreeFall) FlayerEffect(true);
        co_await engine::NextFrame{};
    }
    isSpeedLerp = false;
    // The last addition can overshoot, so the exact limit is written at the end.
    autoCam->moveSpeed = cameraMoveSpeed;
}

void SkyDiver::RestartCameraSpeed(float speedMutiply) {
    // A ramp stopped midway leaves isSpeedLerp set; the new one sets it again and clears it when
    // it finishes.
    StopCoroutine("CameraSpeed");
    StartCoroutine("CameraSpeed", CameraSpeed(speedMutiply));
}

void SkyDiver::SwitchCamera(int camIndex, float switchTime) {
    StopCoroutine("SwitchCameraWait");
    StartCoroutine("SwitchCameraWait", SwitchCameraWait(camIndex, switchTime));
}

engine::Routine SkyDiver::SwitchCameraWait(int index, float wait) {
    // With the rig off, the LookAt coroutine moves the camera during the wait.
    autoCam->enabled = false;
    autoCam->moveSpeed = 0.f;
    CameraLookAt(true, 1);
    ParachuteAniamtion(true);
    co_await engine::WaitForSeconds{wait};
    LerpParachuteScale();
    // LookAt sees this after its next frame wait and stops, leaving the camera to the rig, which
    // CameraSpeed enables again.
    isLookAt = false;
    followIndex = index;
    RestartCameraSpeed(1.f);
    autoCam->target = &FollowPoint(index);
}

void SkyDiver::CameraLookAt(bool _isLookAt, int _index) {
    isLookAt = _isLookAt;
    followIndex = _index;
    if (!_isLookAt) return;
    tempLookAtTime = 0.f;
    StopCoroutine("LookAt");
    StartCoroutine("LookAt", LookAt());
}

engine::Routine SkyDiver::LookAt() {
    for (;;) {
        co_await engine::NextFrame{};
        if (!isLookAt) co_return;
        // The elapsed time is itself the blend factor, so the pull grows: after 0.5 s it is 0.5
        // for the rotation and 0.25 for the position in each frame.
        tempLookAtTime += engine::Time::deltaTime();
        engine::Transform& cam = autoCam->transform();
        const Vector3 toDiver = engine::Normalize(transform().position() - cam.position());
        // A world direction goes into the local rotation. The two agree only while the camera has
        // no parent, which is how StepIdle and ReadyForJump leave it.
        cam.SetLocalRotation(
            engine::Lerp(cam.localRotation(), engine::LookRotation(toDiver), tempLookAtTime));
        cam.SetPosition(engine::Lerp(cam.position(), FollowPoint(followIndex).position(),
                                     tempLookAtTime * 0.5f));
    }
}

void SkyDiver::ObjectLookAt(const engine::Transform& lookAtTransform) {
    autoCam->transform().LookAt(lookAtTransform.position());
}

void SkyDiver::ShakeCamera() {
    cameraTransform = &FollowPoint(2);
    // The shake moves follow point 2 around this position and not the camera itself, so it reaches
    // the view through the rig that follows the point.
    originalPos = cameraTransform->localPosition();
    _shakeDuration = shakeDuration;
    StopCoroutine("ShakeCameraControl");
    StartCoroutine("ShakeCameraControl", ShakeCameraControl());
}

engine::Routine SkyDiver::ShakeCameraControl() {
    do {
        cameraTransform->SetLocalPosition(originalPos +
                                          engine::Random::insideUnitSphere() * shakeAmount);
        // The timer runs decreaseFactor times as fast as the clock: a shakeDuration of 1 with a
        // factor of 2 lasts half a second. The test comes last, so even a zero duration gives one
        // offset.
        _shakeDuration -= engine::Time::deltaTime() * decreaseFactor;
        co_await engine::NextFrame{};
    } while (_shakeDuration > 0.f);
}

void SkyDiver::FlayerEffect(bool isEffect) {
    if (flayerEffect) flayerEffect->SetActive(isEffect);
}

// ---- Landing and hand-over -------------------------------------------------------------------

bool SkyDiver::IsRaycastHitGround(float hitDistance, engine::LayerMask layerMask,
                                  const Vector3& startPosition, const Vector3& direction) {
    // Serves for whichever layers are passed, not only ground: the target and obstacle checks use
    // it too.
    return engine::Physics::Raycast(startPosition, direction, hitDistance, layerMask);
}

// Common end of free fall and canopy flight. Both callers have just found isOnGround true, so
// gravity goes on and the canopy is hidden.
void SkyDiver::OnGround() {
    ShakeCamera();
    transform().SetParent(nullptr, true);
    FlayerEffect(false);
    GroundAnimation(isOnGround);
    currentState = States::Land;
    ChangeUI(States::Land);
    rb->useGravity = isOnGround;
    if (heliController) heliController->gameObject().SetActive(false);
    if (parachuteTransform) parachuteTransform->gameObject().SetActive(!isOnGround);
    // Out of focus (a touchdown in free fall) the free-fall view is kept; the landing still
    // ends in the fade and the hand-over, so the sequence never stalls on the ground.
    if (!isFocusOn) autoCam->target = &FollowPoint(0);
    StopCoroutine("ChangeController");
    StartCoroutine("ChangeController", ChangeController());
}

engine::Routine SkyDiver::FadeAndHandOver() {
    if (auto fader = Generic::ScreenFader::Instance()) fader->Fade();
    // The second is waited even when there is no fader, so the timing of the hand-over stays the
    // same.
    co_await engine::WaitForSeconds{1.f};
    // Comes last because it deactivates the object this coroutine belongs to.
    NextController(true);
}

engine::Routine SkyDiver::ChangeController() {
    rb->constraints = rb->constraints | RigidbodyConstraints::FreezeRotation;
    co_await engine::WaitForSeconds{2.f};
    // Cover needs both the isTargetCover setting and a hit on the target. Otherwise the fade
    // starts 2 s after touchdown and the hand-over follows at 3 s.
    if (isTargetCover && isTargetSuccess) {
        TakeCover();
        co_return;
    }
    co_await FadeAndHandOver();
}

void SkyDiver::TakeCover() {
    // The agent takes over the movement, so it is enabled before SetDestination, and the body is
    // made kinematic below.
    agent->enabled = true;
    agent->isStopped = false;
    isOnGround = true;
    GroundAnimation(true);
    autoCam->transform().SetParent(&transform(), true);
    if (uiController) uiController->DeactiveInputsControl();
    rb->isKinematic = true;
    VerticalAnimation(1.f);
    if (!groundCoverTarget) groundCoverTarget = engine::FindObjectOfType<GroundTarget>();
    const char* fault = nullptr;
    if (!groundCoverTarget || !groundCoverTarget->target)
        fault = ": no cover point (GroundTarget with a target) in the scene";
    else if (!agent->SetDestination(groundCoverTarget->target->position()))
        fault = ": no path to the cover point";
    if (fault) {
        // Hand over where he landed rather than wait for a walk that cannot start.
        engine::Debug::Log(gameObject().name + fault);
        // Uses the same coroutine name as the walk check, so only one of the two is left to bring
        // the hand-over.
        StopCoroutine("CheckCoverAgent");
        StartCoroutine("CheckCoverAgent", FadeAndHandOver());
        return;
    }
    StopCoroutine("CheckCoverAgent");
    StartCoroutine("CheckCoverAgent", CheckCoverAgent());
}

// Watches the walk once a frame. Arrival and failure both end in the hand-over, but only arrival
// plays the cover animation and waits 2 s for it.
engine::Routine SkyDiver::CheckCoverAgent() {
    float pendingFor = 0.f;
    for (;;) {
        co_await engine::NextFrame{};
        // The margin lets him count as arrived when the agent halts around its stopping distance:
        // 0.5 gives a limit of 0.6.
        const float arrive = agent->stoppingDistance + 0.1f;
        const bool hasPath = agent->hasPath();
        const bool complete = agent->pathStatus() == engine::NavMeshPathStatus::PathComplete;
        if (hasPath && complete && agent->remainingDistance() < arrive) {
            CoverAnimation(true);
            co_await engine::WaitForSeconds{2.f};
            co_await FadeAndHandOver();
            co_return;
        }
        if (hasPath && agent->remainingDistance() >= arrive) continue; // still walking
        // Pending time adds up over the frames and is not reset, so kCoverPathTimeout bounds the
        // whole wait for a path.
        if (agent->pathPending() && (pendingFor += engine::Time::deltaTime()) < kCoverPathTimeout)
            continue;
        // No path (or only a partial one, walked to its end): hand over where he stands.
        engine::Debug::Log(gameObject().name + ": no path to the cover point");
        co_await FadeAndHandOver();
        co_return;
    }
}

// With false it only switches the listed objects off. With true it switches them on and places
// them where the diver stands; his own object goes last, after his transform has been read.
void SkyDiver::NextController(bool isActive) {
    if (isActive && uiController) uiController->gameObject().SetActive(false);
    for (const auto& obj : ActiveOrDeactiveObjs)
        if (obj) obj->SetActive(isActive);
    if (!isActive) return;
    const Vector3 spot = transform().position();
    for (const auto& t : PostionObjects)
        if (t) t->SetPosition(spot);
    // Upright: the diver's heading only.
    const float heading = transform().eulerAngles().y;
    // Pitch and roll are dropped, so angles of 15, 90 and 10 become 0, 90 and 0.
    for (const auto& t : RotationObjects)
        if (t) t->SetEulerAngles(Vector3{0.f, heading, 0.f});
    if (autoCam) autoCam->gameObject().SetActive(false);
    gameObject().SetActive(false);
}

// ---- Animator parameters ---------------------------------------------------------------------

void SkyDiver::JumpAniamtion(bool isJump) {
    // These wrappers use anim directly, so they may be called only once it is set, as Start does.
    anim->SetBool(kJump, isJump);
}
void SkyDiver::ParachuteAniamtion(bool isParachute) {
    anim->SetBool(kParachute, isParachute);
}
void SkyDiver::HorizontalAnimation(float xValue) {
    anim->SetFloat(kX, xValue);
}
void SkyDiver::VerticalAnimation(float yValue) {
    anim->SetFloat(kY, yValue);
}
void SkyDiver::CoverAnimation(bool isCover) {
    anim->SetBool(kCover, isCover);
}
void SkyDiver::GroundAnimation(bool isGround) {
    anim->SetBool(kGround, isGround);
}

// ---- Reflection ------------------------------------------------------------------------------

void SkyDiver::Reflect(engine::Visitor& v) {
    // The strings are the lookup keys, so their spelling has to stay even if a member is renamed.
    // Running values such as currentState are visited too, which lets loaded data decide whether
    // Start launches the loop.
    v.Field("anim", anim);
    v.Field("rb", rb);
    v.Field("agent", agent);
    v.Field("autoCam", autoCam);
    v.Field("heliController", heliController);
    v.Field("uiController", uiController);
    v.Field("gamePlayeType", gamePlayeType);
    v.Field("currentState", currentState);
    v.Field("jumpForce", jumpForce);
    v.Field("verticalSpeed", verticalSpeed);
    v.Field("freeFallExtraForce", freeFallExtraForce);
    v.Field("verticalSpeedMin", verticalSpeedMin);
    v.Field("verticalSpeedMax", verticalSpeedMax);
    v.Field("tiltAngle", tiltAngle);
    v.Field("tiltSpeed", tiltSpeed);
    v.Field("focusHitDistance", focusHitDistance);
    v.Field("groundHitDistance", groundHitDistance);
    v.Field("forwardHitDistance", forwardHitDistance);
    v.Field("cameraMoveSpeed", cameraMoveSpeed);
    v.Field("cameraTurnSpeed", cameraTurnSpeed);
    // Layer masks are visited through their raw value, here and for the two masks below.
    v.Field("heliStairsLayer", heliStairsLayer.value);
    v.Field("flayerEffect", flayerEffect);
    v.Field("cameraFollowTransform", cameraFollowTransform);
    v.Field("parachuteTransform", parachuteTransform);
    v.Field("shakeAmount", shakeAmount);
    v.Field("shakeDuration", shakeDuration);
    v.Field("hitLayer", hitLayer.value);
    v.Field("isOnGround", isOnGround);
    v.Field("ActiveOrDeactiveObjs", ActiveOrDeactiveObjs);
    v.Field("PostionObjects", PostionObjects);
    v.Field("RotationObjects", RotationObjects);
    v.Field("isTargetCover", isTargetCover);
    v.Field("isTargetSuccess", isTargetSuccess);
    v.Field("targetLayer", targetLayer.value);
    v.Field("xInput", xInput);
    v.Field("yInput", yInput);
    v.Field("horizontalValue", horizontalValue);
    v.Field("isFocusOn", isFocusOn);
    v.Field("cameraFollowIndex", cameraFollowIndex);
    v.Field("hangingTrans", hangingTrans);
    v.Field("isSpeedLerp", isSpeedLerp);
    v.Field("targetAngle", targetAngle);
    v.Field("angleX", angleX);
    v.Field("angleZ", angleZ);
    v.Field("angleY", angleY);
    v.Field("tempSpeed", tempSpeed);
    v.Field("xPlayerValue", xPlayerValue);
    v.Field("yPlayerValue", yPlayerValue);
    v.Field("startScale", startScale);
    v.Field("endScale", endScale);
    v.Field("tempTime", tempTime);
    v.Field("_shakeDuration", _shakeDuration);
    v.Field("decreaseFactor", decreaseFactor);
    v.Field("cameraTransform", cameraTransform);
    v.Field("originalPos", originalPos);
    v.Field("isLookAt", isLookAt);
    v.Field("tempLookAtTime", tempLookAtTime);
    v.Field("followIndex", followIndex);
    v.Field("groundCoverTarget", groundCoverTarget);
}

} // namespace SkyDiver
