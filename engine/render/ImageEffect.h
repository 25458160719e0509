#pragma once
// ImageEffect: a full-screen effect on a camera (brightness, night vision, thermal vision...).
// Put it on the camera's object. Every frame the camera renders, each enabled effect on its
// object runs once, in component order: OnRenderImage gets the picture so far in `source` and
// draws the result into `destination`, which becomes the next effect's source. A disabled
// effect (or one on a disabled camera or inactive object) does not run.
//
// The effect's material is made from `shaderName` on first use; derived effects set their
// parameters on it and draw with Graphics::Blit(source, &destination, material()).
#include <cstdint>
#include <memory>
#include <string>
#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class ImageEffect : public Behaviour {
public:
    ~ImageEffect() override;

    // Changes whenever an image effect is created or destroyed (cameras keep their lists by it).
    static uint64_t generation() { return generation_; }

    std::string shaderName; // set before the first use of material()

    // Derived effects list shaderName through ImageEffect::Reflect, then their own fields.
    void Reflect(Visitor& v) override;

    // The effect's own material, made from shaderName on first use. Never null.
    Material* material();

    // How many frames this effect has run, and the Time::frameCount() of the last one (0: never).
    int renderedFrames() const { return renderedFrames_; }
    int lastRenderedFrame() const { return lastRenderedFrame_; }

protected:
    ImageEffect() { ++generation_; }
    explicit ImageEffect(std::string shader) : shaderName(std::move(shader)) { ++generation_; }
    // Draws `source` into `destination`. The default copies it through material().
    virtual void OnRenderImage(RenderTexture& source, RenderTexture& destination);

private:
    friend class RenderWorld;
    std::unique_ptr<Material> material_;
    int renderedFrames_ = 0;
    int lastRenderedFrame_ = 0;
    static inline uint64_t generation_ = 0;
};

} // namespace engine
