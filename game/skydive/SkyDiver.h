#pragma once
// SkyDiver: the soldier of the sky-diving sequence, from the walk to the transport helicopter
// to the hand-over to the first-person player at the landing spot.
//
// The whole sequence is one routine, "Controller", that performs one step per frame for
// `currentState`:
//
//   Idle       first frame: walk to the ladder (GetHelicopterAndDive) or hang in the door of the
//              helicopter at the drop point (OnlyDive, waits in Land for the jump button)
//   GetHeli    the navigation agent walks him to the ladder until the forward ray hits the stairs
//   OnHeli     he climbs to his holding point at 3 units per second; then waits in Land while
//              the helicopter flies to the drop point and calls ReadyForJump
//   Hang       (jump button) the camera takes follow point 0; 0.1 s later the push
//   Jump       two continuous forces for one physics step; 0.2 s later free fall
//   FreeFall   falls under a continuous downward push; touchdown here ends in Land
//   Parachute  (parachute button) camera glide to the canopy view, the canopy opens 0.5 s later
//   ParachuteControl  steering from the axes "Horizontal" and "Vertical", descent push, focus
//              and obstacle rays, touchdown
//   Land       the routine stops; the jump button starts it again
//
// After a touchdown the post-landing routine shakes the close camera, then either walks the
// diver to the cover point (a landing on the target layer with `isTargetCover`) or fades the
// screen, and finally hands over: the sky-diving objects go off, `ActiveOrDeactiveObjs` go on,
// `PostionObjects` move to where the diver stands, `RotationObjects` take his heading upright.
// A touchdown while the ground was not in focus, a missing cover point and a cover walk without
// a path all end in the same fade and hand-over.
//
// All forces are continuous (ForceMode::Force, mass-scaled, one physics step) along the diver's
// own axes. The helicopter (SkyDiverHelicopter) and the controls (SkyDiverUI) link themselves
// in when they wake; both reach the diver through Instance().
//
// Sections: instance · links · scene settings · run-time state · sequence · steering ·
// camera work · landing and hand-over · animator parameters.
#include <string_view>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class Animator;
class GameObject;
class NavMeshAgent;
class Rigidbody;
} // namespace engine
namespace camerarig {
class FollowCameraRig;
}

namespace SkyDiver {

class GroundTarget;
class SkyDiverHelicopter;
class SkyDiverUI;

enum class GamePlayType : int32_t { GetHelicopterAndDive = 0, OnlyDive = 1 };

class SkyDiver : public engine::Behaviour {
public:
    enum class States : int32_t {
        Idle = 0,
        GetHeli = 1,
        OnHeli = 2,
        Hang = 3,
        Jump = 4,
        FreeFall = 5,
        Parachute = 6,
        ParachuteControl = 7,
        Land = 8,
    };

    // ---- Instance ----
    // The stored diver; when none is stored (or it was destroyed) the scene's first SkyDiver on
    // an active object is found and stored. Null when the scene has none.
    static engine::Ref<SkyDiver> _instance;
    static engine::Ref<SkyDiver> Instance();

    // ---- Links (set at run time) ----
    engine::Ref<engine::Animator> anim;              // own object, when first active
    engine::Ref<engine::Rigidbody> rb;               // own object, when first active
    engine::Ref<engine::NavMeshAgent> agent;         // own object, when first active
    engine::Ref<camerarig::FollowCameraRig> autoCam; // first rig of the scene, when first active
    engine::Ref<SkyDiverHelicopter> heliController;  // set by the helicopter when it wakes
    engine::Ref<SkyDiverUI> uiController;            // set by the controls when they wake

    // ---- Scene settings ----
    GamePlayType gamePlayeType = GamePlayType::GetHelicopterAndDive;
    States currentState = States::Idle; // the routine starts when first active only from Idle
    float jumpForce = 8.f;              // push out of the door
    float verticalSpeed = 1.4f;         // descent push under the canopy; the slider writes it
    float freeFallExtraForce = 15.f;    // free-fall push
    float verticalSpeedMin = 0.f;       // slider range
    float verticalSpeedMax = 6.f;
    float tiltAngle = 10.f;         // steering tilt, degrees per unit of input
    float tiltSpeed = 1.3f;         // share of the remaining turn per second
    float focusHitDistance = 8.f;   // the ground is in focus this close below
    float groundHitDistance = 0.2f; // on the ground this close below
    float forwardHitDistance = 1.f; // stairs ahead; obstacles ahead under the canopy
    float cameraMoveSpeed = 15.f;
    float cameraTurnSpeed = 30.f;
    engine::LayerMask heliStairsLayer;
    engine::Ref<engine::GameObject> flayerEffect; // optional speed effect in free fall
    // Follow points: 0 free fall, 1 canopy view, 2 close view, 3 jump view.
    std::vector<engine::Ref<engine::Transform>> cameraFollowTransform;
    engine::Ref<engine::Transform> parachuteTransform; // the canopy, configured at full size
    float shakeAmount = 0.1f;
    float shakeDuration = 2.f;
    engine::LayerMask hitLayer; // ground and obstacles
    bool isOnGround = false;
    std::vector<engine::Ref<engine::GameObject>> ActiveOrDeactiveObjs; // off while sky-diving
    std::vector<engine::Ref<engine::Transform>> PostionObjects;        // to the landing spot
    std::vector<engine::Ref<engine::Transform>> RotationObjects;       // to the diver's heading
    bool isTargetCover = false;
    bool isTargetSuccess = false;
    engine::LayerMask targetLayer;

    // ---- Run-time state ----
    float xInput = 0.f, yInput = 0.f;
    float horizontalValue = 0.f; // forward-thrust factor
    bool isFocusOn = false;
    int32_t cameraFollowIndex = 0;
    engine::Ref<engine::Transform> hangingTrans;
    bool isSpeedLerp = false;
    engine::Quaternion targetAngle{1.f, 0.f, 0.f, 0.f};
    float angleX = 0.f, angleZ = 0.f, angleY = 0.f, tempSpeed = 0.f;
    float xPlayerValue = 0.f, yPlayerValue = 0.f;
    float startScale = 0.f, endScale = 1.f, tempTime = 0.f;
    float _shakeDuration = 0.f;
    float decreaseFactor = 1.f;
    engine::Ref<engine::Transform> cameraTransform;
    engine::Vector3 originalPos{0.f};
    bool isLookAt = false;
    float tempLookAtTime = 0.f;
    int32_t followIndex = 0;
    engine::Ref<GroundTarget> groundCoverTarget;

    void Reflect(engine::Visitor& v) override;

    // ---- Sequence ----
    // The sequence routine; RestartController stops a running one and starts a new one, whose
    // first step runs at once.
    engine::Routine Controller();
    void RestartController();
    // The jump button: from Land (waiting) to Hang. "Rigidbody missing" without a rigid body.
    void JumpButton();
    // The parachute button: state Parachute, slider and steering shown; the running routine
    // picks it up on its next step.
    void ParachuteButton();
    // At the drop point: camera at follow point 3, ladder hidden, jump button shown.
    void ReadyForJump();

    // ---- Steering (under the canopy) ----
    void UseInputs();
    void Move(float x, float y);
    void MovePlayer(float x, float y);
    void LerpParachuteScale(); // shows the canopy and lets it grow in 0.5 s
    engine::Routine ScaleParachute();

    // ---- Camera work ----
    engine::Routine CameraSpeed(float speedMutiply); // ramps the rig's move speed
    void RestartCameraSpeed(float speedMutiply);     // under the name "CameraSpeed"
    void SwitchCamera(int camIndex, float switchTime);
    engine::Routine SwitchCameraWait(int index, float wait);
    void CameraLookAt(bool _isLookAt, int _index);
    engine::Routine LookAt();
    void ObjectLookAt(const engine::Transform& lookAtTransform);
    void ShakeCamera();
    engine::Routine ShakeCameraControl();
    void FlayerEffect(bool isEffect);

    // ---- Landing and hand-over ----
    bool IsRaycastHitGround(float hitDistance, engine::LayerMask layerMask,
                            const engine::Vector3& startPosition, const engine::Vector3& direction);
    void OnGround();
    engine::Routine ChangeController();
    void TakeCover();
    engine::Routine CheckCoverAgent();
    void NextController(bool isActive);

    // ---- Animator parameters ----
    static constexpr std::string_view kJump = "Jump";
    static constexpr std::string_view kParachute = "Parachute";
    static constexpr std::string_view kX = "X";
    static constexpr std::string_view kY = "Y";
    static constexpr std::string_view kCover = "Cover";
    static constexpr std::string_view kGround = "Ground";
    void JumpAniamtion(bool isJump);
    void ParachuteAniamtion(bool isParachute);
    void HorizontalAnimation(float xValue);
    void VerticalAnimation(float yValue);
    void CoverAnimation(bool isCover);
    void GroundAnimation(bool isGround);

    // A cover walk whose path is still being computed is waited for this long (seconds).
    static constexpr float kCoverPathTimeout = 5.f;

protected:
    void Start() override;

private:
    // One step of the current state; returns the timed wait it asks for (0 for none).
    float Step();
    void StepIdle();
    void StepGetHeli();
    void StepOnHeli();
    void StepHang();
    void StepJump();
    void StepFreeFall();
    void StepParachute();
    void StepParachuteControl();
    void ChangeUI(States state);
    engine::Transform& FollowPoint(int index) const;
    SkyDiverHelicopter& Heli();
    engine::Vector3 Down() const { return -transform().up(); }
    bool GroundTest();
    // The fade, one second, then the hand-over (the usual end after a landing).
    engine::Routine FadeAndHandOver();

    States waitingStep_ = States::Idle; // the state whose timed wait runs
};

} // namespace SkyDiver
