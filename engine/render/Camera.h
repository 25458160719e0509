#pragma once
// Camera: renders the renderers of its culling mask from its object's position every frame,
// then runs the image effects on its object (see ImageEffect.h). Cameras draw in order of
// `depth` (lowest first); an enabled camera on an active object is drawn.
//
// Space: the camera looks along its transform's +Z, with +Y up. Viewport coordinates run from
// (0, 0) bottom-left to (1, 1) top-right, screen coordinates in pixels likewise; the z of a
// viewport or screen point is the distance in front of the camera in world units.
#include <cstdint>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/render/Rect.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class ImageEffect;
class Renderer;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Behaviour {
public:
    // ---- Settings ----
    float fieldOfView = 60.f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    bool orthographic = false;
    float orthographicSize = 5.f; // half the viewport height in world units
    float depth = 0.f;            // drawing order among cameras
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.f};
    std::uint32_t cullingMask = 0xFFFFFFFFu; // one bit per layer
    Rect rect{0.f, 0.f, 1.f, 1.f};           // normalised viewport on the screen
    Ref<RenderTexture> targetTexture;        // null: the screen

    void Reflect(Visitor& v) override;

    // ---- Finding cameras ----
    // The first enabled camera on an active object tagged "MainCamera" (in the order the cameras
    // were enabled), or nullptr.
    static Camera* main();
    // Every enabled camera on an active object, in the order they were enabled.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount();

    // ---- Geometry ----
    // Size of what the camera draws into (target texture or screen, times rect), in pixels.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const; // pixelWidth / pixelHeight
    // OpenGL-style matrices for backends: camera space looks down -Z, clip z in -1..1.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;

    // Frames this camera has rendered.
    int renderedFrames() const { return renderedFrames_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    float TanHalfFov() const;
    int renderedFrames_ = 0;
    // The image effects on the camera's object in component order, found again only after an
    // effect was created or destroyed somewhere (ImageEffect::generation()).
    std::vector<Ref<ImageEffect>> effects_;
    uint64_t effectsGeneration_ = ~uint64_t(0);
    // The renderers in the culling mask, in the render world's order, gathered again only when
    // the mask, the render world's renderers or some object's layer changed.
    std::vector<Renderer*> visible_;
    uint32_t visibleMask_ = 0;
    uint64_t visibleRenderers_ = ~uint64_t(0); // RenderWorld's renderer list version
    uint64_t visibleLayers_ = ~uint64_t(0);    // Engine::layerVersion()
    const void* visibleWorld_ = nullptr;
    int renderSlot_ = -1; // the render world's bit for this camera while enabled, -1 for none
};

} // namespace engine
