#pragma once
// RenderWorld: the render service of an engine. It knows the enabled cameras, renderers and
// lights, keeps the render, quality and screen settings, and draws a frame through its backend
// at the end of every engine frame (after LateUpdate): cameras by depth, each followed by its
// image effects, then the overlays.
//
// Components register themselves (OnEnable / OnDisable); game code does not call this directly.
// The backend is the null backend until the windowed runner installs a real one.
#include <cstdint>
#include <memory>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"

namespace engine {

class Camera;
class ImageEffect;
class Light;
class NullRenderBackend;
class Renderer;

class RenderWorld : public EngineService {
public:
    explicit RenderWorld(Engine& engine);
    ~RenderWorld() override;

    // The current engine's render world (made on first use).
    static RenderWorld& Current();

    // ---- Backend ----
    RenderBackend& backend() { return *backend_; }
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    // The installed backend when it is the null backend, else nullptr (tests read it).
    NullRenderBackend* nullBackend();
    // Rendering can be switched off entirely (a benchmark of game logic, say).
    bool renderingEnabled = true;

    // ---- Registered objects ----
    const std::vector<Camera*>& cameras() const { return cameras_; }
    size_t rendererCount() const { return renderers_.size(); }
    size_t lightCount() const { return lights_.size(); }
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    void AddRenderer(Renderer& renderer);
    void RemoveRenderer(Renderer& renderer);
    void AddLight(Light& light);
    void RemoveLight(Light& light);
    void AddOverlay(RenderOverlay* overlay);
    void RemoveOverlay(RenderOverlay* overlay);

    // Frames drawn so far (the number of the latest one).
    std::uint64_t renderedFrames() const { return frame_; }
    // Whether a camera drew the renderer in the latest frame (so far, while it is drawn).
    bool DrawnInLatestFrame(const Renderer& renderer) const;

    // ---- Settings (reached through RenderSettings, QualitySettings and Screen) ----
    RenderSettings::State renderSettings;
    struct Quality {
        int level = 3;
        int masterTextureLimit = 0;
        int antiAliasing = 0;
        ShadowQuality shadows = ShadowQuality::All;
        int vSyncCount = 0;
    } quality;
    struct Display {
        int width = 1280, height = 720, refreshRate = 60;
        bool fullScreen = true;
        float dpi = 96.f;
        std::vector<Resolution> modes{{1024, 768, 60}, {1280, 720, 60}, {1920, 1080, 60}};
    } display;
    void NotifyScreenChanged();

    void EndFrame() override;

private:
    void Render();
    void RenderCamera(Camera& camera);

    std::unique_ptr<RenderBackend> backend_;
    std::vector<Camera*> cameras_;     // enable order
    std::vector<Renderer*> renderers_; // unordered (swap-removed)
    std::vector<Light*> lights_;
    std::vector<RenderOverlay*> overlays_;
    std::uint64_t frame_ = 0;
    std::uint64_t rendererVersion_ = 0; // bumped by every change of renderers_
    // Each enabled camera (up to 64) has a bit; a renderer carries the bits of the cameras whose
    // kept list holds it, so that drawing a kept list writes nothing per renderer.
    std::uint64_t freeCameraBits_ = ~std::uint64_t(0);
    std::uint64_t drawnCameraBits_ = 0; // the cameras drawn in the latest frame

    // Reused every frame so that steady-state rendering does not allocate.
    std::vector<Ref<Camera>> order_;
    std::vector<ImageEffect*> effects_;
    std::vector<Ref<ImageEffect>> effectRefs_;
    std::unique_ptr<RenderTexture> chain_[2]; // ping-pong images of the image effects
};

} // namespace engine
