#pragma once
// CameraEventHandler: the detection part of a security camera, on a child of the camera with
// the detection volume (a trigger), the cone's renderer and the alarm sound. The player walking
// into the volume alerts the camera for good: red halo, red cone, every NPC on
// `enemiesToAlert` hunting the player, and the alarm sounding (the audio source switched on).
// Staying or leaving changes nothing more.
#include <vector>
#include "engine/core/Behaviour.h"

namespace engine {
class AudioSource;
class MeshRenderer;
} // namespace engine
namespace shooter {
class NpcAI;
}

class CameraController;

class CameraEventHandler : public engine::Behaviour {
public:
    // ---- Scene settings and state, in declaration order ----
    engine::Ref<engine::AudioSource> alertFX;   // the alarm: its own object's, silenced at creation
    engine::Ref<CameraController> myController; // set by the camera on its first frame
    engine::Ref<engine::MeshRenderer> triDetector_mat; // the detection cone
    std::vector<engine::Ref<shooter::NpcAI>> enemiesToAlert;

    void Reflect(engine::Visitor& v) override;

    void Init(CameraController* controller);

protected:
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
