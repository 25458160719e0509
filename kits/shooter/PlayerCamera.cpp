/*
 * Keeps the view as two angles, pitch and yaw, and derives the placement of body and camera from
 * them. Look and SetLookAngles change the angles, SetThirdPerson the mode, and each ends in Apply,
 * which does nothing until Awake has recorded the eye position.
 */
#include "kits/shooter/PlayerCamera.h"

#include "engine/render/Camera.h"
#include "engine/reflect/Visitor.h"

namespace shooter {

using engine::Vector3;

void PlayerCamera::Reflect(engine::Visitor& v) {
    v.Field("body", body);
    v.Field("sensitivity", sensitivity);
    v.Field("minPitch", minPitch);
    v.Field("maxPitch", maxPitch);
    v.Field("thirdPersonDistance", thirdPersonDistance);
    v.Field("thirdPersonHeight", thirdPersonHeight);
    v.Field("lookAngleX", lookAngleX);
    v.Field("lookAngleY", lookAngleY);
}

void PlayerCamera::Awake() {
    if (!body) body = transform().parent();
    eyePosition_ = transform().localPosition();
    // Start facing the way the scene placed the player.
    if (body) lookAngleY = body->eulerAngles().y;
    lookAngleX = transform().localEulerAngles().x;
    // Brings the angle into -180..180 before clamping: 350 becomes -10, a slight look up, where
    // clamping 350 directly would give maxPitch.
    if (lookAngleX > 180.f) lookAngleX -= 360.f;
    lookAngleX = engine::Clamp(lookAngleX, minPitch, maxPitch);
    awake_ = true;
    Apply();
}

void PlayerCamera::Look(engine::Vector2 delta) {
    // Also leaves a body turned by other code untouched until there is real look input.
    if (delta.x == 0.f && delta.y == 0.f) return;
    // A body turned by other code since the last look (placed at a spawn or hand-over point)
    // keeps that heading: the look goes on from it.
    if (engine::Transform* turned = body.get();
        turned && turned != &transform() && !engine::ApproxEqual(turned->rotation(), appliedBody_))
        lookAngleY = turned->eulerAngles().y;
    SetLookAngles(lookAngleX - delta.y * sensitivity, lookAngleY + delta.x * sensitivity);
}

void PlayerCamera::SetLookAngles(float x, float y) {
    lookAngleX = engine::Clamp(x, minPitch, maxPitch);
    // Yaw wraps instead of clamping: 370 becomes 10.
    lookAngleY = engine::Repeat(y, 360.f);
    Apply();
}

void PlayerCamera::SetThirdPerson(bool thirdPerson) {
    thirdPerson_ = thirdPerson;
    Apply();
}

engine::Camera* PlayerCamera::camera() const {
    if (auto* own = GetComponent<engine::Camera>()) return own;
    return engine::Camera::main();
}

float PlayerCamera::farClipPlane() const {
    const engine::Camera* cam = camera();
    return cam ? cam->farClipPlane : 0.f;
}

void PlayerCamera::SetFarClipPlane(float distance) {
    if (engine::Camera* cam = camera()) cam->farClipPlane = distance;
}

void PlayerCamera::Apply() {
    if (!awake_) return; // Awake places everything from the angles set so far
    const engine::Quaternion pitch = engine::Euler(lookAngleX, 0.f, 0.f);
    appliedBody_ = engine::Euler(0.f, lookAngleY, 0.f);
    if (engine::Transform* turned = body.get(); turned && turned != &transform())
        turned->SetRotation(appliedBody_);
    // Set after the body, because turning a parent also turns its child in the world.
    transform().SetRotation(engine::Euler(lookAngleX, lookAngleY, 0.f));
    Vector3 place = eyePosition_;
    // The offset turns with the pitch, so the camera circles the eye point; at pitch 0 the
    // defaults put it 0.5 above and 3 behind. Yaw is left out because the local position already
    // turns with the parent.
    if (thirdPerson_)
        place += engine::Rotate(pitch, Vector3{0.f, thirdPersonHeight, -thirdPersonDistance});
    transform().SetLocalPosition(place);
}

} // namespace shooter
