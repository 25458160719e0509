/*
 * Keeps a camera registered with the render world while it is enabled, and turns its settings and
 * transform into matrices and point conversions. The static lookups read the render world's camera
 * list, so they find only registered cameras. Viewport space is the hub: world and screen points
 * convert through it, with z carried along as the distance ahead. The point conversions compute
 * the projection themselves instead of using the matrices, so a change to the projection has to be
 * made in both places.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "engine/reflect/Visitor.h"

namespace engine {

namespace {
// Null when there is no current engine or it has no render world; the static lookups then report
// no cameras.
RenderWorld* FindWorld() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindService<RenderWorld>() : nullptr;
}
} // namespace

Camera* Camera::main() {
    RenderWorld* world = FindWorld();
    if (!world) return nullptr;
    for (Camera* c : world->cameras())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    RenderWorld* world = FindWorld();
    return world ? world->cameras() : std::vector<Camera*>{};
}

int Camera::allCamerasCount() {
    RenderWorld* world = FindWorld();
    return world ? int(world->cameras().size()) : 0;
}

void Camera::Reflect(Visitor& v) {
    v.Field("fieldOfView", fieldOfView);
    v.Field("nearClipPlane", nearClipPlane);
    v.Field("farClipPlane", farClipPlane);
    v.Field("orthographic", orthographic);
    v.Field("orthographicSize", orthographicSize);
    v.Field("depth", depth);
    v.Field("clearFlags", clearFlags);
    v.Field("backgroundColor", backgroundColor);
    // The layer bits as a signed 32-bit number: -1 is every layer.
    v.Property(
        "cullingMask", [this] { return std::int32_t(cullingMask); },
        [this](std::int32_t mask) { cullingMask = std::uint32_t(mask); });
    v.Field("rect", rect);
    v.Field("targetTexture", targetTexture);
}

void Camera::OnEnable() {
    RenderWorld::Current().AddCamera(*this);
}

void Camera::OnDisable() {
    // Uses the lookup that may return null, so disabling a camera does nothing here once the
    // engine or render world is gone.
    if (RenderWorld* world = FindWorld()) world->RemoveCamera(*this);
}

int Camera::pixelWidth() const {
    const int full = targetTexture ? targetTexture->width() : Screen::width();
    // A 1920-pixel target with rect.width 0.5 gives 960. The floor of 1 keeps aspect() from
    // dividing by zero when the rect is empty.
    return std::max(1, int(std::lround(float(full) * rect.width)));
}

int Camera::pixelHeight() const {
    const int full = targetTexture ? targetTexture->height() : Screen::height();
    return std::max(1, int(std::lround(float(full) * rect.height)));
}

float Camera::aspect() const {
    return float(pixelWidth()) / float(pixelHeight());
}

float Camera::TanHalfFov() const {
    return std::tan(fieldOfView * 0.5f * kDeg2Rad);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Unit scale keeps the object's own scale from stretching the view.
    const Matrix4x4 cameraToWorld = TRS(t.position(), t.rotation(), Vec3::one);
    // Flip Z: the engine's cameras look along +Z, OpenGL's along -Z.
    return glm::scale(Matrix4x4(1.f), Vector3{1.f, 1.f, -1.f}) * glm::inverse(cameraToWorld);
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        // Half extents: size 5 at aspect 2 spans -10..10 by -5..5.
        const float h = orthographicSize, w = orthographicSize * aspect();
        return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(fieldOfView * kDeg2Rad, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Transform& t = transform();
    // Camera axes without the Z flip of worldToCameraMatrix, so z is positive in front.
    const Vector3 local = Rotate(Inverse(t.rotation()), world - t.position());
    float halfH = orthographicSize;
    if (!orthographic) {
        // Points behind the camera mirror through it, as in the usual engines.
        if (std::abs(local.z) < 1e-6f) return {0.5f, 0.5f, local.z};
        // Half the view height at the point's depth: with a 90 degree field of view and z = 10 it
        // is 10, so a point 5 up lands at y = 0.75. Behind the camera it turns negative, which
        // causes the mirroring.
        halfH = local.z * TanHalfFov();
    }
    const float halfW = halfH * aspect();
    return {0.5f + 0.5f * local.x / halfW, 0.5f + 0.5f * local.y / halfH, local.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    // Inverse of WorldToViewportPoint, with viewport.z choosing the depth. In perspective, z = 0
    // collapses every viewport point onto the camera's position.
    const float halfH = orthographic ? orthographicSize : viewport.z * TanHalfFov();
    const float halfW = halfH * aspect();
    const Vector3 local{(viewport.x * 2.f - 1.f) * halfW, (viewport.y * 2.f - 1.f) * halfH,
                        viewport.z};
    const Transform& t = transform();
    return t.position() + Rotate(t.rotation(), local);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    const float sw = float(targetTexture ? targetTexture->width() : Screen::width());
    const float sh = float(targetTexture ? targetTexture->height() : Screen::height());
    // The rect is a fraction of the whole target: on a 1920-pixel width with rect.x and rect.width
    // 0.5, viewport x 0.5 becomes 0.75 * 1920 = 1440.
    return {(rect.x + v.x * rect.width) * sw, (rect.y + v.y * rect.height) * sh, v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    const float sw = float(targetTexture ? targetTexture->width() : Screen::width());
    const float sh = float(targetTexture ? targetTexture->height() : Screen::height());
    // Avoids dividing by zero for an empty rect.
    const float w = std::max(rect.width, 1e-6f), h = std::max(rect.height, 1e-6f);
    return {(s.x / sw - rect.x) / w, (s.y / sh - rect.y) / h, s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    // The caller must set screen.z to the wanted distance, since it passes through unchanged as
    // the depth.
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

} // namespace engine
