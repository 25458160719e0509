#pragma once
// CameraController: a security camera. It sweeps (its own Animator), shows a green halo while
// nothing is amiss and a red one once its detection part (CameraEventHandler, on a child) has
// seen the player, and can be shot down.
//
// A hit from the player's weapon (DestroyCamera()) raises `hitPoints` until it is at least 1; the
// hit after that destroys the camera: the cone and both halos go out, the sweep stops where it
// is, the body's renderer goes off, the detection part is destroyed (its alarm with it), the
// explosion effect and the wreck appear, and the camera's ObjectsSaver records it as destroyed.
// With the default count of 0 the second hit destroys it; a scene count of 1 or more, the first.
//
// DestroyCamera(saver) shows a camera of a loaded slot destroyed at once: the same, without the
// explosion and without reporting to the saver again. A loaded camera may be shown destroyed
// before its own first frame.
#include <cstdint>
#include "engine/core/Behaviour.h"
#include "game/hud/ObjectsSaver.h"

namespace engine {
class Animator;
class Light;
class Transform;
} // namespace engine

class CameraEventHandler;

enum class CameraType : int32_t { none = 0, simple = 1, moving = 2 };

class CameraController : public engine::Behaviour, public SavableCamera {
public:
    // ---- Scene settings and state, in declaration order ----
    CameraType cameraType = CameraType::none;  // kind of camera (no behaviour depends on it)
    engine::Ref<engine::Transform> obj_Camera; // the body; its MeshRenderer goes off when shot
    engine::Ref<engine::Light> haloRed;        // its object is what is switched
    engine::Ref<engine::Light> haloGreen;
    engine::Ref<CameraEventHandler> eventHandler;    // the detection part
    engine::Ref<engine::GameObject> particleEffect;  // explosion, off until shot down
    engine::Ref<engine::GameObject> destroyedCamera; // the wreck, off until then
    bool isMoving = false;                           // scene data only
    bool isAlerted = false;                          // scene data only
    engine::Ref<engine::Animator> anim;              // the sweep; the object's own, first frame
    bool isDestroyed = false;
    int32_t hitPoints = 0; // hits counted before the destroying one

    void Reflect(engine::Visitor& v) override;

    // Red halo on exactly when rVal is not 0, green halo exactly when gVal is not 0.
    void SwitchHalo(int32_t rVal, int32_t gVal);
    // A hit by the player's weapon.
    void DestroyCamera();
    // A camera saved as destroyed, shown so when the slot loads (called by its ObjectsSaver).
    void DestroyCamera(ObjectsSaver* saver) override;

    // Kept for scene files that bind them; they do nothing.
    void Init() {}
    void AlertEnemies() {}
    void PlayAlertHorn() {}

protected:
    void Start() override;

private:
    void ShowDestroyed();
    void ReportDestroyed();
};
