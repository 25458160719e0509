/*
 * Keeps the registered cameras, renderers, lights and overlays and drives the backend through a
 * frame: cameras by depth, each with its image effects, then overlays, then the end of the frame.
 * A camera keeps its list of visible renderers and rebuilds it only when something it depends on
 * changes. Cameras holding a slot mark a whole list as drawn by setting one bit; those without one
 * stamp the frame number on each renderer instead.
 */
#include "engine/render/RenderWorld.h"

#include <algorithm>
#include <bit>
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
// Keeps the order of the rest, which settles the drawing order of overlays and of cameras with
// equal depth. An item not in the list is ignored.
template <class T> void EraseOrdered(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}
} // namespace

RenderWorld::RenderWorld(Engine&) : backend_(std::make_unique<NullRenderBackend>()) {}

RenderWorld::~RenderWorld() {
    // A renderer that outlives this world must read as unlisted, or a later AddRenderer would turn
    // it away.
    for (Renderer* r : renderers_)
        r->worldIndex_ = -1;
}

RenderWorld& RenderWorld::Current() {
    return Engine::Current().GetService<RenderWorld>();
}

void RenderWorld::SetBackend(std::unique_ptr<RenderBackend> backend) {
    // Null selects the null backend, so the calls elsewhere need no check.
    backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
    backend_->OnScreenResized(display.width, display.height, display.fullScreen);
}

NullRenderBackend* RenderWorld::nullBackend() {
    return dynamic_cast<NullRenderBackend*>(backend_.get());
}

void RenderWorld::AddCamera(Camera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), &camera) != cameras_.end()) return;
    cameras_.push_back(&camera);
    // Takes the lowest free bit: with 0b1100 free the slot is 2. With none free the slot stays
    // negative.
    if (camera.renderSlot_ < 0 && freeCameraBits_ != 0) {
        camera.renderSlot_ = std::countr_zero(freeCameraBits_);
        freeCameraBits_ &= ~(std::uint64_t(1) << unsigned(camera.renderSlot_));
    }
    camera.visibleRenderers_ = ~std::uint64_t(0); // its renderers get its bit on the next draw
}

void RenderWorld::RemoveCamera(Camera& camera) {
    EraseOrdered(cameras_, &camera);
    // What it drew in the latest frame stays drawn (its bit stays in drawnCameraBits_ until
    // the next frame); the bit is free for another camera from then on.
    if (camera.renderSlot_ >= 0)
        freeCameraBits_ |= std::uint64_t(1) << unsigned(camera.renderSlot_);
    camera.renderSlot_ = -1;
    camera.visibleRenderers_ = ~std::uint64_t(0);
}

// Covers both ways of marking, slot bits and frame stamps. A stamp of 0 means never stamped and
// does not count.
bool RenderWorld::DrawnInLatestFrame(const Renderer& r) const {
    return (r.cameraBits_ & drawnCameraBits_) != 0 ||
           (r.lastDrawnFrame_ != 0 && r.lastDrawnFrame_ == frame_);
}

void RenderWorld::AddRenderer(Renderer& renderer) {
    if (renderer.worldIndex_ >= 0) return;
    renderer.worldIndex_ = int(renderers_.size());
    renderers_.push_back(&renderer);
    ++rendererVersion_;
}

void RenderWorld::RemoveRenderer(Renderer& renderer) {
    const int i = renderer.worldIndex_;
    // The pointer comparison also turns away a renderer whose index belongs to another world's
    // list.
    if (i < 0 || size_t(i) >= renderers_.size() || renderers_[size_t(i)] != &renderer) return;
    // Leaving the kept lists: what was drawn in the latest frame is written down.
    if (renderer.cameraBits_ & drawnCameraBits_) renderer.lastDrawnFrame_ = frame_;
    renderer.cameraBits_ = 0;
    // The last entry fills the gap, so removal is quick but order is lost: removing index 1 of 4
    // moves entry 3 to 1. If the renderer is itself last, it gets its own index back here, so the
    // -1 must be set afterwards.
    renderers_[size_t(i)] = renderers_.back();
    renderers_[size_t(i)]->worldIndex_ = i;
    renderers_.pop_back();
    renderer.worldIndex_ = -1;
    // Makes cameras rebuild their lists, which hold plain pointers and would otherwise keep this
    // renderer.
    ++rendererVersion_;
}

void RenderWorld::AddLight(Light& light) {
    if (std::find(lights_.begin(), lights_.end(), &light) == lights_.end())
        lights_.push_back(&light);
}

void RenderWorld::RemoveLight(Light& light) {
    EraseOrdered(lights_, &light);
}

void RenderWorld::AddOverlay(RenderOverlay* overlay) {
    if (overlay && std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end())
        overlays_.push_back(overlay);
}

void RenderWorld::RemoveOverlay(RenderOverlay* overlay) {
    EraseOrdered(overlays_, overlay);
}

void RenderWorld::NotifyScreenChanged() {
    backend_->OnScreenResized(display.width, display.height, display.fullScreen);
}

void RenderWorld::EndFrame() {
    if (renderingEnabled) Render();
}

void RenderWorld::Render() {
    ++frame_;
    drawnCameraBits_ = 0;
    backend_->BeginFrame(display.width, display.height);

    // Callbacks below may enable or disable cameras, so draw from a snapshot sorted by depth.
    // An insertion sort: stable, allocation-free, and there are only a few cameras.
    order_.clear();
    // Depths 1, 0, 1 come out as 0, 1, 1, with the camera added first still ahead of its equal.
    for (Camera* c : cameras_) {
        order_.emplace_back(c);
        for (size_t i = order_.size() - 1; i > 0 && c->depth < order_[i - 1].get()->depth; --i)
            std::swap(order_[i], order_[i - 1]);
    }
    for (const Ref<Camera>& ref : order_)
        if (Camera* camera = ref.get(); camera && camera->isActiveAndEnabled())
            RenderCamera(*camera);

    // An index and a fresh size() keep the loop valid if DrawOverlay adds an overlay and the
    // vector moves.
    for (size_t i = 0; i < overlays_.size(); ++i)
        overlays_[i]->DrawOverlay(*backend_);
    backend_->EndFrame();
}

void RenderWorld::RenderCamera(Camera& camera) {
    const uint64_t layers = Engine::Current().layerVersion();
    // The world is compared too, because the version numbers of two worlds can coincide.
    if (camera.visibleMask_ != camera.cullingMask || camera.visibleRenderers_ != rendererVersion_ ||
        camera.visibleLayers_ != layers || camera.visibleWorld_ != this) {
        camera.visibleMask_ = camera.cullingMask;
        camera.visibleRenderers_ = rendererVersion_;
        camera.visibleLayers_ = layers;
        camera.visibleWorld_ = this;
        camera.visible_.clear();
        const std::uint64_t bit =
            camera.renderSlot_ >= 0 ? std::uint64_t(1) << unsigned(camera.renderSlot_) : 0;
        for (Renderer* r : renderers_) {
            // Bit n of the mask stands for layer n: 0b101 shows layers 0 and 2 but not 1.
            if (camera.cullingMask & (1u << unsigned(r->gameObject().layer()))) {
                camera.visible_.push_back(r);
                r->cameraBits_ |= bit;
            } else {
                // Clearing matters when the slot came from a removed camera, whose bit may still
                // be set on renderers this one does not show.
                r->cameraBits_ &= ~bit;
            }
        }
    }
    const std::vector<Renderer*>& visible = camera.visible_;
    if (camera.renderSlot_ >= 0) {
        drawnCameraBits_ |= std::uint64_t(1) << unsigned(camera.renderSlot_);
    } else {
        for (Renderer* r : visible)
            r->lastDrawnFrame_ = frame_;
    }

    // Walking the components with a cast for each is repeated only when the effect generation has
    // moved on.
    if (camera.effectsGeneration_ != ImageEffect::generation()) {
        camera.effectsGeneration_ = ImageEffect::generation();
        camera.effects_.clear();
        for (const auto& c : camera.gameObject().components())
            if (auto* effect = dynamic_cast<ImageEffect*>(c.get()))
                camera.effects_.emplace_back(effect);
    }
    effects_.clear();
    for (const Ref<ImageEffect>& ref : camera.effects_) {
        ImageEffect* effect = ref.get();
        if (effect && !effect->isDestroyed() && effect->isActiveAndEnabled())
            effects_.push_back(effect);
    }

    RenderTexture* target = camera.targetTexture.get();
    CameraDraw draw{&camera, visible, lights_, effects_, target};
    if (effects_.empty()) {
        backend_->DrawCamera(draw);
    } else {
        int w = display.width, h = display.height;
        if (target) {
            w = target->width();
            h = target->height();
        } else {
            backend_->GetPictureSize(w, h);
            w = std::max(w, 1);
            h = std::max(h, 1);
        }
        // The two buffers are shared by all cameras with effects, so cameras of different sizes
        // resize them in turn.
        for (auto& image : chain_) {
            if (!image) {
                image = std::make_unique<RenderTexture>(w, h);
                image->name = "ImageEffectBuffer";
            }
            image->Resize(w, h);
        }
        // The source holds the picture so far. With two effects, the first reads buffer 0 and
        // writes 1, the second reads 1 and writes 0, and the final Blit copies buffer 0.
        RenderTexture* source = chain_[0].get();
        RenderTexture* destination = chain_[1].get();
        draw.target = source;
        backend_->DrawCamera(draw);
        // An effect may switch later ones off (or destroy them at once); check each in turn.
        effectRefs_.assign(effects_.begin(), effects_.end());
        Engine& engine = Engine::Current();
        for (const Ref<ImageEffect>& ref : effectRefs_) {
            ImageEffect* effect = ref.get();
            if (!effect || !effect->isActiveAndEnabled()) continue;
            // A failing effect leaves the picture as it was for the next one.
            bool drawn = false;
            engine.Guarded(effect, "OnRenderImage", [&] {
                effect->OnRenderImage(*source, *destination);
                drawn = true;
            });
            ++effect->renderedFrames_;
            effect->lastRenderedFrame_ = engine.time().frameCount;
            // drawn is set only after OnRenderImage returns, so an exception skips the swap and
            // partial output is not passed on.
            if (drawn) std::swap(source, destination);
        }
        // Needed even if no effect drew, since the camera's picture is so far only in a buffer.
        backend_->Blit(*source, target, nullptr, -1);
    }
    ++camera.renderedFrames_;
}

} // namespace engine
